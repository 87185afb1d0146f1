// Picks a terminal's answer to a cursor position request (CSI row ; column R) out of the bytes
// that come on the input, and keeps every other byte, in order: keys typed before the answer,
// which are keys all the same. Plain data, fed one byte at a time.
#pragma once

#include <string>

namespace console {

class CursorReport {
 public:
  // Takes the next input byte; true once the answer is complete.
  bool feed(unsigned char byte);
  bool complete() const { return state_ == State::Done; }
  // Where the cursor is, from 1, once complete.
  int row() const { return row_; }
  int column() const { return column_; }
  // The rows from the top of the window to the last one with text, as far as the cursor
  // tells: its own row once something stands left of it.
  int rowsInUse() const { return column_ > 1 ? row_ : row_ - 1; }
  // Every byte that was not part of the answer, in the order it came; an answer cut short
  // is among them.
  std::string otherBytes() const { return other_ + candidate_; }

 private:
  enum class State { Text, Escape, Row, Column, Done };
  void mismatch(unsigned char byte);

  State state_ = State::Text;
  std::string candidate_;  // the bytes of what may be the answer
  std::string other_;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace console
