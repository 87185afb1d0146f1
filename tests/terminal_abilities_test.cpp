// What the console layer makes of the environment (the locale's character set, NO_COLOR) and
// of the terminal's answer to a cursor position request among the keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/vt/cursor_report.h"
#include "platform/terminal_abilities.h"

namespace {

struct LocaleCase {
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  bool utf8;
};

TEST(TerminalAbilitiesTest, Utf8OnlyWhereTheLocaleThatCountsNamesIt) {
  const LocaleCase cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "C.utf8", true},
      {nullptr, nullptr, "de_DE.utf-8@euro", true},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "en_US", false},  // the language's own character set: Latin-1
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, "ru_RU.KOI8-R", false},
      {nullptr, nullptr, "en_US.UTF-16", false},
      // LC_ALL, then LC_CTYPE, then LANG; an empty one does not count.
      {"C", nullptr, "en_US.UTF-8", false},
      {nullptr, "C", "en_US.UTF-8", false},
      {"en_US.UTF-8", "C", "C", true},
      {"", "", "en_US.UTF-8", true},
      {"", "C.UTF-8", "C", true},
  };
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(console::localeIsUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(TerminalAbilitiesTest, NoColorCountsWhenSetAndNotEmpty) {
  EXPECT_TRUE(console::coloursWanted(nullptr));
  EXPECT_TRUE(console::coloursWanted(""));
  EXPECT_FALSE(console::coloursWanted("1"));
  EXPECT_FALSE(console::coloursWanted("0"));  // any value at all
}

struct ReportCase {
  std::string input;
  bool complete;
  int rowsInUse;
  std::string otherBytes;
};

TEST(CursorReportTest, TheAnswerIsTakenOutAndEveryKeyKept) {
  const ReportCase cases[] = {
      {"\x1b[24;1R", true, 23, ""},   // at the start of a row: the rows above it
      {"\x1b[24;10R", true, 24, ""},  // text on its own row
      {"\x1b[1;1R", true, 0, ""},     // a blank window
      {"q \x1b[5;1R", true, 4, "q "},
      {"\x1b[A\x1b[5;3R", true, 5, "\x1b[A"},  // an arrow before it
      {"\x1b\x1b[5;3Rx", true, 5, "\x1bx"},    // an Escape before it, a key after it
      {"\x1b[5;3", false, 0, "\x1b[5;3"},      // cut short: keys all the same
      {"\x1b[5R", false, 0, "\x1b[5R"},
      {"\x1b[;3R", false, 0, "\x1b[;3R"},
  };
  for (const ReportCase& c : cases) {
    console::CursorReport report;
    for (const char byte : c.input) report.feed(static_cast<unsigned char>(byte));
    EXPECT_EQ(report.complete(), c.complete) << c.input;
    if (c.complete) {
      EXPECT_EQ(report.rowsInUse(), c.rowsInUse) << c.input;
    }
    EXPECT_EQ(report.otherBytes(), c.otherBytes) << c.input;
  }
}

}  // namespace
