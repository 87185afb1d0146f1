/*
 * Turns a stream of terminal bytes into a grid of cells. feed() runs a state machine one byte at a
 * time; its state, the collected parameters and a partial UTF-8 character are members, so a
 * sequence may be split over calls. Complete characters go to put(), complete control sequences to
 * control(), which moves the cursor, erases, switches modes or hands colours to selectGraphics().
 * The colours in force go into written cells, and the background also into erased and scrolled-in
 * ones. A wrap left pending by put() is shared state that cursor moves and line feeds must clear.
 */
#include "vt_screen.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr unsigned char CANCEL = 0x18;  // CAN

}  // namespace

VtScreen::VtScreen(int columns, int rows, bool lineFeedReturns)
    : columns_(columns),
      rows_(rows),
      lineFeedReturns_(lineFeedReturns),
      cells_(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns))) {}

// Rows cut off at the bottom do not enter the scroll-back. Both sizes must be at least 1, or the
// cursor is clamped to -1.
void VtScreen::resize(int columns, int rows) {
  cells_.resize(static_cast<std::size_t>(rows));
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(columns));
  columns_ = columns;
  rows_ = rows;
  x_ = std::min(x_, columns - 1);
  y_ = std::min(y_, rows - 1);
  wrapPending_ = false;
}

void VtScreen::leaveText(int y, const std::string& text) {
  for (int x = 0; x < columns_ && x < static_cast<int>(text.size()); ++x) {
    cells_[static_cast<std::size_t>(y)][x] = Cell{std::string(1, text[static_cast<std::size_t>(x)])};
  }
}

// Trims by character alone, so coloured blanks go too; isBlankRow() compares the colours as well.
std::string VtScreen::row(int y) const {
  std::string text;
  int last = columns_;
  while (last > 0 && at(last - 1, y).character == " ") --last;
  for (int x = 0; x < last; ++x) text += at(x, y).character;
  return text;
}

bool VtScreen::isBlankRow(int y) const {
  for (int x = 0; x < columns_; ++x) {
    if (!(at(x, y) == Cell{})) return false;
  }
  return true;
}

std::string VtScreen::text() const {
  std::string all;
  for (int y = 0; y < rows_; ++y) all += row(y) + "\n";
  return all;
}

void VtScreen::feed(const std::string& bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Tested ahead of the state, so it also ends a half-read sequence or character, which is
    // dropped.
    if (byte == CANCEL) {
      state_ = State::Text;
      utf8Left_ = 0;
      continue;
    }
    switch (state_) {
      case State::Escape:
        if (byte == '[') {
          state_ = State::Control;
          parameters_.clear();
        } else {
          state_ = State::Text;  // other escapes take one byte; none change the picture here
        }
        continue;
      case State::Control:
        // A byte from 0x40 to 0x7E ends the sequence: in CSI 2;5H the "2;5" is collected and H
        // runs it.
        if (byte >= 0x40 && byte <= 0x7E) {
          state_ = State::Text;
          control(static_cast<char>(byte), parameters_);
        } else {
          parameters_ += static_cast<char>(byte);
        }
        continue;
      case State::Text:
        break;
    }
    if (utf8Left_ > 0) {
      utf8_ += static_cast<char>(byte);
      if (--utf8Left_ == 0) put(utf8_);
      continue;
    }
    if (byte == 0x1B) {
      state_ = State::Escape;
    } else if (byte == '\r') {
      x_ = 0;
      wrapPending_ = false;
    } else if (byte == '\n') {
      lineFeed();
      if (lineFeedReturns_) x_ = 0;
    } else if (byte == '\b') {
      if (x_ > 0) --x_;
      wrapPending_ = false;
    } else if (byte >= 0xC0) {
      utf8_ = std::string(1, static_cast<char>(byte));
      // The lead byte tells how many bytes follow: 0xE2 leaves 2, and the third byte completes the
      // character.
      utf8Left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    } else if (byte >= 0x20 && byte != 0x7F) {
      put(std::string(1, static_cast<char>(byte)));
    }
  }
}

void VtScreen::put(const std::string& character) {
  // The wrap waits for the next character. With 80 columns the 80th stays on its row and the 81st
  // moves down, so filling the bottom right cell does not scroll.
  if (wrapPending_) {
    x_ = 0;
    lineFeed();
  }
  cells_[static_cast<std::size_t>(y_)][x_] = Cell{character, foreground_, background_};
  if (x_ == columns_ - 1) {
    wrapPending_ = autowrap_;
  } else {
    ++x_;
  }
}

void VtScreen::lineFeed() {
  wrapPending_ = false;
  if (y_ < rows_ - 1) {
    ++y_;
    return;
  }
  if (scrollBack_.size() == SCROLL_BACK_ROWS) scrollBack_.erase(scrollBack_.begin());
  // Saved before the row is erased, as text without colours. scrolls_ goes on counting when old
  // rows are dropped.
  scrollBack_.push_back(row(0));
  cells_.erase(cells_.begin());
  // As xterm and tmux do, the row scrolled in takes the background in force.
  cells_.emplace_back(static_cast<std::size_t>(columns_), Cell{" ", 39, background_});
  ++scrolls_;
}

std::string VtScreen::cursorReport() const {
  const int column = wrapPending_ ? columns_ : x_ + 1;
  return "\x1b[" + std::to_string(y_ + 1) + ";" + std::to_string(column) + "R";
}

// The first row starts at fromX, the last ends before toX, and rows between are erased whole.
void VtScreen::erase(int fromX, int fromY, int toX, int toY) {
  for (int y = fromY; y <= toY && y < rows_; ++y) {
    const int first = y == fromY ? fromX : 0;
    const int end = y == toY ? toX : columns_;
    for (int x = first; x < end && x < columns_; ++x) {
      cells_[static_cast<std::size_t>(y)][x] = Cell{" ", 39, background_};
    }
  }
}

void VtScreen::control(char final, const std::string& parameters) {
  const bool isPrivate = !parameters.empty() && parameters[0] == '?';
  std::vector<int> numbers;
  {
    std::stringstream stream(isPrivate ? parameters.substr(1) : parameters);
    std::string part;
    while (std::getline(stream, part, ';')) numbers.push_back(part.empty() ? 0 : std::stoi(part));
    // getline yields no empty field after a final semicolon, so "5;" needs this to become 5 and 0.
    if (!parameters.empty() && parameters.back() == ';') numbers.push_back(0);
  }
  // Zero counts as missing: CSI H goes to the top left and CSI 0A moves up one row.
  auto number = [&numbers](std::size_t i, int fallback) {
    return i < numbers.size() && numbers[i] != 0 ? numbers[i] : fallback;
  };
  if (isPrivate) {
    if ((final == 'h' || final == 'l') && number(0, 0) == 25) cursorVisible_ = final == 'h';
    if ((final == 'h' || final == 'l') && number(0, 0) == 7) autowrap_ = final == 'h';
    if ((final == 'h' || final == 'l') && number(0, 0) == 2026) {
      synchronizedOutput_ = final == 'h';
    }
    return;
  }
  const int lastX = columns_ - 1;
  const int lastY = rows_ - 1;
  switch (final) {
    case 'H':
    case 'f':
      // Parameters count from 1, row first: CSI 5;3H sets y_ to 4 and x_ to 2.
      y_ = std::min(number(0, 1) - 1, lastY);
      x_ = std::min(number(1, 1) - 1, lastX);
      break;
    case 'A': y_ = std::max(0, y_ - number(0, 1)); break;
    case 'B': y_ = std::min(lastY, y_ + number(0, 1)); break;
    case 'C': x_ = std::min(lastX, x_ + number(0, 1)); break;
    case 'D': x_ = std::max(0, x_ - number(0, 1)); break;
    case 'G': x_ = std::min(lastX, number(0, 1) - 1); break;
    case 'd': y_ = std::min(lastY, number(0, 1) - 1); break;
    case 'J': {
      const int mode = number(0, 0);
      if (mode == 0) erase(x_, y_, columns_, lastY);
      if (mode == 1) erase(0, 0, x_ + 1, y_);
      if (mode == 2) erase(0, 0, columns_, lastY);
      // Only noted; the saved rows stay readable.
      if (mode == 3) scrollBackErased_ = true;
      break;
    }
    case 'K': {
      const int mode = number(0, 0);
      if (mode == 0) erase(x_, y_, columns_, y_);
      if (mode == 1) erase(0, y_, x_ + 1, y_);
      if (mode == 2) erase(0, y_, columns_, y_);
      break;
    }
    // Returns past the reset below, so a colour change after a full row keeps its pending wrap. No
    // parameters means 0, a reset.
    case 'm': selectGraphics(numbers.empty() ? std::vector<int>{0} : numbers); return;
    default: return;  // not one the program uses: the picture stays as it is
  }
  wrapPending_ = false;
}

// Codes apply in order: 0;31;44 resets, then sets foreground 31 and background 44. Others, such as
// bold, are ignored.
void VtScreen::selectGraphics(const std::vector<int>& codes) {
  for (const int code : codes) {
    if (code == 0) {
      foreground_ = 39;
      background_ = 49;
    } else if ((code >= 30 && code <= 37) || code == 39 || (code >= 90 && code <= 97)) {
      foreground_ = code;
    } else if ((code >= 40 && code <= 47) || code == 49 || (code >= 100 && code <= 107)) {
      background_ = code;
    }
  }
}
