// The keys of a Windows console as _getch reports them, turned into readKey's. An extended key
// (arrows, Home, End, function keys, keypad keys with NumLock off, Alt and Ctrl combinations)
// comes as a prefix, 0 or 0xE0, then a code: both prefixes become KEY_EXTENDED_PREFIX, so that
// the code types nothing. The caller supplies the reading of one key.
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

}  // namespace console
