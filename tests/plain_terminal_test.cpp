// What the program sends a terminal that is not the usual one, over a pseudo-terminal and read
// off the screen a terminal shows: a locale without UTF-8 (an ASCII ruling), NO_COLOR (no
// colours), and the window the user had before the start, kept in the scroll-back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

const char REPORT_REQUEST[] = "\x1b[6n";

// The fast program in an environment of its own: each variable set, or unset where its
// value is null.
struct Variable {
  const char* name;
  const char* value;
};
int runInEnvironment(const std::vector<Variable>& variables) {
  for (const Variable& variable : variables) {
    if (variable.value != nullptr) {
      ::setenv(variable.name, variable.value, 1);
    } else {
      ::unsetenv(variable.name);
    }
  }
  execCommand(FAST_PROGRAM);
  return 127;
}

// Starts a run and reads its first days; the position after them.
std::size_t firstDays(PtySession& session, int days) {
  if (!session.waitFor(START, milliseconds(5000))) return std::string::npos;
  session.send("y\r");
  return waitForFrames(session, 0, days, milliseconds(5000));
}

std::string asciiRule(char left, char cross, char right) {
  std::string line(1, left);
  for (int i = 0; i < 19; ++i) line += std::string("-") + cross;
  return line + "-" + right;
}

TEST(PlainTerminalTest, LocaleWithoutUtf8GetsAnAsciiBoardAndNoByteAbove127) {
  for (const char* lang : {"C", "en_US.ISO-8859-1", "POSIX"}) {
    PtySession session(
        [lang] {
          return runInEnvironment({{"LC_ALL", nullptr}, {"LC_CTYPE", nullptr}, {"LANG", lang}});
        },
        {});
    const std::size_t days = firstDays(session, 5);
    ASSERT_NE(days, std::string::npos) << lang;
    const std::string output = session.output().substr(0, days);
    for (std::size_t i = 0; i < output.size(); ++i) {
      ASSERT_LT(static_cast<unsigned char>(output[i]), 0x80) << lang << " at byte " << i;
    }
    const VtScreen screen = screenOf(output, 100, 50);
    EXPECT_EQ(screen.row(2).substr(0, 41), asciiRule('+', '+', '+')) << lang;
    EXPECT_EQ(screen.row(22).substr(0, 41), asciiRule('+', '+', '+')) << lang;
    EXPECT_EQ(screen.row(42).substr(0, 41), asciiRule('+', '+', '+')) << lang;
    EXPECT_EQ(screen.at(0, 3).character, "|") << lang;
    EXPECT_EQ(screen.at(40, 3).character, "|") << lang;
    const Glyphs glyphs = ruledBoardGlyphs(screen, 2, 20);
    EXPECT_EQ(glyphs.others, 0) << lang;
    EXPECT_EQ(glyphs.humans + glyphs.zombies + glyphs.blanks, 400) << lang;
    endWithCtrlC(session);
  }
}

TEST(PlainTerminalTest, Utf8LocaleStillGetsTheBoxCharacters) {
  // LC_ALL wins over LANG, as setlocale has it.
  PtySession session(
      [] { return runInEnvironment({{"LC_ALL", "C.utf8"}, {"LANG", "C"}}); }, {});
  const std::size_t days = firstDays(session, 1);
  ASSERT_NE(days, std::string::npos);
  EXPECT_EQ(screenOf(session.output(), 100, 50, days).at(0, 2).character, "┌");
  endWithCtrlC(session);
}

TEST(PlainTerminalTest, NoColorSendsNoColourAndKeepsTheLetters) {
  PtySession session([] { return runInEnvironment({{"NO_COLOR", "1"}}); }, {});
  const std::size_t days = firstDays(session, 10);
  ASSERT_NE(days, std::string::npos);
  const std::string output = session.output().substr(0, days);
  // Every SGR sequence is a plain reset.
  const std::regex sgr("\x1b\\[([0-9;]*)m");
  int resets = 0;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), sgr);
       it != std::sregex_iterator(); ++it) {
    const std::string parameters = (*it)[1];
    EXPECT_TRUE(parameters.empty() || parameters == "0") << "ESC[" << parameters << "m";
    ++resets;
  }
  EXPECT_LE(resets, 20);

  const VtScreen screen = screenOf(output, 100, 50);
  int humans = 0;
  int zombies = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const std::string& glyph = screen.at(1 + 2 * x, 3 + 2 * y).character;
      humans += glyph == "H" ? 1 : 0;
      zombies += glyph == "Z" ? 1 : 0;
    }
  }
  int statusHumans = -1;
  int statusZombies = -1;
  ASSERT_TRUE(statusCounts(screen, 43, statusHumans, statusZombies)) << screen.row(43);
  EXPECT_EQ(humans, statusHumans);
  EXPECT_EQ(zombies, statusZombies);
  EXPECT_GT(humans + zombies, 0);
  // The chart keeps its letters too.
  EXPECT_NE(screen.row(2).find("H humans"), std::string::npos) << screen.row(2);
  // Nothing in any colour but the terminal's own.
  for (int y = 0; y < screen.rows(); ++y) {
    for (int x = 0; x < screen.columns(); ++x) {
      ASSERT_EQ(screen.at(x, y).foreground, 39) << x << ", " << y;
      ASSERT_EQ(screen.at(x, y).background, 49) << x << ", " << y;
    }
  }
  endWithCtrlC(session);
}

// The program started on a window that shows `before`, on a terminal that answers its
// cursor position request; the screen once the first day is drawn.
VtScreen startOn(const std::string& before) {
  VtScreen screen(100, 50);
  screen.feed(before);
  PtySession session(FAST_PROGRAM, {});
  EXPECT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  EXPECT_TRUE(session.waitFor(REPORT_REQUEST, milliseconds(5000)));
  const std::size_t asked =
      session.output().find(REPORT_REQUEST) + sizeof REPORT_REQUEST - 1;
  screen.feed(session.output().substr(0, asked));
  session.send(screen.cursorReport());
  const std::size_t dayOne = waitForFrames(session, asked, 1, milliseconds(5000));
  EXPECT_NE(dayOne, std::string::npos);
  screen.feed(session.output().substr(asked, dayOne - asked));
  endWithCtrlC(session);
  return screen;
}

TEST(PlainTerminalTest, TheWindowBeforeTheStartIsKeptInTheScrollBack) {
  std::string lines;
  for (int i = 1; i <= 300; ++i) lines += std::to_string(i) + "\r\n";
  const VtScreen screen = startOn(lines);
  // All of it: what had scrolled off before, then what the window showed (the question and
  // its answer last), and no blank row after it.
  const std::vector<std::string>& kept = screen.scrollBack();
  ASSERT_EQ(kept.size(), 301u);
  for (int i = 1; i <= 300; ++i) ASSERT_EQ(kept[i - 1], std::to_string(i)) << "row " << i;
  EXPECT_EQ(kept[300], std::string(START) + "y");
  // The run's window itself is as ever.
  EXPECT_EQ(screen.row(0), "");
  EXPECT_EQ(screen.row(1).substr(0, 20), "*************** DAY ");
}

TEST(PlainTerminalTest, ABlankWindowPushesOnlyTheQuestion) {
  const VtScreen screen = startOn("");
  EXPECT_EQ(screen.scrollBack(), std::vector<std::string>{std::string(START) + "y"});
}

TEST(PlainTerminalTest, KeysTypedBeforeTheTerminalAnswersStayKeys) {
  PtySession session(FAST_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  // q before the answer: the run ends at its start, with the census and the question.
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(REPORT_REQUEST, milliseconds(5000)));
  session.send("q\x1b[2;1R");
  const std::size_t asked = session.output().find(REPORT_REQUEST);
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(3000), asked));
  // At once, not after the run's thousand days.
  EXPECT_LE(occurrences(session.output().substr(asked), FRAME_ENDS), 2);
  const VtScreen screen = screenOf(session.output(), 100, 50);
  EXPECT_GE(censusCount(screen, "Human Count"), 0);
  // The answer was not typed: nothing but the question on its row.
  EXPECT_EQ(screen.row(screen.cursorY()) + " ", RESTART);
  session.send("n\r");
  EXPECT_EQ(session.waitForExit(milliseconds(3000)), 0);
}

}  // namespace
