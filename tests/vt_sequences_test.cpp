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
    ::testing::Values(AttributeCase{0x07, "\x1b[0m"},      // the default: a plain reset
                      AttributeCase{0x1F, "\x1b[97;44m"},  // bright white on blue
                      AttributeCase{0x24, "\x1b[31;42m"},  // red on green
                      // Black is the terminal's own background, for light colour schemes.
                      AttributeCase{0x0C, "\x1b[0;91m"},    // bright red on black
                      AttributeCase{0x01, "\x1b[0;34m"},    // blue is bit 1 on Windows, 4 in ANSI
                      AttributeCase{0xC6, "\x1b[33;101m"},  // background intensity
                      AttributeCase{0x70, "\x1b[30;47m"}),
    [](const auto& info) { return "Attribute" + std::to_string(info.param.attribute); });

struct CharacterCase {
  char32_t character;
  const char* utf8;
  const char* ascii;  // for a terminal without UTF-8
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CharacterCase& c, std::ostream* os) {
  *os << static_cast<unsigned long>(c.character);
}

class CharacterTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterTest, CanvasCharactersBecomeUtf8OrAscii) {
  for (const bool utf8 : {true, false}) {
    std::string out = "<";
    const std::size_t length = console::appendCharacter(GetParam().character, utf8, out);
    const std::string expected = utf8 ? GetParam().utf8 : GetParam().ascii;
    EXPECT_EQ(out, "<" + expected) << (utf8 ? "UTF-8" : "ASCII");
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(console::characterCost(GetParam().character, utf8), expected.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CharacterTest,
    ::testing::Values(CharacterCase{U'┌', "┌", "+"}, CharacterCase{U'┐', "┐", "+"},
                      CharacterCase{U'┬', "┬", "+"}, CharacterCase{U'┘', "┘", "+"},
                      CharacterCase{U'└', "└", "+"}, CharacterCase{U'├', "├", "+"},
                      CharacterCase{U'┤', "┤", "+"}, CharacterCase{U'┴', "┴", "+"},
                      CharacterCase{U'┼', "┼", "+"}, CharacterCase{U'│', "│", "|"},
                      CharacterCase{U'─', "─", "-"}, CharacterCase{U'H', "H", "H"},
                      CharacterCase{U' ', " ", " "},
                      // Outside the ruling: two and four bytes of UTF-8, '?' in ASCII.
                      CharacterCase{U'é', "é", "?"}, CharacterCase{U'\U0001F9DF', "🧟", "?"}),
    [](const auto& info) { return "U" + std::to_string(info.param.character); });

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

INSTANTIATE_TEST_SUITE_P(Modes, RestoreTest,
                         ::testing::Values(ModeCase{"Synchronized", console::vt::END_SYNCHRONIZED},
                                           ModeCase{"HiddenCursor", console::vt::SHOW_CURSOR},
                                           ModeCase{"NoWrap", console::vt::WRAP_ON},
                                           ModeCase{"Colours", console::vt::RESET_COLOURS}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
