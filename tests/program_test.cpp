// The whole program as a user meets it, over a pseudo-terminal, read off the screen a terminal
// shows: the questions, the board drawn in place, the census, another run, the way out, and
// the pace of the days.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

const char DAY_ONE[] = "*************** DAY 1 ***************";

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A ruled line of the 20 x 20 board.
std::string rule(const std::string& left, const std::string& cross, const std::string& right) {
  std::string line = left;
  for (int i = 0; i < 19; ++i) line += "─" + cross;
  return line + "─" + right;
}

// What the user's window held before the program started.
VtScreen windowWithShellLines(int columns, int rows) {
  VtScreen screen(columns, rows);
  for (int y = 0; y < rows; ++y) {
    screen.feed(std::string("$ an earlier command and its output") + (y + 1 < rows ? "\r\n" : ""));
  }
  screen.feed("\x1b[H");
  return screen;
}

TEST(ProgramTest, YesClearsTheWindowAndDrawsDayOneFromRowOne) {
  PtySession session(FAST_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  const std::size_t answered = session.output().size();
  session.send("Y\r");
  const std::size_t dayOne = waitForFrames(session, answered, 1, milliseconds(5000));
  ASSERT_NE(dayOne, std::string::npos);

  VtScreen screen = windowWithShellLines(100, 50);
  screen.feed(session.output().substr(0, dayOne));
  EXPECT_EQ(screen.row(0), "");
  EXPECT_EQ(screen.row(1), DAY_ONE);
  // The board, and the chart one blank column to its right.
  for (const auto& [y, line] : {std::pair<int, std::string>{2, rule("┌", "┬", "┐")},
                                {22, rule("├", "┼", "┤")},
                                {42, rule("└", "┴", "┘")}}) {
    EXPECT_EQ(screen.row(y).substr(0, line.size()), line) << "row " << y;
    EXPECT_EQ(screen.at(41, y).character, " ") << "row " << y;
  }
  // The status line, then nothing.
  int statusHumans = -1;
  int statusZombies = -1;
  EXPECT_TRUE(statusCounts(screen, 43, statusHumans, statusZombies)) << screen.row(43);
  for (int y = 44; y < 50; ++y) EXPECT_EQ(screen.row(y), "") << "row " << y;
  EXPECT_EQ(screen.scrolls(), 0);
  // The user's scroll-back is left alone.
  EXPECT_FALSE(screen.scrollBackErased());

  // Every cell a glyph in its colours; an empty cell on the terminal's own background, which
  // reads right on a light colour scheme too. Day 1 converts, starves and breeds nobody, and
  // each zombie eats at most one human.
  const Glyphs glyphs = ruledBoardGlyphs(screen, 2, 20);
  EXPECT_EQ(glyphs.others, 0);
  EXPECT_EQ(glyphs.zombies, 5);
  EXPECT_GE(glyphs.humans, 95);
  EXPECT_LE(glyphs.humans, 100);
  EXPECT_EQ(glyphs.humans + glyphs.zombies + glyphs.blanks, 400);
  EXPECT_EQ(statusHumans, glyphs.humans);
  EXPECT_EQ(statusZombies, glyphs.zombies);
  EXPECT_FALSE(screen.cursorVisible());
}

TEST(ProgramTest, DecliningOrInvalidAnswersAskAgain) {
  PtySession session(FAST_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("n\r");
  ASSERT_TRUE(session.waitFor(std::string("n\r\n") + START, milliseconds(5000)));
  // A rejected answer: the input-failure line, the question again on the next line.
  session.send("\r");
  ASSERT_TRUE(session.waitFor(std::string("\r\n") + FAILURE, milliseconds(5000)));
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000), session.output().rfind(FAILURE)));
  std::size_t mark = session.output().size();
  session.send("yes\r");
  ASSERT_TRUE(session.waitFor(std::string("yes\r\n") + FAILURE, milliseconds(5000), mark));
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000), session.output().rfind(FAILURE)));
  // Keys that come together are shown together: the screen tells what was typed.
  mark = session.output().size();
  session.send("y\bN\r");
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000), mark));
  const VtScreen screen = screenOf(session.output(), 100, 50);
  EXPECT_EQ(screen.row(screen.cursorY() - 1), std::string(START) + "N");
  EXPECT_EQ(screen.row(screen.cursorY()) + " ", START);
  EXPECT_EQ(session.output().find(FRAME_BEGINS), std::string::npos);
}

TEST(ProgramTest, RunEndsWithTheCensusOfTheLastBoardAndCanBeRunAgainOrLeft) {
  PtySession session(FAST_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));

  const std::string& out = session.output();
  const VtScreen lastBoard = screenOf(out, 100, 50, out.rfind(FRAME_ENDS));
  const VtScreen atQuestion = screenOf(out, 100, 50);
  // With the fast program's seed the run lasts to the day limit; the last board stays
  // on screen above the census, which counts exactly the glyphs it shows.
  EXPECT_EQ(atQuestion.row(1), "*************** DAY 1000 ***************");
  EXPECT_EQ(atQuestion.row(43), "*************** CENSUS for DAY 1000 ***************");
  EXPECT_EQ(atQuestion.row(46) + " ", RESTART);
  const Glyphs glyphs = ruledBoardGlyphs(lastBoard, 2, 20);
  EXPECT_EQ(glyphs.others, 0);
  EXPECT_GT(glyphs.humans, 0);
  EXPECT_GT(glyphs.zombies, 0);
  EXPECT_EQ(censusCount(atQuestion, "Human Count"), glyphs.humans);
  EXPECT_EQ(censusCount(atQuestion, "Zombie Count"), glyphs.zombies);
  EXPECT_TRUE(atQuestion.cursorVisible());

  const std::size_t mark = session.output().size();
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000), mark));
  session.send("n\r");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(session.terminalIsCooked());
}

TEST(ProgramTest, SecondRunStartsFromAFullPopulationOnDayOne) {
  PtySession session(FAST_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
  const std::size_t mark = session.output().size();
  session.send("y\r");
  const std::size_t dayOne = waitForFrames(session, mark, 1, milliseconds(5000));
  ASSERT_NE(dayOne, std::string::npos);
  // The day-1 board of the new run, counted from its glyph cells: nobody converts, starves or
  // is born on day 1, and at most one human per zombie is eaten.
  const VtScreen screen = screenOf(session.output(), 100, 50, dayOne);
  EXPECT_EQ(screen.row(1), DAY_ONE);
  const Glyphs glyphs = ruledBoardGlyphs(screen, 2, 20);
  EXPECT_EQ(glyphs.others, 0);
  EXPECT_EQ(glyphs.zombies, 5);
  EXPECT_GE(glyphs.humans, 95);
  EXPECT_LE(glyphs.humans, 100);
}

TEST(ProgramTest, EndOfInputAtEitherQuestionExitsCleanly) {
  {
    PtySession session(FAST_PROGRAM, {100, 50, /*stdinFromPipe=*/true});
    session.closeInput();
    const int status = session.waitForExit(milliseconds(5000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(count(session.output(), START), 1);
  }
  {
    PtySession session(FAST_PROGRAM, {100, 50, /*stdinFromPipe=*/true});
    session.send("y\n");
    session.closeInput();
    const int status = session.waitForExit(milliseconds(60000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(count(session.output(), RESTART), 1);
    const VtScreen screen = screenOf(session.output(), 100, 50);
    EXPECT_GE(censusCount(screen, "Zombie Count"), 0);
    // The cursor, hidden during the run, is left shown.
    EXPECT_TRUE(screen.cursorVisible());
    EXPECT_NE(session.output().find("\x1b[?25l"), std::string::npos);
  }
}

// CPU time (user and system) the process has used, in clock ticks.
long cpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  // The command's name may hold blanks: the fields counted here follow its closing bracket.
  std::getline(stat, field, ')');
  std::vector<std::string> fields;
  while (stat >> field) fields.push_back(field);
  // After the name: state, ppid, pgrp, session, tty, tpgid, flags, minflt, cminflt, majflt,
  // cmajflt, utime, stime.
  return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : -1;
}

// The real build's pause: the days keep their distance, and the waiting costs no processor.
TEST(ProgramTest, DaysComeAtThePaceWithTheProcessorIdleBetween) {
  std::vector<std::chrono::steady_clock::time_point> frameEnds;
  PtySession session(PROGRAM_PATH, {});
  session.onOutput([&](const std::string& chunk, std::chrono::steady_clock::time_point at) {
    for (std::size_t i = chunk.find(FRAME_ENDS); i != std::string::npos;
         i = chunk.find(FRAME_ENDS, i + 1)) {
      frameEnds.push_back(at);
    }
  });
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_NE(waitForFrames(session, 0, 3, milliseconds(5000)), std::string::npos);
  const long ticksBefore = cpuTicks(session.pid());
  const auto wallBefore = std::chrono::steady_clock::now();
  ASSERT_NE(waitForFrames(session, 0, 23, milliseconds(10000)), std::string::npos);
  const long ticks = cpuTicks(session.pid()) - ticksBefore;
  const double wallTicks = std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                         wallBefore).count() *
                           static_cast<double>(::sysconf(_SC_CLK_TCK));
  ASSERT_GE(ticksBefore, 0);
  // A pause that polled the clock would hold the processor the whole time.
  EXPECT_LT(static_cast<double>(ticks), 0.3 * wallTicks) << ticks << " of " << wallTicks;
  // Twenty gaps: the first frame read 200 ms late still leaves 80 ms a gap; a slow machine
  // only lengthens them.
  ASSERT_GE(frameEnds.size(), 23u);
  const double averageGapMs =
      std::chrono::duration<double, std::milli>(frameEnds[22] - frameEnds[2]).count() / 20;
  EXPECT_GE(averageGapMs, 80.0);
  session.send("\x03");
  session.waitForExit(milliseconds(5000));
}

// Answers from a pipe, the board on a terminal: the pause is a sleep there too, not a wait on
// the clock. Thirty days of the real pace take 2.7 s at least.
TEST(ProgramTest, WithTheAnswersPipedThePauseLeavesTheProcessorIdle) {
  PtySession session(PROGRAM_PATH, {"--delay", "90", "--days", "30", "--seed", "1"},
                     {100, 50, /*stdinFromPipe=*/true});
  const auto start = std::chrono::steady_clock::now();
  session.send("y\n");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(30000)));
  const long ticks = cpuTicks(session.pid());
  const double wallTicks =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() *
      static_cast<double>(::sysconf(_SC_CLK_TCK));
  // The seed's run lasts all its days: the run's length is known.
  EXPECT_EQ(screenOf(session.output(), 100, 50).row(43),
            "*************** CENSUS for DAY 30 ***************");
  ASSERT_GE(ticks, 0);
  EXPECT_GE(wallTicks, 2.7 * static_cast<double>(::sysconf(_SC_CLK_TCK)));
  EXPECT_LT(static_cast<double>(ticks), 0.3 * wallTicks) << ticks << " of " << wallTicks;
  session.closeInput();
  EXPECT_EQ(WEXITSTATUS(session.waitForExit(milliseconds(5000))), 0);
}

}  // namespace
