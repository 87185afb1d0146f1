/*
 * Remembers a prefix between calls, so the code after it is returned unchanged even when it equals
 * a prefix value, unless input ends first.
 */
#include "platform/console_keys.h"

#include "platform/console.h"

namespace console {

namespace {

constexpr int GETCH_END = -1;
constexpr int ZERO_PREFIX = 0;

}  // namespace

int ConsoleKeys::next() {
  const int key = getch_();
  if (key == GETCH_END) return END_OF_INPUT;
  if (afterPrefix_) {
    afterPrefix_ = false;
    return key;
  }
  if (key == ZERO_PREFIX || key == KEY_EXTENDED_PREFIX) {
    afterPrefix_ = true;
    return KEY_EXTENDED_PREFIX;
  }
  return key;
}

}  // namespace console
