// The Windows console's keys as _getch gives them, turned into the keys readKey returns: both
// extended prefixes, 0 and 0xE0, become the one prefix, and the code after it is passed on as
// it is, so that F7 (0, 65) types no A and Shift+F6 (0, 89) no Y. An input record's arrow is
// the code _getch gives it; no other virtual key is an arrow.
#include "platform/console_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console.h"

namespace {

constexpr int EXT = console::KEY_EXTENDED_PREFIX;
constexpr int GETCH_END = -1;

std::vector<int> keysOf(const std::vector<int>& getch) {
  std::deque<int> script(getch.begin(), getch.end());
  console::ConsoleKeys keys([&script] {
    if (script.empty()) return GETCH_END;
    const int key = script.front();
    script.pop_front();
    return key;
  });
  std::vector<int> result;
  for (int key = keys.next(); key != console::END_OF_INPUT; key = keys.next()) {
    result.push_back(key);
  }
  return result;
}

struct KeyCase {
  const char* name;
  std::vector<int> getch;
  std::vector<int> keys;
};

// Names the case in test listings instead of dumping its codes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ConsoleKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeysTest, ExtendedKeysArriveWithTheOnePrefix) {
  EXPECT_EQ(keysOf(GetParam().getch), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConsoleKeysTest,
    ::testing::Values(
        KeyCase{"Letter", {'y', 13}, {'y', 13}},
        KeyCase{"ArrowUp", {0xE0, 72}, {EXT, 72}},
        KeyCase{"F1", {0, 59}, {EXT, 59}},
        KeyCase{"F7TypesNoA", {0, 65, 'n'}, {EXT, 65, 'n'}},
        KeyCase{"ShiftF6TypesNoY", {0, 89, 13}, {EXT, 89, 13}},
        KeyCase{"AltF4", {0, 107}, {EXT, 107}},
        KeyCase{"KeypadHomeNumLockOff", {0, 71}, {EXT, 71}},
        // F11 and F12 come with 0xE0; a code equal to a prefix is still only a code.
        KeyCase{"F12", {0xE0, 134}, {EXT, 134}},
        KeyCase{"CodeThatLooksLikeAPrefix", {0, 0xE0, 'y'}, {EXT, 0xE0, 'y'}},
        KeyCase{"EndAfterAPrefix", {0}, {EXT}},
        KeyCase{"End", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleKeysTest, InputRecordsArrowsAreTheCodesGetchGives) {
  struct Case {
    int virtualKey;
    int code;
  };
  // VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT; VK_HOME, VK_PRIOR and 'A' are no arrows.
  const Case cases[] = {{0x26, 72}, {0x28, 80}, {0x25, 75}, {0x27, 77},
                        {0x24, 0},  {0x21, 0},  {'A', 0},   {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(console::arrowOfVirtualKey(c.virtualKey), c.code) << c.virtualKey;
  }
}

}  // namespace
