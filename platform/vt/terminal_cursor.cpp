#include "platform/vt/terminal_cursor.h"

#include <cassert>
#include <cstring>

#include "platform/console.h"
#include "platform/styles.h"
#include "platform/vt/vt_sequences.h"

namespace console {
namespace {

std::size_t digits(int value) {
  if (value < 10) return 1;
  if (value < 100) return 2;
  std::size_t count = 3;
  for (value /= 1000; value > 0; value /= 10) ++count;
  return count;
}

// "ESC [ n X", with n left out when it is 1.
std::size_t stepCost(int n) { return n == 1 ? 3 : 3 + digits(n); }

// A sequence is put together here and appended at once: a day appends some hundred of them.
class Sequence {
 public:
  void add(char byte) { bytes_[length_++] = byte; }
  void add(const char* text) {
    while (*text != 0) add(*text++);
  }
  void addNumber(int value) {
    // A window's rows and columns mostly have one or two digits.
    if (value < 10) {
      add(static_cast<char>('0' + value));
      return;
    }
    if (value < 100) {
      add(static_cast<char>('0' + value / 10));
      add(static_cast<char>('0' + value % 10));
      return;
    }
    char reversed[12];
    int count = 0;
    do {
      reversed[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (count > 0) add(reversed[--count]);
  }
  void addStep(int n, char final) {
    assert(n > 0);
    add(vt::CSI);
    if (n != 1) addNumber(n);
    add(final);
  }
  void appendTo(std::string& out) const { out.append(bytes_, length_); }

 private:
  // The longest: a vertical step and a horizontal one with two ten-digit numbers.
  char bytes_[48];
  std::size_t length_ = 0;
};

// The ways to go from column `from` to column `to` within a row.
enum class Horizontal { Stay, Forward, Back, Backspaces, Return, ReturnForward, Column };

constexpr int MAX_BACKSPACES = 4;

struct HorizontalMove {
  Horizontal how;
  std::size_t cost;
};

// The cheapest way, the first of equals in the order Column, Forward, Back, Backspaces,
// Return or ReturnForward.
HorizontalMove horizontalMove(int from, int to) {
  if (from == to) return {Horizontal::Stay, 0};
  HorizontalMove best{Horizontal::Column, 2 + digits(to + 1) + 1};
  if (to > from) {
    const std::size_t forward = stepCost(to - from);
    if (forward < best.cost) best = {Horizontal::Forward, forward};
    return best;
  }
  const int back = from - to;
  const std::size_t backCost = stepCost(back);
  if (backCost < best.cost) best = {Horizontal::Back, backCost};
  if (back <= MAX_BACKSPACES && std::size_t(back) < best.cost) {
    best = {Horizontal::Backspaces, std::size_t(back)};
  }
  const std::size_t returnCost = to == 0 ? 1 : 1 + stepCost(to);
  if (returnCost < best.cost)
    best = {to == 0 ? Horizontal::Return : Horizontal::ReturnForward, returnCost};
  return best;
}

void addHorizontal(Horizontal how, int from, int to, Sequence& sequence) {
  switch (how) {
    case Horizontal::Stay: break;
    case Horizontal::Forward: sequence.addStep(to - from, vt::CURSOR_FORWARD); break;
    case Horizontal::Back: sequence.addStep(from - to, vt::CURSOR_BACK); break;
    case Horizontal::Backspaces:
      for (int i = to; i < from; ++i) sequence.add('\b');
      break;
    case Horizontal::Return: sequence.add('\r'); break;
    case Horizontal::ReturnForward:
      sequence.add('\r');
      sequence.addStep(to, vt::CURSOR_FORWARD);
      break;
    case Horizontal::Column:
      sequence.add(vt::CSI);
      sequence.addNumber(to + 1);
      sequence.add(vt::CURSOR_TO_COLUMN);
      break;
  }
}

std::size_t absoluteCost(int x, int y) {
  return 3 + digits(y + 1) + (x > 0 ? 1 + digits(x + 1) : 0);
}

void addAbsolute(int x, int y, Sequence& sequence) {
  sequence.add(vt::CSI);
  sequence.addNumber(y + 1);
  if (x > 0) {
    sequence.add(';');
    sequence.addNumber(x + 1);
  }
  sequence.add(vt::CURSOR_TO_CELL);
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

inline TerminalCursor::Move TerminalCursor::bestMove(int x, int y) const {
  if (!positionKnown() || wrapPending()) return {Move::Absolute, absoluteCost(x, y), 0};
  const HorizontalMove along = horizontalMove(x_, x);
  const int how = static_cast<int>(along.how);
  if (y == y_) return {Move::AlongRow, along.cost, how};
  // Never by line feeds: in a window that has just shrunk they could scroll it.
  const std::size_t absolute = absoluteCost(x, y);
  const std::size_t viaVertical = stepCost(y > y_ ? y - y_ : y_ - y) + along.cost;
  return viaVertical < absolute ? Move{Move::Vertical, viaVertical, how}
                                : Move{Move::Absolute, absolute, 0};
}

std::size_t TerminalCursor::moveCost(int x, int y) const { return bestMove(x, y).cost; }

std::size_t TerminalCursor::alongRowCost(int from, int to) { return horizontalMove(from, to).cost; }

void TerminalCursor::moveTo(int x, int y, std::string& out) {
  assert(x >= 0 && y >= 0);
  assert((columns_ == 0 || x < columns_) && (rows_ == 0 || y < rows_));
  if (positionKnown() && !wrapPending() && x == x_ && y == y_) return;
  const Move move = bestMove(x, y);
  Sequence sequence;
  if (move.how == Move::Absolute) {
    addAbsolute(x, y, sequence);
  } else {
    if (move.how == Move::Vertical) {
      sequence.addStep(y > y_ ? y - y_ : y_ - y, y > y_ ? vt::CURSOR_DOWN : vt::CURSOR_UP);
    }
    addHorizontal(static_cast<Horizontal>(move.along), x_, x, sequence);
  }
  sequence.appendTo(out);
  x_ = x;
  y_ = y;
}

void TerminalCursor::moveAlongRow(int x, std::string& out) {
  assert(positionKnown() && x >= 0);
  Sequence sequence;
  if (wrapPending()) {
    sequence.add('\r');
    x_ = 0;
  }
  addHorizontal(horizontalMove(x_, x).how, x_, x, sequence);
  sequence.appendTo(out);
  x_ = x;
}

void TerminalCursor::moveUp(int rows, std::string& out) {
  assert(positionKnown() && rows > 0);
  Sequence sequence;
  sequence.addStep(rows, vt::CURSOR_UP);
  sequence.appendTo(out);
  y_ = y_ > rows ? y_ - rows : 0;
  if (wrapPending()) x_ = columns_ - 1;
}

void TerminalCursor::changeAttribute(std::uint16_t attribute, std::string& out) {
  // Without colours every attribute is the terminal's own: at most a plain reset goes out.
  if (!abilities_.colours) attribute = DEFAULT_ATTRIBUTE;
  if (attributeKnown() && attribute == attribute_) return;
  appendSgrChange(attribute_, attributeKnown(), attribute, out);
  attribute_ = attribute;
}

std::size_t TerminalCursor::putCost(char32_t character) const {
  return characterCost(character, abilities_.utf8);
}

void TerminalCursor::putOutsideAscii(char32_t character, std::string& out) {
  appendCharacter(character, abilities_.utf8, out);
}

void TerminalCursor::advanceAtEdge() {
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
  // A line feed at the last row scrolls, and the row it brings in takes the background in
  // force: make it the default one, as for an erase.
  if (!positionKnown() || rows_ == 0 || y_ >= rows_ - 1) setAttribute(DEFAULT_ATTRIBUTE, out);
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
