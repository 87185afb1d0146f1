// What a VT terminal's window shows, as far as the program knows (its front buffer), and the
// bytes that make it show a WindowModel: only the cells that differ, with the shortest cursor
// moves and only the colour changes needed, a row's old rest erased at once. Plain data: it
// owns its copy of the window; the caller owns the model, the cursor and the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vt/terminal_cursor.h"
#include "platform/window_model.h"

namespace console {

class FramePainter {
 public:
  // What the window shows is not known (a resize, a resume, someone else's output).
  void invalidate() {
    known_ = false;
    compareAll_ = true;
  }
  bool knowsWindow() const { return known_; }
  // The window has just been cleared: every row is blank.
  void windowCleared();
  // The window's rows moved up by `rows` (line feeds at its last row).
  void rowsMovedUp(int rows);
  // For comparison only: the next paint writes every cell, as if the window could show anything.
  void forgetCells(int columns);

  // A drawn day takes all the cells of one colour at a time (about a hundred cells scattered
  // over the board: colour changes cost more than the moves they save); text goes along its
  // rows, so that it reaches the terminal as it reads.
  enum class Order { ByColour, AlongRows };
  // Appends the bytes that make the window show `model`, the cursor where the model's is, and
  // remembers it as shown. With rowsKnown false the window's top row is not known: only moves
  // within a row, up, and down by line feeds are used. The window must be known.
  void paint(const WindowModel& model, Order order, bool rowsKnown, TerminalCursor& cursor,
             std::string& out);

 private:
  struct Change {
    int x;
    int y;
    Cell cell;
    bool eraseRest;  // blank the row from x on, instead of writing cell
  };
  void collectChanges(const WindowModel& model);
  void moveTo(const WindowModel& model, int x, int y, TerminalCursor& cursor, std::string& out);
  // The cells from..to-1 of row y can be written as they are in the colours in force.
  static bool throughCells(const WindowModel& model, int from, int to, int y,
                           const TerminalCursor& cursor);
  void apply(const Change& change, TerminalCursor& cursor, std::string& out);

  bool known_ = false;
  bool rowsKnown_ = false;
  // What is shown changed besides the paints: every row is compared, not only those the model
  // reports changed.
  bool compareAll_ = true;
  Order order_ = Order::ByColour;
  // Each row as shown, from column 0, without the blanks at its end.
  std::vector<std::vector<Cell>> shown_;

  // Scratch space, kept from one paint to the next.
  std::vector<Change> changes_;
  std::vector<std::uint16_t> colours_;
};

}  // namespace console
