// Reads the user's answers one key at a time, filtering and echoing the keys itself, and
// checks an answer against the yes/no pattern. Keys come from the console unless a test gives
// another source; the echo goes to standard output through printf.
#pragma once

#include <functional>
#include <string>

#include "platform/console.h"

class ConsoleInput {
 public:
  using KeySource = std::function<console::Key()>;

  ConsoleInput();
  explicit ConsoleInput(KeySource keys);

  // Reads one answer into line (which arrives empty): true when it was ended with Enter, false
  // on Escape (which erases what was typed, on screen too, and leaves line empty) or at the end
  // of input, Ctrl-D at an empty answer included (then atEndOfInput() tells which).
  bool readLine(std::string& line);
  // True for exactly "y", "Y", "n" or "N".
  bool isYesOrNo(std::string answer);

  bool atEndOfInput() const { return endOfInput_; }

 private:
  console::Key nextKey();

  KeySource keys_;
  bool endOfInput_ = false;
};
