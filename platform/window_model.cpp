#include "platform/window_model.h"

#include <algorithm>
#include <cassert>

namespace console {
const std::vector<std::uint64_t> WindowModel::NO_CHANGED_CELLS;
const std::vector<Cell> WindowModel::NO_CELLS;

void WindowModel::resize(int columns, int rows) {
  assert(columns >= 0 && rows >= 0);
  if (columns != columns_ || rows != rows_) {
    rowsMoved_ = true;
    rowsChanged_ = true;
  }
  if (columns_ > 0 && columns > 0 && columns != columns_ && !inFrame_) rewrapCursorLine(columns);
  columns_ = columns;
  if (columns_ > 0 && x_ > columns_ - 1 && !wrapPending()) x_ = columns_ - 1;
  if (columns_ > 0 && x_ > columns_) x_ = columns_;
  if (rows > 0) {
    const auto wanted = static_cast<std::size_t>(rows);
    // Shorter: the rows above the cursor's that no longer fit are laid aside.
    if (y_ >= rows) {
      const int aside = y_ - rows + 1;
      for (int i = 0; i < aside && !grid_.empty(); ++i) {
        above_.push_back(std::move(grid_.front()));
        grid_.erase(grid_.begin());
      }
      while (above_.size() > ROWS_LAID_ASIDE) above_.pop_front();
      y_ -= aside;
      rowsChanged_ = true;
    }
    // Taller: the rows laid aside come back above.
    while (grid_.size() < wanted && !above_.empty()) {
      grid_.insert(grid_.begin(), std::move(above_.back()));
      above_.pop_back();
      ++y_;
      rowsChanged_ = true;
    }
    grid_.resize(wanted);
  }
  rows_ = rows;
}

void WindowModel::rewrapCursorLine(int columns) {
  if (static_cast<std::size_t>(y_) >= grid_.size()) return;
  // The line is the cursor's row with the rows it wrapped from and into.
  std::size_t first = static_cast<std::size_t>(y_);
  while (first > 0 && grid_[first].continuesAbove) --first;
  std::size_t last = static_cast<std::size_t>(y_);
  while (last + 1 < grid_.size() && grid_[last + 1].continuesAbove) ++last;
  const auto oldColumns = static_cast<std::size_t>(columns_);
  std::vector<Cell> cells;
  for (std::size_t y = first; y <= last; ++y) {
    std::vector<Cell>& row = grid_[y].cells;
    if (y < last) {
      // A row that wrapped into the next one was full to the window's edge.
      row.resize(oldColumns, BLANK);
    } else {
      while (!row.empty() && row.back() == BLANK) row.pop_back();
    }
    cells.insert(cells.end(), row.begin(), row.end());
  }
  const std::size_t cursor = (static_cast<std::size_t>(y_) - first) * oldColumns +
                             static_cast<std::size_t>(x_);
  // In the new width: the cursor after a character in the last column leaves a wrap pending.
  const auto width = static_cast<std::size_t>(columns);
  const bool pending = cursor > 0 && cursor % width == 0 && cursor <= cells.size();
  const std::size_t cursorRow = pending ? cursor / width - 1 : cursor / width;
  const std::size_t count = std::max((cells.size() + width - 1) / width, cursorRow + 1);
  std::vector<Row> rewrapped(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t from = std::min(i * width, cells.size());
    const std::size_t to = std::min(from + width, cells.size());
    rewrapped[i].cells.assign(cells.begin() + static_cast<std::ptrdiff_t>(from),
                              cells.begin() + static_cast<std::ptrdiff_t>(to));
    rewrapped[i].continuesAbove = i > 0 ? true : grid_[first].continuesAbove;
    markChanged(rewrapped[i], 0, WHOLE_ROW);
  }
  const std::size_t rowsBefore = grid_.size();
  grid_.erase(grid_.begin() + static_cast<std::ptrdiff_t>(first),
              grid_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  grid_.insert(grid_.begin() + static_cast<std::ptrdiff_t>(first),
               std::make_move_iterator(rewrapped.begin()), std::make_move_iterator(rewrapped.end()));
  y_ = static_cast<int>(first + cursorRow);
  x_ = static_cast<int>(pending ? width : cursor % width);
  // A longer line takes the blank rows under it first, as a terminal's own rewrapping does,
  // then lays the top rows aside; a shorter one leaves blank rows at the bottom.
  const std::size_t lineEnd = first + count;
  auto blank = [](const Row& row) {
    return std::all_of(row.cells.begin(), row.cells.end(),
                       [](const Cell& cell) { return cell == BLANK; });
  };
  while (grid_.size() > rowsBefore && grid_.size() > lineEnd && blank(grid_.back())) {
    grid_.pop_back();
  }
  while (grid_.size() > rowsBefore && y_ > 0) {
    above_.push_back(std::move(grid_.front()));
    grid_.erase(grid_.begin());
    --y_;
  }
  while (above_.size() > ROWS_LAID_ASIDE) above_.pop_front();
  if (grid_.size() < rowsBefore) grid_.resize(rowsBefore);
}

void WindowModel::presented() {
  cleared_ = false;
  scrolledLines_ = 0;
  rowsChanged_ = false;
  for (Row& row : grid_) {
    row.writtenTo = 0;
    // A row the day has started stays marked: the day's writes to it need not mark it again.
    if (row.changed.from < row.changed.to) {
      std::fill(row.changedCells.begin(), row.changedCells.end(), 0);
    }
    row.changed = row.writtenThisFrame ? Span{0, WHOLE_ROW} : Span{0, 0};
  }
}

int WindowModel::writtenSincePresented(int y) const {
  return y >= 0 && static_cast<std::size_t>(y) < grid_.size() ? grid_[y].writtenTo : 0;
}

Cell WindowModel::at(int x, int y) const {
  const std::vector<Cell>& cells = row(y);
  return x >= 0 && static_cast<std::size_t>(x) < cells.size() ? cells[x] : BLANK;
}

WindowModel::Row& WindowModel::grownTo(int y) {
  assert(y >= 0 && (rows_ == 0 || y < rows_));
  grid_.resize(static_cast<std::size_t>(y) + 1);
  return grid_[static_cast<std::size_t>(y)];
}

void WindowModel::write(const char* text, std::size_t length) {
  assert(!inFrame_);
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      lineFeed();
    } else if (byte == '\b') {
      backspace();
    } else {
      putTextByte(byte);
    }
  }
}

void WindowModel::writeAt(int x, int y, const char* text, std::size_t length) {
  assert(!inFrame_ && x >= 0);
  if (y < 0 || (rows_ > 0 && y >= rows_)) return;
  if (columns_ > 0) {
    if (x >= columns_) return;
    // Cut to the row: nothing wraps onto the next one.
    length = std::min(length, static_cast<std::size_t>(columns_ - x));
  }
  const int savedX = x_;
  const int savedY = y_;
  x_ = x;
  y_ = y;
  for (std::size_t i = 0; i < length; ++i) putTextByte(static_cast<unsigned char>(text[i]));
  x_ = savedX;
  y_ = savedY;
}

void WindowModel::putTextByte(unsigned char byte) {
  if (wrapPending() && autowrap_) {
    lineFeed();
    rowAt(y_).continuesAbove = true;
  }
  if ((columns_ == 0 || x_ < columns_) && (rows_ == 0 || y_ < rows_)) {
    Row& row = rowAt(y_);
    const auto x = static_cast<std::size_t>(x_);
    const Cell cell{byte, screen::Style::Text};
    // Most characters go at the end of their row so far.
    if (x < row.cells.size()) {
      row.cells[x] = cell;
    } else {
      if (x > row.cells.size()) row.cells.resize(x, BLANK);
      row.cells.push_back(cell);
    }
    markCell(row, x_);
    row.day = 0;
    if (row.writtenTo <= x_) row.writtenTo = x_ + 1;
  }
  // Past the last column the position is kept, so that a line wider than the window is cut
  // at its edge instead of being written over its last column.
  ++x_;
}

void WindowModel::put(char32_t character, screen::Style style) {
  assert(inFrame_);
  if ((rows_ == 0 || y_ < rows_) && (columns_ == 0 || x_ < columns_)) {
    Row& row = rowAt(y_);
    if (!row.writtenThisFrame) startRowOfFrame(row);
    if (row.kept) {
      // On a kept row what is put is the day's too; a run of cells is one part, and a cell in
      // the part last kept is in it already.
      Span* last = row.covered.empty() ? nullptr : &row.covered.back();
      if (last != nullptr && last->to == x_) {
        ++last->to;
      } else if (last == nullptr || x_ < last->from || x_ >= last->to) {
        row.covered.push_back({x_, x_ + 1});
      }
    }
    const auto x = static_cast<std::size_t>(x_);
    const Cell cell{character, style};
    if (x < row.cells.size()) {
      if (row.cells[x] != cell) {
        row.cells[x] = cell;
        markCell(row, x_);
      }
    } else {
      // A row written anew grows a cell at a time.
      if (x > row.cells.size()) row.cells.resize(x, BLANK);
      row.cells.push_back(cell);
      if (cell != BLANK) markCell(row, x_);
    }
    if (row.writtenTo <= x_) row.writtenTo = x_ + 1;
  }
  // Past the last column the position is kept: the rest of the row is cut at the edge.
  ++x_;
}

void WindowModel::startRowOfFrame(Row& row) const {
  // What the day before left is laid aside, for a part of the row to be kept.
  row.beforeIsLastDay = row.day != 0 && row.day + 1 == days_;
  row.before.swap(row.cells);
  row.day = days_;
  row.cells.clear();
  row.continuesAbove = false;
  row.writtenThisFrame = true;
  markChanged(row, 0, WHOLE_ROW);
}

void WindowModel::markChanged(Row& row, int from, int to) {
  // A row written anew is compared whole: its cells need no marks.
  if (row.changed.from == 0 && row.changed.to == WHOLE_ROW) return;
  if (to - from == 1) {
    // One cell: its bit, for a presentation that compares only the cells marked.
    const auto word = static_cast<std::size_t>(from) / 64;
    if (word >= row.changedCells.size()) row.changedCells.resize(word + 1, 0);
    row.changedCells[word] |= std::uint64_t{1} << (static_cast<unsigned>(from) % 64);
  } else {
    assert(to == WHOLE_ROW);
  }
  if (row.changed.from >= row.changed.to) {
    row.changed = {from, to};
    return;
  }
  row.changed.from = std::min(row.changed.from, from);
  row.changed.to = std::max(row.changed.to, to);
}

void WindowModel::lineFeed() {
  eraseRestOfRow();
  x_ = 0;
  if (rows_ > 0 && y_ >= rows_ - 1) {
    scrollUp();
  } else {
    ++y_;
  }
  if (rows_ == 0 || y_ < rows_) rowAt(y_).continuesAbove = false;
}

void WindowModel::backspace() {
  if (columns_ > 0 && x_ >= columns_) {
    x_ = columns_ - 1;  // onto the last character written, with the wrap pending or not
  } else if (x_ > 0) {
    --x_;
  } else if (y_ > 0 && columns_ > 0 && static_cast<std::size_t>(y_) < grid_.size() &&
             grid_[y_].continuesAbove) {
    // Back over a wrap, to the last column of the row above.
    --y_;
    x_ = columns_ - 1;
  }
}

void WindowModel::scrollUp() {
  above_.push_back(std::move(grid_.front()));
  if (above_.size() > ROWS_LAID_ASIDE) above_.pop_front();
  grid_.erase(grid_.begin());
  grid_.emplace_back();
  ++scrolledLines_;
  rowsMoved_ = true;
  rowsChanged_ = true;
}

void WindowModel::moveTo(int x, int y) {
  assert(x >= 0 && y >= 0);
  x_ = x;
  y_ = y;
  if (inFrame_) return;  // a day drawn for a size the window has just left is cut at its edges
  if (columns_ > 0) x_ = std::min(x_, columns_ - 1);
  if (rows_ > 0) y_ = std::min(y_, rows_ - 1);
}

void WindowModel::clear() {
  grid_.assign(static_cast<std::size_t>(rows_), Row{});
  above_.clear();
  x_ = 0;
  y_ = 0;
  cleared_ = true;
  rowsChanged_ = true;
  scrolledLines_ = 0;
  rowsMoved_ = false;
}

void WindowModel::beginFrame() {
  if (rowsMoved_) clear();
  inFrame_ = true;
  ++days_;
}

void WindowModel::eraseRestOfRow() {
  if (rows_ > 0 && y_ >= rows_) return;
  if (static_cast<std::size_t>(y_) >= grid_.size()) return;
  Row& row = grid_[static_cast<std::size_t>(y_)];
  if (static_cast<std::size_t>(x_) < row.cells.size()) {
    row.cells.resize(static_cast<std::size_t>(x_));
    markChanged(row, x_, WHOLE_ROW);
    row.day = 0;
  }
}

bool WindowModel::keepRow(int y, int from, int to) {
  assert(inFrame_ && y >= 0 && 0 <= from && from <= to);
  // Past the window's edges nothing would show: there is nothing to keep.
  if (rows_ > 0 && y >= rows_) return true;
  Row& row = rowAt(y);
  if (!row.writtenThisFrame) {
    if (row.day == 0 || row.day + 1 != days_) return false;
    // The row keeps the last day's cells for now; at the day's end what no part kept and
    // nothing was put on is blanked, as in a row written anew.
    row.writtenThisFrame = true;
    row.day = days_;
    row.continuesAbove = false;
    row.kept = true;
    row.covered.assign(1, Span{from, to});
    return true;
  }
  if (row.kept) {
    row.covered.push_back({from, to});
    return true;
  }
  // The row was written anew this day: a part is taken back from the day before.
  if (!row.beforeIsLastDay) return false;
  std::vector<Cell>& cells = row.cells;
  const std::vector<Cell>& before = row.before;
  const auto end = std::min(before.size(), static_cast<std::size_t>(to));
  if (cells.size() < end) cells.resize(end, BLANK);
  for (auto x = static_cast<std::size_t>(from); x < end; ++x) {
    if (cells[x] != before[x]) {
      cells[x] = before[x];
      markChanged(row, static_cast<int>(x), static_cast<int>(x) + 1);
    }
  }
  return true;
}

void WindowModel::blankWhatWasNotKept(Row& row) {
  // Mostly in order already: the board's part, then the chart's.
  auto earlier = [](const Span& a, const Span& b) { return a.from < b.from; };
  if (!std::is_sorted(row.covered.begin(), row.covered.end(), earlier)) {
    std::sort(row.covered.begin(), row.covered.end(), earlier);
  }
  std::vector<Cell>& cells = row.cells;
  std::size_t x = 0;
  auto blankUpTo = [&](std::size_t end) {
    for (end = std::min(end, cells.size()); x < end; ++x) {
      if (cells[x] == BLANK) continue;
      cells[x] = BLANK;
      markChanged(row, static_cast<int>(x), static_cast<int>(x) + 1);
    }
  };
  for (const Span& part : row.covered) {
    blankUpTo(static_cast<std::size_t>(part.from));
    x = std::max(x, static_cast<std::size_t>(part.to));
  }
  blankUpTo(cells.size());
  row.kept = false;
  row.covered.clear();
}

void WindowModel::endFrame() {
  inFrame_ = false;
  for (Row& row : grid_) {
    if (row.kept) blankWhatWasNotKept(row);
    row.writtenThisFrame = false;
  }
  // The cursor rests where the day's text ended, inside the window.
  if (columns_ > 0) x_ = std::min(x_, columns_ - 1);
  if (rows_ > 0) y_ = std::min(y_, rows_ - 1);
}

}  // namespace console
