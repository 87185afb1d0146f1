// Keys for the tests of the input reader and the run control: a script of the codes a key
// decoder gives (a special key as its prefix, then its code), handed out one key a call, and
// the end of input once the script is done. The script is shared, so a test can see what is
// left of it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"

using KeyScript = std::shared_ptr<std::deque<int>>;

inline KeyScript keyScript(const std::vector<int>& codes) {
  return std::make_shared<std::deque<int>>(codes.begin(), codes.end());
}
inline KeyScript keyScript(const std::string& typed) {
  return std::make_shared<std::deque<int>>(typed.begin(), typed.end());
}

// The next key of the script.
inline console::Key nextScriptedKey(std::deque<int>& script) {
  return console::nextKeyOf([&script] {
    if (script.empty()) return console::END_OF_INPUT;
    const int code = script.front();
    script.pop_front();
    return code;
  });
}

// A source of keys for a ConsoleInput.
inline auto scriptedKeys(KeyScript script) {
  return [script] { return nextScriptedKey(*script); };
}
