// Where a VT terminal's cursor stands and which colours are in force, as the bytes written so
// far leave them, with the shortest sequences that change either. It follows the window's
// edges as a terminal does: a character in the last column leaves a wrap pending, a line end
// on the last row stays there (the window scrolls). Plain data: the caller owns the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/terminal_abilities.h"

namespace console {

class TerminalCursor {
 public:
  // The window in cells; 0 for a side that is not known (output that is not a window).
  void setWindow(int columns, int rows);
  int rows() const { return rows_; }
  // What the terminal may be sent: set once, before anything is written.
  void setAbilities(TerminalAbilities abilities) { abilities_ = abilities; }

  // Something else has written to the terminal: neither the position nor the colours are known.
  void forget();
  // The window has just been cleared: the cursor is at the top left.
  void windowCleared();

  void moveTo(int x, int y, std::string& out);
  // Within the row only, and up by rows: the moves that need no knowledge of the row the
  // window's top is (before the program has cleared it).
  void moveAlongRow(int x, std::string& out);
  void moveUp(int rows, std::string& out);
  // The bytes moveTo would append.
  std::size_t moveCost(int x, int y) const;
  // The bytes of the shortest move from column `from` to column `to` of the cursor's row.
  static std::size_t alongRowCost(int from, int to);
  void setAttribute(std::uint16_t attribute, std::string& out) {
    // Most cells of a day are written in the colours already in force (an attribute the
    // program writes is never the unknown one).
    if (attribute == attribute_ && abilities_.colours) return;
    changeAttribute(attribute, out);
  }

  // One character of the canvas, in UTF-8 (or ASCII where the terminal has no UTF-8).
  void put(char32_t character, std::string& out) {
    // Most characters of a day are letters and blanks.
    if (character < 0x80) {
      out += static_cast<char>(character);
    } else {
      putOutsideAscii(character, out);
    }
    if (!positionKnown()) return;
    // Mostly the cursor just goes one column on.
    if (columns_ > 0 && x_ < columns_ - 1) {
      ++x_;
    } else {
      advanceAtEdge();
    }
  }
  std::size_t putCost(char32_t character) const;
  // A line end: the start of the next row, scrolling the window when on its last row.
  void lineFeed(std::string& out);
  // What the window shows moved up by that many rows, under the cursor.
  void rowsMovedUp(int rows);
  // Blanks the rest of the row, in the default colours.
  void eraseToEndOfLine(std::string& out);

  bool positionKnown() const { return x_ != UNKNOWN; }
  // The column (columns while a wrap is pending) and the row; only when positionKnown().
  int x() const { return x_; }
  int y() const { return y_; }
  // The last column was written: the next character goes to the next row.
  bool wrapPending() const { return columns_ > 0 && x_ == columns_; }
  std::uint16_t attribute() const { return attribute_; }
  bool attributeKnown() const { return attribute_ != UNKNOWN_ATTRIBUTE; }

 private:
  // A position nobody knows, as after someone else wrote to the terminal.
  static constexpr int UNKNOWN = -1;
  // Colours nobody knows: no attribute the program writes has the high bits set.
  static constexpr std::uint16_t UNKNOWN_ATTRIBUTE = 0xFFFF;

  // The shortest way to a cell, and its bytes: worked out once for a move.
  struct Move {
    enum How { Absolute, AlongRow, Vertical } how;
    std::size_t cost;
    int along;  // the way along the row, as the source file numbers them (not for Absolute)
  };
  Move bestMove(int x, int y) const;
  void changeAttribute(std::uint16_t attribute, std::string& out);
  void putOutsideAscii(char32_t character, std::string& out);
  // After a character at the window's edges (or in a window of unknown width).
  void advanceAtEdge();

  TerminalAbilities abilities_;
  int columns_ = 0;
  int rows_ = 0;
  // UNKNOWN, or the column; one past the last column while a wrap is pending.
  int x_ = UNKNOWN;
  int y_ = UNKNOWN;
  std::uint16_t attribute_ = UNKNOWN_ATTRIBUTE;
};

}  // namespace console
