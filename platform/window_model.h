// The whole window as the program has written it: a grid of styled cells and the cursor. Text
// (the questions, the echo, the census) is applied as a terminal would apply it, with wraps,
// backspaces and line ends; a drawn day is put into it as cells, through its canvas, whose pen
// is the cursor. Each platform only presents this grid. Plain data, no system header. A
// caller keeps coordinates inside the window (asserted), and draws on the canvas only in a day.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "common/canvas.h"

namespace console {

using screen::Cell;
// What a row holds past its written cells, and what a cleared window shows.
using screen::BLANK;

class WindowModel : public screen::Canvas {
 public:
  // The window in cells; 0 for a side that is not known (output that is not a window): then
  // lines neither wrap nor scroll, and the grid grows as text reaches further. A smaller
  // window keeps the rows around the cursor and lays the rows above it aside; a taller one
  // takes them back, as a terminal's own scroll-back would. A new width wraps the cursor's
  // line (a question and its answer) anew, as if it had been written in the new width, with
  // the cursor at the same character of it; the other rows keep their cells.
  void resize(int columns, int rows);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // The rows the grid holds: the window's, or as many as text reached when it has none.
  int rowCount() const { return static_cast<int>(rows_ > 0 ? rows_ : grid_.size()); }
  // The cells of row y from column 0; past them the row is blank.
  const std::vector<Cell>& row(int y) const {
    return y >= 0 && static_cast<std::size_t>(y) < grid_.size()
               ? grid_[static_cast<std::size_t>(y)].cells
               : NO_CELLS;
  }
  Cell at(int x, int y) const;

  // On, a character in the last column leaves a wrap pending and the next one starts the next
  // row; off (while the board animates), text past the last column is dropped.
  void setAutowrap(bool on) { autowrap_ = on; }
  bool autowrap() const { return autowrap_; }

  // Text: printable bytes, line ends and backspaces, outside a day. A line end blanks the
  // rest of the row (a line written anew shows nothing older after it) and scrolls at the
  // last row.
  void write(const char* text, std::size_t length);
  // Text of one line (printable bytes, no line ends) from column x of row y, outside a day,
  // over what the row holds there and cut at the window's right edge; the cursor is left where
  // it was. A row outside the window takes nothing.
  void writeAt(int x, int y, const char* text, std::size_t length);
  // The cursor; in a day, past the window's edges too (what is put there is dropped).
  void moveTo(int x, int y) override;
  int penX() const override { return x_; }
  int penY() const override { return y_; }
  // A cell of the day at the cursor, which moves one column on.
  void put(char32_t character, screen::Style style) override;
  // In a day: row y keeps its cells from..to-1 as the day before left them, when nothing has
  // changed them since. The first part kept or cell put starts the row anew, blank elsewhere;
  // more parts can be kept after that (the board's, then the chart's).
  bool keepRow(int y, int from, int to) override;
  void clear();
  // Blanks the cursor's row from the cursor on.
  void eraseRestOfRow();

  // A drawn day: each row it puts cells into is written anew (blank where the day puts none),
  // nothing scrolls, and what lies past the window's edges is dropped. At its end the cursor
  // is brought inside the window. A day after the rows moved (text scrolled the window, or its
  // size changed) starts from a cleared window: no row is where the day before left it.
  void beginFrame();
  void endFrame();
  bool inFrame() const { return inFrame_; }

  // The cursor; cursorX() == columns() while a wrap is pending.
  int cursorX() const { return x_; }
  int cursorY() const { return y_; }
  bool wrapPending() const { return columns_ > 0 && x_ == columns_; }

  // Since the last presentation: the window was cleared, and the lines scrolled off its top
  // after that.
  bool clearedSincePresented() const { return cleared_; }
  int linesScrolledSincePresented() const { return scrolledLines_; }
  // One past the last column of row y that text reached since the last presentation.
  int writtenSincePresented(int y) const;
  // Row y may hold other cells than at the last presentation: it was written to or erased,
  // or the rows moved (a scroll, a clearing, a new size). A row not reported holds what was
  // presented, so a presentation need not compare it.
  bool rowChangedSincePresented(int y) const {
    return rowsChanged_ || changedSpan(y).from < changedSpan(y).to;
  }
  // The columns of row y that may hold other cells than at the last presentation; all of them
  // (0 to WHOLE_ROW) where the rows moved or the row was written anew.
  struct Span {
    int from;
    int to;
  };
  static constexpr int WHOLE_ROW = 1 << 30;
  Span changedSpan(int y) const {
    if (rowsChanged_) return {0, WHOLE_ROW};
    if (y < 0 || static_cast<std::size_t>(y) >= grid_.size()) return {0, 0};
    return grid_[static_cast<std::size_t>(y)].changed;
  }
  // Bit x % 64 of word x / 64: cell x of row y was put or written since the last
  // presentation. It names every cell that may have changed where changedSpan(y) is not the
  // whole row; the words may end before the row does (no bit past them is set).
  const std::vector<std::uint64_t>& changedCells(int y) const {
    return static_cast<std::size_t>(y) < grid_.size()
               ? grid_[static_cast<std::size_t>(y)].changedCells
               : NO_CHANGED_CELLS;
  }
  void presented();

 private:
  struct Row {
    std::vector<Cell> cells;
    bool continuesAbove = false;  // text wrapped into it from the row above
    bool writtenThisFrame = false;
    Span changed{0, 0};  // since the last presentation
    std::vector<std::uint64_t> changedCells;  // the cells in it, while it is not the whole row
    int writtenTo = 0;
    // The day that wrote it last, counted from 1; 0 once text or a clearing changed it.
    unsigned day = 0;
    // While a day writes it: the cells as it found them, and whether they are the last day's.
    std::vector<Cell> before;
    bool beforeIsLastDay = false;
    // Kept by the day: it holds the last day's cells until the day ends, when those outside
    // the parts covered (kept, or put on) are blanked.
    bool kept = false;
    std::vector<Span> covered;
  };
  Row& rowAt(int y) {
    return static_cast<std::size_t>(y) < grid_.size() ? grid_[static_cast<std::size_t>(y)]
                                                      : grownTo(y);
  }
  Row& grownTo(int y);
  static const std::vector<std::uint64_t> NO_CHANGED_CELLS;
  static const std::vector<Cell> NO_CELLS;
  void rewrapCursorLine(int columns);
  static void markChanged(Row& row, int from, int to);
  // The same for one cell, where most of the day's calls end at once.
  static void markCell(Row& row, int x) {
    if (row.changed.from != 0 || row.changed.to != WHOLE_ROW) markChanged(row, x, x + 1);
  }
  static void blankWhatWasNotKept(Row& row);
  void putTextByte(unsigned char byte);
  // A day writes a row anew: the first time it reaches it, the row is blanked.
  void startRowOfFrame(Row& row) const;
  void lineFeed();
  void backspace();
  void scrollUp();

  // Rows laid aside by a shrink or scrolled off, the newest last; a taller window takes them
  // back. Far more than any window's rows.
  static constexpr std::size_t ROWS_LAID_ASIDE = 1000;

  int columns_ = 0;
  int rows_ = 0;
  int x_ = 0;  // the cursor
  int y_ = 0;
  std::vector<Row> grid_;
  std::deque<Row> above_;
  bool autowrap_ = true;
  bool inFrame_ = false;
  unsigned days_ = 0;  // days begun
  bool cleared_ = false;
  bool rowsMoved_ = false;  // since the last clearing
  int scrolledLines_ = 0;
  bool rowsChanged_ = true;  // every row, since the last presentation
};

}  // namespace console
