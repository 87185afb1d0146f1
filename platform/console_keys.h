// The keys of a Windows console as _getch reports them, turned into readKey's. An extended key
// (arrows, Home, End, function keys, keypad keys with NumLock off, Alt and Ctrl combinations)
// comes as a prefix, 0 or 0xE0, then a code: both prefixes become KEY_EXTENDED_PREFIX, so that
// the code types nothing. The caller supplies the reading of one key. During a run the keys
// come as input records instead: arrowOfVirtualKey names the arrows among them.
#pragma once

#include <functional>

namespace console {

class ConsoleKeys {
 public:
  // getch reads one key as _getch does: 0 to 255, or -1 once input has ended.
  explicit ConsoleKeys(std::function<int()> getch) : getch_(std::move(getch)) {}
  int next();

 private:
  std::function<int()> getch_;
  bool afterPrefix_ = false;  // the next key is the code of an extended key, whatever its value
};

// The arrow that an input record's virtual-key code (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT) stands
// for, as the second code _getch gives it (ARROW_UP and the others); 0 for any other key.
int arrowOfVirtualKey(int virtualKey);

}  // namespace console
