// Reading an answer key by key (what is kept, what is echoed) and checking it for yes or no.
#include "interactive/console_input.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "common/constants.h"
#include "platform/console.h"
#include "scripted_keys.h"

namespace {

constexpr int ARROW = console::KEY_EXTENDED_PREFIX;
constexpr int ENTER = console::KEY_ENTER;
constexpr int BACKSPACE = console::KEY_BACKSPACE;
constexpr int ESCAPE = console::KEY_ESCAPE;
constexpr int END = console::END_OF_INPUT;
constexpr int CTRL_D = 4;

std::vector<int> keysOf(const std::string& text) {
  return std::vector<int>(text.begin(), text.end());
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ReadResult {
  bool ended;  // readLine's result
  bool endOfInput;
  std::string line;
  std::string echo;
  std::size_t keysLeft;
};

ReadResult read(const std::vector<int>& keys) {
  const KeyScript script = keyScript(keys);
  ConsoleInput input(scriptedKeys(script));
  ReadResult result;
  testing::internal::CaptureStdout();
  result.ended = input.readLine(result.line);
  result.echo = testing::internal::GetCapturedStdout();
  result.endOfInput = input.atEndOfInput();
  result.keysLeft = script->size();
  return result;
}

struct ReadCase {
  const char* name;
  std::vector<int> keys;
  bool ended;
  std::string line;
  std::string echo;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadLineTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLineTest, KeepsAndEchoesOnlyWhatItShould) {
  const ReadCase& c = GetParam();
  const ReadResult result = read(c.keys);
  EXPECT_EQ(result.ended, c.ended);
  EXPECT_EQ(result.line, c.line);
  EXPECT_EQ(result.echo, c.echo);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLineTest,
    ::testing::Values(
        ReadCase{"Letter", keysOf("y\r"), true, "y", "y\n"},
        ReadCase{"Empty", {ENTER}, true, "", "\n"},
        ReadCase{"LettersDigitsSpaces", keysOf("Ab 9z\r"), true, "Ab 9z", "Ab 9z\n"},
        ReadCase{"OtherKeysIgnored", keysOf("a-\t.!b\r"), true, "ab", "ab\n"},
        ReadCase{"BackspaceErases", keysOf("y") + std::vector<int>{BACKSPACE} + keysOf("N\r"), true,
                 "N", "y\b \bN\n"},
        ReadCase{"BackspaceOnEmptyIgnored", std::vector<int>{BACKSPACE} + keysOf("n\r"), true, "n",
                 "n\n"},
        // An arrow arrives as the prefix and a code; the code must not be typed, even when it
        // is a letter's value (75 is 'K', left arrow).
        ReadCase{"ArrowTypesNothing", std::vector<int>{ARROW, 75} + keysOf("y\r"), true, "y",
                 "y\n"},
        // The other extended prefix, 0, is ignored and the code after it is an ordinary key.
        ReadCase{"ZeroPrefixNotSpecial", std::vector<int>{0, 'K'} + keysOf("\r"), true, "K", "K\n"},
        // Escape takes back what was typed, on screen too.
        ReadCase{"EscapeDiscards", keysOf("ye") + std::vector<int>{ESCAPE} + keysOf("n\r"), false,
                 "", "ye\b \b\b \b"},
        // Ctrl-D types nothing into an answer that holds something.
        ReadCase{"CtrlDAfterText", keysOf("y") + std::vector<int>{CTRL_D} + keysOf("\r"), true, "y",
                 "y\n"},
        ReadCase{"NonAsciiKeyIgnored", std::vector<int>{console::KEY_UNACCEPTED} + keysOf("y\r"),
                 true, "y", "y\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLineTest, EscapeLeavesTheFollowingKeysUnread) {
  const ReadResult result = read(keysOf("ab") + std::vector<int>{ESCAPE} + keysOf("n\r"));
  EXPECT_FALSE(result.ended);
  EXPECT_FALSE(result.endOfInput);
  EXPECT_EQ(result.keysLeft, 2u);
}

TEST(ReadLineTest, AnswerHoldsAtMostTheMaximumLength) {
  const std::string typed(MAX_INPUT_LENGTH + 1, 'x');
  const ReadResult result = read(keysOf(typed + "yz\r"));
  EXPECT_EQ(result.line, std::string(MAX_INPUT_LENGTH, 'x'));
  EXPECT_EQ(result.echo, std::string(MAX_INPUT_LENGTH, 'x') + "\n");
}

TEST(ReadLineTest, EndOfInputEndsTheAnswer) {
  // Ctrl-D at an empty answer too, also once Backspace has emptied it.
  for (const std::vector<int>& keys :
       {std::vector<int>{}, keysOf("ye"), std::vector<int>{ARROW}, std::vector<int>{CTRL_D, 'y'},
        keysOf("y") + std::vector<int>{console::KEY_BACKSPACE, CTRL_D}}) {
    const ReadResult result = read(keys);
    EXPECT_FALSE(result.ended);
    EXPECT_TRUE(result.endOfInput);
  }
}

struct AnswerCase {
  const char* answer;
  bool accepted;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << "\"" << c.answer << "\""; }

class YesOrNoTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(YesOrNoTest, AcceptsExactlyOneLetterYesOrNo) {
  ConsoleInput input(scriptedKeys(keyScript(std::vector<int>{END})));
  EXPECT_EQ(input.isYesOrNo(GetParam().answer), GetParam().accepted) << GetParam().answer;
}

INSTANTIATE_TEST_SUITE_P(Answers, YesOrNoTest,
                         ::testing::Values(AnswerCase{"y", true}, AnswerCase{"Y", true},
                                           AnswerCase{"n", true}, AnswerCase{"N", true},
                                           AnswerCase{"", false}, AnswerCase{"yes", false},
                                           AnswerCase{" y", false}, AnswerCase{"y ", false},
                                           AnswerCase{"|", false}, AnswerCase{"x", false},
                                           AnswerCase{"yn", false}, AnswerCase{"1", false}),
                         [](const auto& info) {
                           std::string name = "Answer";
                           for (char c : std::string(info.param.answer)) {
                             name += std::isalnum(static_cast<unsigned char>(c))
                                         ? std::string(1, c)
                                         : "_" + std::to_string(c);
                           }
                           return name;
                         });

}  // namespace
