/*
 * Stores text as rows of cells that grow on demand. Writing finds its row through rowAt, which
 * caches the last one used, and reading answers BLANK for whatever was never stored. start must
 * reset that cache along with the row count.
 */
#include "platform/frame.h"

namespace console {

void Frame::start(int columns) {
  columns_ = columns;
  for (int y = 0; y < rowCount_; ++y) {
    rows_[y].written = false;
    rows_[y].cells.clear();
  }
  rowCount_ = 0;
  cursorRow_ = nullptr;
  cursorRowY_ = -1;
  cursorX_ = 0;
  cursorY_ = 0;
  attribute_ = DEFAULT_ATTRIBUTE;
}

void Frame::moveTo(int x, int y) {
  cursorX_ = x < 0 ? 0 : x;
  cursorY_ = y < 0 ? 0 : y;
}

Frame::Row& Frame::rowAt(int y) {
  if (y == cursorRowY_) return *cursorRow_;
  if (static_cast<std::size_t>(y) >= rows_.size()) rows_.resize(static_cast<std::size_t>(y) + 1);
  // Rows skipped on the way come into use blank and unwritten: with rowCount_ 2 and y 4, rows 2, 3
  // and 4 are cleared.
  for (; rowCount_ <= y; ++rowCount_) {
    rows_[rowCount_].written = false;
    rows_[rowCount_].cells.clear();
  }
  cursorRowY_ = y;
  cursorRow_ = &rows_[static_cast<std::size_t>(y)];
  return *cursorRow_;
}

void Frame::writeText(const char* text, std::size_t length) {
  Row* row = &cursorRow();
  row->written = true;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++cursorY_;
      cursorX_ = 0;
      // Fetched anew, since growing rows_ can move every Row.
      row = &rowAt(cursorY_);
      // The next row is only part of the picture once something is written to it.
      if (i + 1 < length) row->written = true;
      continue;
    }
    if (columns_ == 0 || cursorX_ < columns_) {
      std::vector<Cell>& cells = row->cells;
      const auto x = static_cast<std::size_t>(cursorX_);
      if (x < cells.size()) {
        cells[x] = Cell{byte, attribute_};
      } else {
        // Fills the gap a cursor move left: 3 cells and x 5 give two blanks, then the new cell.
        cells.resize(x, BLANK);
        cells.push_back(Cell{byte, attribute_});
      }
    }
    // Advances even for dropped text, so cursorX_ can pass columns_.
    ++cursorX_;
  }
}

Cell Frame::at(int x, int y) const {
  if (y < 0 || y >= rowCount_ || x < 0) return BLANK;
  const std::vector<Cell>& cells = rows_[y].cells;
  return static_cast<std::size_t>(x) < cells.size() ? cells[x] : BLANK;
}

}  // namespace console
