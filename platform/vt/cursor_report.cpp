#include "platform/vt/cursor_report.h"

#include "platform/vt/vt_sequences.h"

namespace console {
namespace {

constexpr unsigned char ESC = 0x1B;
// Far more rows and columns than any window has.
constexpr int LARGEST = 100000;

bool isDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

int withDigit(int number, unsigned char digit) {
  return number < LARGEST ? number * 10 + (digit - '0') : number;
}

}  // namespace

void CursorReport::mismatch(unsigned char byte) {
  other_ += candidate_;
  other_ += static_cast<char>(byte);
  candidate_.clear();
  state_ = State::Text;
}

bool CursorReport::feed(unsigned char byte) {
  if (state_ == State::Done) {
    other_ += static_cast<char>(byte);
    return true;
  }
  if (byte == ESC) {
    // A key's sequence that was not the answer (an arrow, an Escape) stays a key.
    other_ += candidate_;
    candidate_.assign(1, static_cast<char>(byte));
    state_ = State::Escape;
    return false;
  }
  switch (state_) {
    case State::Text: other_ += static_cast<char>(byte); return false;
    case State::Escape:
      if (byte != '[') break;
      candidate_ += static_cast<char>(byte);
      row_ = column_ = 0;
      state_ = State::Row;
      return false;
    case State::Row:
    case State::Column: {
      int& number = state_ == State::Row ? row_ : column_;
      if (isDigit(byte)) {
        candidate_ += static_cast<char>(byte);
        number = withDigit(number, byte);
        return false;
      }
      // Each number has a digit at least, and rows and columns count from 1.
      if (number == 0) break;
      if (state_ == State::Row && byte == ';') {
        candidate_ += static_cast<char>(byte);
        state_ = State::Column;
        return false;
      }
      if (state_ == State::Row || byte != static_cast<unsigned char>(vt::CURSOR_POSITION_REPORT)) {
        break;
      }
      candidate_.clear();
      state_ = State::Done;
      return true;
    }
    case State::Done: break;
  }
  mismatch(byte);
  return false;
}

}  // namespace console
