// A city bigger than the window, read off what a terminal shows: the part around the view
// point in half blocks of both cells' colours, moved by an arrow key; the smallest window that
// shows a part; a terminal without UTF-8 or colours, which gets letters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

const char STATUS_PREFIX[] = "Humans ";

// A 200 x 200 city, crowded enough that every pairing of kinds shows, its days far apart.
const std::vector<std::string> BIG_CITY = {"--size", "200",    "--humans", "12000",   "--zombies",
                                           "1500",   "--seed", "7",        "--delay", "200"};

// Reads until the status line, the window's last row, shows `text` and the frame is whole (its
// synchronized output has ended: a frame puts its cells a colour at a time, not row by row);
// the screen then. A day puts only the cells that changed, so the text is read off the
// screen, not the bytes.
VtScreen screenWhenStatusSays(PtySession& session, int columns, int rows, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
  for (;;) {
    const std::size_t mark = session.output().size();
    const VtScreen screen = screenOf(session.output(), columns, rows);
    if (!screen.inSequence() && !screen.synchronizedOutput() &&
        screen.row(rows - 1).find(text) != std::string::npos) {
      return screen;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "no \"" << text << "\" in: " << screen.row(rows - 1);
      return screen;
    }
    session.waitFor("\x1b", milliseconds(50), mark);
  }
}

// Starts a run, pauses it after its first days; the screen then.
VtScreen pausedScreen(PtySession& session, int columns, int rows) {
  EXPECT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  EXPECT_NE(waitForFrames(session, 0, 2, milliseconds(10000)), std::string::npos);
  session.send(" ");
  return screenWhenStatusSays(session, columns, rows, "paused");
}

// The character, foreground and background of a cell.
using Look = std::tuple<std::string, int, int>;

// In a 100 x 50 window: the part of 100 x 94 cells around the middle, 47 rows of half blocks;
// every character in the colours of its two cells (blue a human, green a zombie, the
// terminal's own background an empty cell); an arrow to the right shows the part a quarter
// further on, the same cells 25 columns to the left, and the status line says so.
TEST(BigCityScreenTest, ThePartAroundTheViewPointMovesWithTheArrows) {
  PtySession session(PROGRAM_PATH, BIG_CITY, {100, 50, false});
  const VtScreen before = pausedScreen(session, 100, 50);
  ASSERT_NE(before.row(49).find("rows 54-147 of 200, cols 51-150 of 200"), std::string::npos)
      << before.row(49);
  const std::set<Look> halves = {
      // Empty, human, zombie twice: a blank in the cell's colours (an empty cell's blank
      // may come in its bright red or in the terminal's own foreground).
      {" ", 91, 49},      {" ", 39, 49},      {" ", 97, 44}, {" ", 31, 42},
      {"\u2580", 34, 49}, {"\u2584", 34, 49},   // a human over or under an empty cell
      {"\u2580", 32, 49}, {"\u2584", 32, 49},   // a zombie over or under an empty cell
      {"\u2580", 34, 42}, {"\u2580", 32, 44}};  // a human over a zombie, a zombie over a human
  std::set<Look> seen;
  for (int y = 2; y < 49; ++y) {
    for (int x = 0; x < 100; ++x) {
      const VtScreen::Cell& cell = before.at(x, y);
      const Look look{cell.character, cell.foreground, cell.background};
      EXPECT_EQ(halves.count(look), 1u) << x << ", " << y << ": " << cell.character << " "
                                        << cell.foreground << "/" << cell.background;
      seen.insert(look);
    }
  }
  // A crowded city shows most pairings.
  EXPECT_GE(seen.size(), 8u);

  session.send("\x1b[C");
  const VtScreen after = screenWhenStatusSays(session, 100, 50, "cols 76-175 of 200");
  EXPECT_NE(after.row(49).find("rows 54-147 of 200, cols 76-175 of 200"), std::string::npos)
      << after.row(49);
  EXPECT_EQ(after.row(1), before.row(1));  // the same day, paused
  for (int y = 2; y < 49; ++y) {
    for (int x = 0; x < 75; ++x) {
      ASSERT_EQ(after.at(x, y), before.at(x + 25, y)) << x << ", " << y;
    }
  }
  endWithCtrlC(session);
}

// The smallest window that shows the city, 40 x 7 for the default city (BoardLayout::smallest,
// held to it by the layout's own tests): the day, four rows of half blocks, the status line;
// nothing scrolls.
TEST(BigCityScreenTest, TheSmallestWindowShowsAPart) {
  const struct {
    int columns;
    int rows;
  } smallest = {40, 7};
  PtySession session(SLOW_PROGRAM, {smallest.columns, smallest.rows, false});
  const std::size_t mark = startAndDrawDays(session, 3);
  ASSERT_NE(mark, std::string::npos);
  const VtScreen screen = screenOf(session.output(), smallest.columns, smallest.rows, mark);
  EXPECT_EQ(screen.row(1).substr(0, 20), "*************** DAY ");
  const int status = smallest.rows - 1;
  EXPECT_NE(screen.row(status).find("rows 7-14 cols 1-20"), std::string::npos) << screen.text();
  // Twenty cells across, and nothing right of them.
  for (int y = 2; y < status; ++y) {
    for (int x = 20; x < smallest.columns; ++x) EXPECT_EQ(screen.at(x, y).character, " ");
  }
  EXPECT_EQ(scrollsSinceCleared(session.output(), smallest.columns, smallest.rows, mark), 0);
  endWithCtrlC(session);
}

// Without UTF-8, or without colours, a big city's part is a letter a cell (H, Z or a blank),
// 47 rows of cells.
TEST(BigCityScreenTest, NoHalfBlocksGivesLetters) {
  struct Case {
    const char* variable;
    const char* value;
  };
  for (const Case c : {Case{"LANG", "C"}, Case{"NO_COLOR", "1"}}) {
    PtySession session(
        [c] {
          ::unsetenv("LC_ALL");
          ::unsetenv("LC_CTYPE");
          ::setenv(c.variable, c.value, 1);
          std::vector<std::string> command = {PROGRAM_PATH};
          command.insert(command.end(), BIG_CITY.begin(), BIG_CITY.end());
          execCommand(command);
          return 127;
        },
        {100, 50, false});
    const VtScreen screen = pausedScreen(session, 100, 50);
    EXPECT_NE(screen.row(49).find("rows 78-124 of 200, cols 51-150 of 200"), std::string::npos)
        << c.variable << ": " << screen.row(49);
    int letters = 0;
    for (int y = 2; y < 49; ++y) {
      for (int x = 0; x < 100; ++x) {
        const std::string& shown = screen.at(x, y).character;
        EXPECT_TRUE(shown == "H" || shown == "Z" || shown == " ") << c.variable << ": " << shown;
        letters += shown != " " ? 1 : 0;
      }
    }
    EXPECT_GT(letters, 0) << c.variable;
    endWithCtrlC(session);
  }
}

}  // namespace
