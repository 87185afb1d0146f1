#include "interactive/console_input.h"

#include <cstdio>

#include "common/constants.h"
#include "platform/console.h"

namespace {

// Ctrl-D.
constexpr signed char END_OF_TRANSMISSION = 4;

bool isAcceptedKey(signed char key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') ||
         key == ' ';
}

}  // namespace

ConsoleInput::ConsoleInput() : ConsoleInput(console::readKey) {}

ConsoleInput::ConsoleInput(KeySource keys) : keys_(std::move(keys)) {}

bool ConsoleInput::readLine(std::string& line) {
  using Kind = console::Key::Kind;
  for (;;) {
    const console::Key key = nextKey();
    if (key.kind == Kind::EndOfInput) return false;
    if (key.kind == Kind::Enter) break;
    if (key.kind == Kind::Typed && isAcceptedKey(static_cast<signed char>(key.code))) {
      if (line.size() < static_cast<std::size_t>(MAX_INPUT_LENGTH)) {
        line += static_cast<char>(key.code);
        std::printf("%c", key.code);
      }
    } else if (key.kind == Kind::Backspace) {
      if (!line.empty()) {
        line.pop_back();
        std::printf("\b \b");
      }
    } else if (key.kind == Kind::Escape) {
      // What was typed is taken back, on screen too: the question stands as it was asked.
      for (std::size_t i = 0; i < line.size(); ++i) std::printf("\b \b");
      line.clear();
      return false;
    } else if (key.kind == Kind::Typed && key.code == END_OF_TRANSMISSION && line.empty()) {
      // Ctrl-D at an empty answer, as a terminal's own line editing takes it.
      endOfInput_ = true;
      return false;
    }
    // Anything else types nothing: an arrow or another special key (both of its codes), a
    // character outside ASCII, a control key.
  }
  std::printf("\n");
  return true;
}

// The answer is taken by value, as callers have always passed it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
bool ConsoleInput::isYesOrNo(std::string answer) {
  // The answer is one letter, y or n in either case, and nothing else: what the pattern
  // ^([y|Y|n|N])\b$ of the first versions was meant to accept (its '|' stood in the class by
  // mistake, and the word boundary kept it out). Compared by hand, as <regex> costs much
  // compile time for this one test.
  return answer.size() == 1 &&
         (answer[0] == 'y' || answer[0] == 'Y' || answer[0] == 'n' || answer[0] == 'N');
}

console::Key ConsoleInput::nextKey() {
  if (endOfInput_) return console::Key::of(console::Key::Kind::EndOfInput);
  const console::Key key = keys_();
  if (key.kind == console::Key::Kind::EndOfInput) endOfInput_ = true;
  return key;
}
