// Terminal bytes to keys: plain characters, Enter, Backspace, a lone Escape, escape sequences
// of arrows and function keys, characters outside ASCII, and the end of input; the same keys
// when the bytes are read in blocks, wherever a block ends.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "platform/buffered_bytes.h"
#include "platform/console.h"

namespace {

// Hands out the scripted bytes; once they run out, a wait times out and a blocking read sees
// the end of input. PAUSE stands for a pause in the input: a wait for a byte times out on it.
constexpr char PAUSE = '\xFE';

class ScriptedBytes : public console::ByteSource {
 public:
  explicit ScriptedBytes(const std::string& bytes) : bytes_(bytes.begin(), bytes.end()) {}
  int next(int timeoutMs) override {
    for (;;) {
      if (bytes_.empty()) return timeoutMs < 0 ? END : TIMED_OUT;
      const int byte = static_cast<unsigned char>(bytes_.front());
      bytes_.pop_front();
      if (byte != static_cast<unsigned char>(PAUSE)) return byte;
      if (timeoutMs >= 0) return TIMED_OUT;
    }
  }

 private:
  std::deque<char> bytes_;
};

// The same bytes, handed out in blocks of at most blockSize; a PAUSE ends a block.
class ScriptedBlocks : public console::BlockSource {
 public:
  ScriptedBlocks(const std::string& bytes, std::size_t blockSize)
      : bytes_(bytes.begin(), bytes.end()), blockSize_(blockSize) {}
  long read(unsigned char* buffer, std::size_t capacity, int timeoutMs) override {
    for (;;) {
      if (bytes_.empty()) return timeoutMs < 0 ? console::ByteSource::END
                                               : console::ByteSource::TIMED_OUT;
      if (bytes_.front() != PAUSE) break;
      bytes_.pop_front();
      if (timeoutMs >= 0) return console::ByteSource::TIMED_OUT;
    }
    long count = 0;
    const std::size_t most = std::min(blockSize_, capacity);
    while (!bytes_.empty() && bytes_.front() != PAUSE && static_cast<std::size_t>(count) < most) {
      buffer[count++] = static_cast<unsigned char>(bytes_.front());
      bytes_.pop_front();
    }
    return count;
  }

 private:
  std::deque<char> bytes_;
  std::size_t blockSize_;
};

std::vector<int> decodeFrom(console::ByteSource& source, std::size_t mostKeys) {
  console::KeyDecoder decoder(source);
  std::vector<int> keys;
  for (int key = decoder.next(); key != console::END_OF_INPUT; key = decoder.next()) {
    keys.push_back(key);
    if (keys.size() > mostKeys) break;
  }
  return keys;
}

std::vector<int> decodeAll(const std::string& bytes, std::size_t mostKeys = 16) {
  ScriptedBytes source(bytes);
  return decodeFrom(source, mostKeys);
}

constexpr int EXT = console::KEY_EXTENDED_PREFIX;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class KeyDecoderTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTest, DecodesBytesIntoKeys) {
  EXPECT_EQ(decodeAll(GetParam().bytes), GetParam().keys);
}

const DecodeCase DECODE_CASES[] = {DecodeCase{"Letter", "a", {'a'}}, DecodeCase{"Digit", "7", {'7'}},
                      DecodeCase{"Space", " ", {' '}}, DecodeCase{"CarriageReturn", "\r", {13}},
                      DecodeCase{"LineFeed", "\n", {13}},
                      DecodeCase{
                          "CarriageReturnLineFeedIsOneEnter", "y\r\nn\r\r", {'y', 13, 'n', 13, 13}},
                      // A slow pipe: the LF comes in a read of its own, after a pause.
                      DecodeCase{"LineFeedLateAfterCarriageReturn",
                                 std::string("y\r") + PAUSE + "\nn\r",
                                 {'y', 13, 'n', 13}},
                      // A mouse click in the oldest report form: button, column and row as
                      // raw bytes, a blank among them; none of it is typed.
                      DecodeCase{"MouseReportTypesNothing", "\x1b[M !!y", {EXT, 0, 'y'}},
                      DecodeCase{"SgrMouseReportTypesNothing", "\x1b[<0;12;5My", {EXT, 0, 'y'}},
                      DecodeCase{"Delete", "\x7f", {8}}, DecodeCase{"CtrlH", "\x08", {8}},
                      DecodeCase{"LoneEscape", "\x1b", {27}},
                      DecodeCase{"EscapeThenLetter", "\x1bn", {27, 'n'}},
                      DecodeCase{"ArrowUp", "\x1b[A", {EXT, 72}},
                      DecodeCase{"ArrowDownApplicationMode", "\x1bOB", {EXT, 80}},
                      DecodeCase{"CtrlRightWithParameters", "\x1b[1;5C", {EXT, 77}},
                      DecodeCase{"FunctionKeyF5", "\x1b[15~", {EXT, 63}},
                      DecodeCase{"SequenceThenLetter", "\x1b[Dy", {EXT, 75, 'y'}},
                      DecodeCase{"TwoByteCharacter", "\xc3\xa9", {console::KEY_UNACCEPTED}},
                      DecodeCase{"ThreeByteCharacterStartingLikeThePrefix",
                                 "\xe0\xa4\x85y",
                                 {console::KEY_UNACCEPTED, 'y'}},
                      DecodeCase{"EndOfInput", "", {}}};

INSTANTIATE_TEST_SUITE_P(Bytes, KeyDecoderTest, ::testing::ValuesIn(DECODE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Every case above, one after the other, several times over (a paste of them all), read in
// blocks of every size from a byte up to the buffer's: the keys of reading byte by byte.
TEST(KeyDecoderBlockTest, BlocksOfAnySizeGiveTheKeysOfByteByByte) {
  std::string paste;
  for (int round = 0; round < 160; ++round) {
    for (const DecodeCase& c : DECODE_CASES) paste += c.bytes;
  }
  ASSERT_GT(paste.size(), 2 * console::BufferedBytes::CAPACITY);
  const std::vector<int> expected = decodeAll(paste, paste.size());
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                std::size_t{1000}, console::BufferedBytes::CAPACITY + 1}) {
    ScriptedBlocks blocks(paste, blockSize);
    console::BufferedBytes bytes(blocks);
    EXPECT_EQ(decodeFrom(bytes, paste.size()), expected) << "blocks of " << blockSize;
  }
}

// Keys typed before a question was shown are forgotten, though read in the same block.
TEST(KeyDecoderBlockTest, DiscardForgetsWhatTheBlockStillHolds) {
  ScriptedBlocks blocks(std::string("ab") + PAUSE + "cd", 100);
  console::BufferedBytes bytes(blocks);
  EXPECT_EQ(bytes.next(-1), 'a');
  bytes.discard();
  EXPECT_EQ(decodeFrom(bytes, 16), (std::vector<int>{'c', 'd'}));
}

TEST(KeyDecoderEndTest, UnfinishedSequenceTypesNothingAndInputGoesOn) {
  EXPECT_EQ(decodeAll("\x1b[1;"), (std::vector<int>{EXT, 0}));
}

}  // namespace
