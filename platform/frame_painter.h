// Paints drawn days on a VT terminal. It remembers what each row of the window shows and, for
// a new frame, writes only the cells that differ, with the shortest cursor moves and only the
// colour changes needed; a row whose contents it cannot know is written in full and erased
// after its end. Plain data: it owns its memory of the window; the caller owns the cursor and
// the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/terminal_cursor.h"

namespace console {

class FramePainter {
 public:
  // The window may show anything: the next frame writes each of its rows in full.
  void forget();
  // The window has just been cleared: every row is blank.
  void windowCleared();
  // Appends the bytes that make the window show `frame` and remembers it as shown.
  void paint(const Frame& frame, TerminalCursor& cursor, std::string& out);

 private:
  enum class Known : unsigned char { Nothing, Blank, Cells };
  struct Change {
    int x;
    int y;
    Cell cell;
    bool eraseRest;  // blank the row from x on, instead of writing cell
  };

  Known knownAbout(int y) const;
  void collectChanges(const Frame& frame, int rows);

  std::vector<std::vector<Cell>> shown_;
  std::vector<Known> known_;
  Known knownBeyond_ = Known::Nothing;  // rows past known_

  // Scratch space, kept from frame to frame.
  std::vector<Change> changes_;
  std::vector<std::uint16_t> colours_;
};

}  // namespace console
