#include "platform/vt/terminal_cursor.h"

#include <cassert>
#include <cstring>

#include "platform/console.h"
#include "platform/styles.h"
#include "platform/vt/vt_sequences.h"

namespace console {
namespace {

std::size_t digits(int value) {
  std::size_t count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

// "ESC [ n X", with n left out when it is 1.
std::size_t stepCost(int n) { return n == 1 ? 3 : 3 + digits(n); }

void appendNumber(int value, std::string& out) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) out += digits[--count];
}

void appendStep(int n, char final, std::string& out) {
  assert(n > 0);
  out += vt::CSI;
  if (n != 1) appendNumber(n, out);
  out += final;
}

// The ways to go from column `from` to column `to` within a row.
enum class Horizontal { Stay, Forward, Back, Backspaces, Return, ReturnForward, Column };

constexpr int MAX_BACKSPACES = 4;

struct HorizontalMove {
  Horizontal how;
  std::size_t cost;
};

HorizontalMove horizontalMove(int from, int to) {
  if (from == to) return {Horizontal::Stay, 0};
  HorizontalMove best{Horizontal::Column, 2 + digits(to + 1) + 1};
  auto consider = [&best](Horizontal how, std::size_t cost) {
    if (cost < best.cost) best = {how, cost};
  };
  if (to > from) consider(Horizontal::Forward, stepCost(to - from));
  if (to < from) {
    consider(Horizontal::Back, stepCost(from - to));
    if (from - to <= MAX_BACKSPACES) consider(Horizontal::Backspaces, std::size_t(from - to));
    consider(to == 0 ? Horizontal::Return : Horizontal::ReturnForward,
             to == 0 ? 1 : 1 + stepCost(to));
  }
  return best;
}

void appendHorizontal(HorizontalMove move, int from, int to, std::string& out) {
  switch (move.how) {
    case Horizontal::Stay: break;
    case Horizontal::Forward: appendStep(to - from, vt::CURSOR_FORWARD, out); break;
    case Horizontal::Back: appendStep(from - to, vt::CURSOR_BACK, out); break;
    case Horizontal::Backspaces: out.append(static_cast<std::size_t>(from - to), '\b'); break;
    case Horizontal::Return: out += '\r'; break;
    case Horizontal::ReturnForward:
      out += '\r';
      appendStep(to, vt::CURSOR_FORWARD, out);
      break;
    case Horizontal::Column:
      out += vt::CSI;
      appendNumber(to + 1, out);
      out += vt::CURSOR_TO_COLUMN;
      break;
  }
}

std::size_t absoluteCost(int x, int y) {
  return 3 + digits(y + 1) + (x > 0 ? 1 + digits(x + 1) : 0);
}

void appendAbsolute(int x, int y, std::string& out) {
  out += vt::CSI;
  appendNumber(y + 1, out);
  if (x > 0) {
    out += ';';
    appendNumber(x + 1, out);
  }
  out += vt::CURSOR_TO_CELL;
}

}  // namespace

void TerminalCursor::setWindow(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
}

void TerminalCursor::forget() {
  x_ = UNKNOWN;
  y_ = UNKNOWN;
  attribute_ = UNKNOWN_ATTRIBUTE;
}

void TerminalCursor::windowCleared() {
  x_ = 0;
  y_ = 0;
}

std::size_t TerminalCursor::moveCost(int x, int y) const {
  if (!positionKnown() || wrapPending()) return absoluteCost(x, y);
  if (y == y_) return horizontalMove(x_, x).cost;
  std::size_t best = absoluteCost(x, y);
  const std::size_t vertical = stepCost(y > y_ ? y - y_ : y_ - y);
  // Never by line feeds: in a window that has just shrunk they could scroll it.
  const std::size_t viaVertical = vertical + horizontalMove(x_, x).cost;
  if (viaVertical < best) best = viaVertical;
  return best;
}

void TerminalCursor::moveTo(int x, int y, std::string& out) {
  assert(x >= 0 && y >= 0);
  assert((columns_ == 0 || x < columns_) && (rows_ == 0 || y < rows_));
  if (positionKnown() && !wrapPending() && x == x_ && y == y_) return;
  const std::size_t cost = moveCost(x, y);
  if (!positionKnown() || wrapPending() || cost == absoluteCost(x, y)) {
    appendAbsolute(x, y, out);
  } else if (y == y_) {
    appendHorizontal(horizontalMove(x_, x), x_, x, out);
  } else {
    appendStep(y > y_ ? y - y_ : y_ - y, y > y_ ? vt::CURSOR_DOWN : vt::CURSOR_UP, out);
    appendHorizontal(horizontalMove(x_, x), x_, x, out);
  }
  x_ = x;
  y_ = y;
}

void TerminalCursor::moveAlongRow(int x, std::string& out) {
  assert(positionKnown() && x >= 0);
  if (wrapPending()) {
    out += '\r';
    x_ = 0;
  }
  appendHorizontal(horizontalMove(x_, x), x_, x, out);
  x_ = x;
}

void TerminalCursor::moveUp(int rows, std::string& out) {
  assert(positionKnown() && rows > 0);
  appendStep(rows, vt::CURSOR_UP, out);
  y_ = y_ > rows ? y_ - rows : 0;
  if (wrapPending()) x_ = columns_ - 1;
}

void TerminalCursor::setAttribute(std::uint16_t attribute, std::string& out) {
  // Without colours every attribute is the terminal's own: at most a plain reset goes out.
  if (!abilities_.colours) attribute = DEFAULT_ATTRIBUTE;
  appendSgrChange(attribute_, attributeKnown(), attribute, out);
  attribute_ = attribute;
}

std::size_t TerminalCursor::putCost(char32_t character) const {
  return characterCost(character, abilities_.utf8);
}

void TerminalCursor::put(char32_t character, std::string& out) {
  appendCharacter(character, abilities_.utf8, out);
  if (!positionKnown()) return;
  if (wrapPending()) {
    if (rows_ == 0 || y_ < rows_ - 1) ++y_;
    x_ = 0;
  }
  // In the last column the cursor stays, with the wrap pending.
  if (columns_ > 0 && x_ >= columns_ - 1) {
    x_ = columns_;
  } else {
    ++x_;
  }
}

void TerminalCursor::lineFeed(std::string& out) {
  // The terminal's output processing (ONLCR, on unless a user turns it off) makes it CR LF, as
  // for every line the program writes.
  out += '\n';
  if (!positionKnown()) return;
  if (rows_ == 0 || y_ < rows_ - 1) ++y_;
  x_ = 0;
}

void TerminalCursor::rowsMovedUp(int rows) {
  assert(rows > 0);
  if (positionKnown()) y_ = y_ > rows ? y_ - rows : 0;
}

void TerminalCursor::eraseToEndOfLine(std::string& out) {
  setAttribute(DEFAULT_ATTRIBUTE, out);
  out += vt::ERASE_REST_OF_LINE;
}

}  // namespace console
