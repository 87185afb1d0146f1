/*
 * Translates Windows key codes into the layer's own; next gives one code a call and carries an
 * extended key's prefix over in a flag.
 */
#include "platform/console_keys.h"

#include "platform/console.h"

namespace console {

namespace {

constexpr int GETCH_END = -1;
constexpr int ZERO_PREFIX = 0;

// The Windows virtual-key codes of the arrows (winuser.h), fixed by the API.
constexpr int VK_CODE_LEFT = 0x25;
constexpr int VK_CODE_UP = 0x26;
constexpr int VK_CODE_RIGHT = 0x27;
constexpr int VK_CODE_DOWN = 0x28;

}  // namespace

int arrowOfVirtualKey(int virtualKey) {
  switch (virtualKey) {
    case VK_CODE_UP: return ARROW_UP;
    case VK_CODE_DOWN: return ARROW_DOWN;
    case VK_CODE_LEFT: return ARROW_LEFT;
    case VK_CODE_RIGHT: return ARROW_RIGHT;
    default: return 0;
  }
}

int ConsoleKeys::next() {
  const int key = getch_();
  // Tested before the flag, so input that ends right after a prefix still reads as ended.
  if (key == GETCH_END) return END_OF_INPUT;
  if (afterPrefix_) {
    afterPrefix_ = false;
    return key;
  }
  // 0 then 72 comes out as 0xE0 then 72, the up arrow.
  if (key == ZERO_PREFIX || key == KEY_EXTENDED_PREFIX) {
    afterPrefix_ = true;
    return KEY_EXTENDED_PREFIX;
  }
  return key;
}

}  // namespace console
