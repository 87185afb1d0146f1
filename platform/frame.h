// The picture one drawn day makes: rows of character cells, each holding the byte the world
// wrote (code page 437 for the board's lines) and the text attribute in force when it was
// written. The console layer fills one from the calls of a frame and hands it to the terminal;
// it is plain data, with no system header, so both platforms and the tests share it.
// A frame writes its rows anew: a row it writes is blank after its last written cell, and the
// rows it never writes (row 0, the lines below the board) are not part of the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/console.h"

namespace console {

// One character cell: the byte as written and the attribute it was written in.
struct Cell {
  unsigned char byte = ' ';
  std::uint16_t attribute = DEFAULT_ATTRIBUTE;
  bool operator==(const Cell& other) const {
    return byte == other.byte && attribute == other.attribute;
  }
  bool operator!=(const Cell& other) const { return !(*this == other); }
};
// What a row holds past its written cells, and what a cleared window shows.
inline constexpr Cell BLANK{};

class Frame {
 public:
  // columns: the window's width; text past it is dropped, as a frame must never wrap (0: none).
  explicit Frame(int columns = 0) { start(columns); }

  // A new, empty picture: no row written, the cursor at the top left, the default attribute.
  void start(int columns);
  void moveTo(int x, int y);
  void setAttribute(std::uint16_t attribute) { attribute_ = attribute; }
  // A line end moves to the start of the next row; every other byte fills the cell under the
  // cursor and moves it one column on.
  void write(const char* text, std::size_t length) {
    // Most writes are one glyph between two colour changes, at the end of its row so far.
    if (length == 1 && text[0] != '\n' && cursorY_ == cursorRowY_ &&
        static_cast<std::size_t>(cursorX_) == cursorRow_->cells.size() &&
        (columns_ == 0 || cursorX_ < columns_)) {
      cursorRow_->written = true;
      cursorRow_->cells.push_back(Cell{static_cast<unsigned char>(text[0]), attribute_});
      ++cursorX_;
      return;
    }
    writeText(text, length);
  }

  int columns() const { return columns_; }
  // One past the last row the frame reached (a final line end reaches the row after it).
  int rowCount() const { return rowCount_; }
  bool isWritten(int y) const { return y >= 0 && y < rowCount_ && rows_[y].written; }
  // The cells written in row y, from column 0; past them the row is blank.
  const std::vector<Cell>& cells(int y) const { return rows_[y].cells; }
  Cell at(int x, int y) const;
  int cursorX() const { return cursorX_; }
  int cursorY() const { return cursorY_; }
  std::uint16_t attribute() const { return attribute_; }

 private:
  struct Row {
    bool written = false;
    std::vector<Cell> cells;
  };
  Row& rowAt(int y);
  void writeText(const char* text, std::size_t length);
  Row& cursorRow() { return cursorY_ == cursorRowY_ ? *cursorRow_ : rowAt(cursorY_); }
  // The row the cursor was last written on: a frame writes a cell or two at a time.
  Row* cursorRow_ = nullptr;
  int cursorRowY_ = -1;

  int columns_ = 0;
  int rowCount_ = 0;
  // Rows keep their storage from one picture to the next, so a frame allocates nothing.
  std::vector<Row> rows_;
  int cursorX_ = 0;
  int cursorY_ = 0;
  std::uint16_t attribute_ = DEFAULT_ATTRIBUTE;
};

}  // namespace console
