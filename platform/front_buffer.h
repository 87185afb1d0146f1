// What the window shows, as far as the program knows: each row's cells from column 0 (past
// them the row is blank), and the one diff of a WindowModel against it: the cells that differ,
// row by row. Both back ends present through it; each only turns the changes into its output
// (VT bytes, or the Windows console's cells). Plain data: it owns its copy of the window; the
// caller owns the model.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_model.h"

namespace console {

class FrontBuffer {
 public:
  // A cell of a row that must be written, or the row's rest to blank from x on.
  struct Change {
    int x;
    int y;
    Cell cell;
    bool eraseRest;
  };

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
  // The window's first `rows` rows may show anything in their first `columns` cells: the next
  // diff finds every cell there changed.
  void forgetCells(int columns, int rows);

  // The cells of `model` that differ from what is shown, in row order, and takes them as shown.
  // Only the rows the model reports changed are compared, unless something else changed what
  // is shown. With textBlanks, a row's cells up to where text last reached are written even
  // where they are blank (text reaches the terminal as it was written, with the blanks it ends
  // in); without, a row ends at its last glyph. Cut at `columns` (0: no edge).
  const std::vector<Change>& diff(const WindowModel& model, int columns, bool textBlanks);

 private:
  // The changes among the cells of row y that the model marked as put or written.
  void diffSpan(const std::vector<Cell>& cells, std::vector<Cell>& shown, int y,
                const std::vector<std::uint64_t>& marked, int columns);
  static void trimShown(std::vector<Cell>& shown);

  bool known_ = false;
  bool compareAll_ = true;
  std::vector<std::vector<Cell>> shown_;
  std::vector<Change> changes_;  // kept from one diff to the next: a day allocates nothing
};

}  // namespace console
