// Windows text attributes as ANSI colours, the board's line bytes as UTF-8, and the restore
// that gives the terminal back undoing every mode the program turns on.
#include "platform/vt/vt_sequences.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct AttributeCase {
  std::uint16_t attribute;
  const char* sgr;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.attribute; }

class SgrTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(SgrTest, MapsColourBitsToAnsi) {
  EXPECT_EQ(console::sgrForAttribute(GetParam().attribute), GetParam().sgr);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, SgrTest,
    ::testing::Values(AttributeCase{0x07, "\x1b[0m"},       // the default: a plain reset
                      AttributeCase{0x1F, "\x1b[97;44m"},   // bright white on blue
                      AttributeCase{0x24, "\x1b[31;42m"},   // red on green
                      // Black is the terminal's own background, for light colour schemes.
                      AttributeCase{0x0C, "\x1b[0;91m"},    // bright red on black
                      AttributeCase{0x01, "\x1b[0;34m"},    // blue is bit 1 on Windows, 4 in ANSI
                      AttributeCase{0xC6, "\x1b[33;101m"},  // background intensity
                      AttributeCase{0x70, "\x1b[30;47m"}),
    [](const auto& info) { return "Attribute" + std::to_string(info.param.attribute); });

struct BoxCase {
  unsigned char byte;
  const char* utf8;
  const char* ascii;  // for a terminal without UTF-8
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << int(c.byte); }

class BoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxTest, LineBytesBecomeBoxDrawingCharactersOrAscii) {
  const char* utf8 = console::utf8ForBoxByte(GetParam().byte);
  ASSERT_NE(utf8, nullptr);
  EXPECT_STREQ(utf8, GetParam().utf8);
  const char* ascii = console::asciiForBoxByte(GetParam().byte);
  ASSERT_NE(ascii, nullptr);
  EXPECT_STREQ(ascii, GetParam().ascii);
}

INSTANTIATE_TEST_SUITE_P(LineBytes, BoxTest,
                         ::testing::Values(BoxCase{0xDA, "┌", "+"}, BoxCase{0xBF, "┐", "+"},
                                           BoxCase{0xC2, "┬", "+"}, BoxCase{0xD9, "┘", "+"},
                                           BoxCase{0xC0, "└", "+"}, BoxCase{0xC3, "├", "+"},
                                           BoxCase{0xB4, "┤", "+"}, BoxCase{0xC1, "┴", "+"},
                                           BoxCase{0xC5, "┼", "+"}, BoxCase{0xB3, "│", "|"},
                                           BoxCase{0xC4, "─", "-"}),
                         [](const auto& info) { return "Byte" + std::to_string(info.param.byte); });

TEST(BoxTest, OtherBytesAreLeftAlone) {
  for (unsigned char byte : std::string("HZ *\xE9")) {
    EXPECT_EQ(console::utf8ForBoxByte(byte), nullptr) << int(byte);
    EXPECT_EQ(console::asciiForBoxByte(byte), nullptr) << int(byte);
  }
}

// A mode the program turns on, and the sequence that turns it off again.
struct ModeCase {
  const char* name;
  const char* undoneBy;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class RestoreTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RestoreTest, UndoesEachModeTheProgramTurnsOn) {
  const std::string restore = console::vt::RESTORE_TERMINAL.data();
  EXPECT_NE(restore.find(GetParam().undoneBy), std::string::npos) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RestoreTest,
    ::testing::Values(
        ModeCase{"Synchronized", console::vt::END_SYNCHRONIZED},
        ModeCase{"HiddenCursor", console::vt::SHOW_CURSOR}, ModeCase{"NoWrap", console::vt::WRAP_ON},
        ModeCase{"Colours", console::vt::RESET_COLOURS}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
