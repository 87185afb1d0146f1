// The screen in everyday terminal use, read off what a terminal shows: another run over an
// older, longer screen, a resize, a resume, windows smaller than the board, keys typed ahead.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>

#include <csignal>

#include "job_shell.h"
#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

const char HEADER_PREFIX[] = "*************** DAY ";

int execute(const Command& program) {
  execCommand(program);
  return 127;
}

// The rows a full-size run draws, each exactly as the program writes it.
void expectFullSizeDay(const VtScreen& screen, const std::string& header) {
  EXPECT_EQ(screen.row(1), header);
  EXPECT_EQ(screen.row(2).substr(0, 6), "┌─");
  for (int y = 2; y <= 42; ++y) {
    // 41 box characters (three bytes each) or cells, nothing after them.
    const std::string row = screen.row(y);
    EXPECT_EQ(screen.at(41, y).character, " ") << "row " << y << ": " << row;
  }
  EXPECT_EQ(ruledBoardGlyphs(screen, 2, 20).others, 0);
}

// Under a full-size day: the status line, and nothing below it.
void expectStatusLineThenNothing(const VtScreen& screen) {
  EXPECT_EQ(screen.row(43).substr(0, 7), "Humans ");
  for (int y = 44; y < 50; ++y) EXPECT_TRUE(screen.isBlankRow(y)) << "row " << y;
}

// A second run over a screen whose lines were all longer: every line written anew shows
// nothing of the older text after it.
TEST(ScreenTest, LinesWrittenAnewShowNothingOlderAfterThem) {
  PtySession session(FAST_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
  VtScreen screen(100, 50);
  screen.feed(session.output());
  const std::size_t firstRunEnd = session.output().size();
  const std::string older(99, '#');
  for (int y = 1; y <= 46; ++y) screen.leaveText(y, older);

  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000), firstRunEnd));
  screen.feed(session.output().substr(firstRunEnd));
  const std::string census = "*************** CENSUS for DAY 1000 ***************";
  EXPECT_EQ(screen.row(1), "*************** DAY 1000 ***************");
  expectFullSizeDay(screen, screen.row(1));
  EXPECT_EQ(screen.row(43), census);
  EXPECT_EQ(censusLine(screen, 44),
            "Human Count: " + std::to_string(censusCount(screen, "Human Count")));
  EXPECT_EQ(outcomeBeside(screen), "The day limit was reached: day 1000");
  EXPECT_EQ(screen.row(45),
            "Zombie Count: " + std::to_string(censusCount(screen, "Zombie Count")));
  // The question, with neither the old answer nor older text after it.
  EXPECT_EQ(screen.row(46) + " ", RESTART);
  session.send("n\r");
  EXPECT_EQ(WEXITSTATUS(session.waitForExit(milliseconds(5000))), 0);
}

// After the window shrinks and grows back, the next day repaints the whole window: cleared,
// row 0 blank, the day in the form that fits, nothing else.
TEST(ScreenTest, ResizeRepaintsTheWholeWindowInTheFormThatFits) {
  PtySession session(SLOW_PROGRAM, {});
  VtScreen screen(100, 50);
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  std::size_t seen = waitForFrames(session, 0, 3, milliseconds(5000));
  ASSERT_NE(seen, std::string::npos);
  screen.feed(session.output().substr(0, seen));

  session.resize(60, 30);
  screen.resize(60, 30);
  std::size_t next = waitForRepaint(session, seen, milliseconds(5000));
  ASSERT_NE(next, std::string::npos);
  screen.feed(session.output().substr(seen, next - seen));
  seen = next;
  EXPECT_TRUE(screen.isBlankRow(0));
  EXPECT_EQ(screen.row(1).substr(0, 20), HEADER_PREFIX);
  const Glyphs compact = compactBoardGlyphs(screen, 2, 20);
  EXPECT_EQ(compact.others, 0);
  EXPECT_EQ(compact.humans + compact.zombies + compact.blanks, 400);
  // No room for the chart beside it; the status line under it, then nothing.
  for (int y = 2; y < 22; ++y) EXPECT_LE(screen.row(y).size(), 40u) << "row " << y;
  EXPECT_EQ(screen.row(22).substr(0, 7), "Humans ");
  for (int y = 23; y < 30; ++y) EXPECT_TRUE(screen.isBlankRow(y)) << "row " << y;

  session.resize(100, 50);
  screen.resize(100, 50);
  next = waitForRepaint(session, seen, milliseconds(5000));
  ASSERT_NE(next, std::string::npos);
  screen.feed(session.output().substr(seen, next - seen));
  EXPECT_TRUE(screen.isBlankRow(0));
  expectFullSizeDay(screen, screen.row(1));
  EXPECT_EQ(screen.row(1).substr(0, 20), HEADER_PREFIX);
  expectStatusLineThenNothing(screen);
  EXPECT_EQ(screen.scrolls(), 0);
  endWithCtrlC(session);
}

TEST(ScreenTest, ResizeAtAQuestionShowsItAgainWithWhatWasTyped) {
  PtySession session(SLOW_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("ab");
  ASSERT_TRUE(session.waitFor(std::string(START) + "ab", milliseconds(5000)));
  const std::size_t mark = session.output().size();
  session.resize(70, 20);
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000), mark));
  ASSERT_TRUE(session.waitFor("ab", milliseconds(5000), mark));
  VtScreen screen(100, 50);
  screen.feed(session.output().substr(0, mark));
  screen.resize(70, 20);
  screen.feed(session.output().substr(mark));
  EXPECT_EQ(screen.row(0), std::string(START) + "ab");
  for (int y = 1; y < 20; ++y) EXPECT_TRUE(screen.isBlankRow(y)) << "row " << y;
  // The answer goes on from there.
  session.send("\b\by\r");
  ASSERT_NE(waitForFrames(session, mark, 1, milliseconds(5000)), std::string::npos);
  endWithCtrlC(session);
}

class ResumeTest : public ::testing::TestWithParam<Moment> {};

// Ctrl-Z, the shell's lines, fg: the next day (or the question) is shown on a clean window.
TEST_P(ResumeTest, ResumeRepaintsOverTheShellsLines) {
  PtySession session([] { return runAsForegroundJob([] { return execute(SLOW_PROGRAM); }); },
                     {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  if (GetParam() == Moment::DuringARun) {
    session.send("y\r");
    ASSERT_NE(waitForFrames(session, 0, 3, milliseconds(5000)), std::string::npos);
  } else {
    session.send("ab");
    ASSERT_TRUE(session.waitFor(std::string(START) + "ab", milliseconds(5000)));
  }
  session.send("\x1a");  // Ctrl-Z
  ASSERT_TRUE(session.waitFor("stopped", milliseconds(5000)));
  const std::size_t stopped = session.output().find("stopped");
  EXPECT_TRUE(session.terminalIsCooked());
  session.send("\n");  // the shell's fg
  ASSERT_TRUE(session.waitUntilCooked(false, milliseconds(2000)));

  if (GetParam() == Moment::DuringARun) {
    const std::size_t repainted = waitForRepaint(session, stopped, milliseconds(5000));
    ASSERT_NE(repainted, std::string::npos);
    const VtScreen screen = screenOf(session.output(), 100, 50, repainted);
    EXPECT_TRUE(screen.isBlankRow(0));
    expectFullSizeDay(screen, screen.row(1));
    expectStatusLineThenNothing(screen);
    EXPECT_FALSE(screen.cursorVisible());
  } else {
    ASSERT_TRUE(session.waitFor(std::string(START) + "ab", milliseconds(5000), stopped));
    const VtScreen screen = screenOf(session.output(), 100, 50);
    EXPECT_EQ(screen.row(0), std::string(START) + "ab");
    for (int y = 1; y < 50; ++y) EXPECT_TRUE(screen.isBlankRow(y)) << "row " << y;
    EXPECT_TRUE(screen.cursorVisible());
  }
  session.send("\x03");
  const int status = session.waitForExit(milliseconds(5000));
  EXPECT_TRUE(session.terminalIsCooked()) << status;
}

INSTANTIATE_TEST_SUITE_P(Moments, ResumeTest,
                         ::testing::Values(Moment::AtTheQuestion, Moment::DuringARun),
                         [](const auto& info) { return nameOf(info.param); });

// Continued while the shell keeps the terminal (bg, kill -CONT): the program must not draw over
// the shell; it stops again until fg, then repaints.
TEST(ScreenTest, ResumedInTheBackgroundWaitsStoppedForFg) {
  PtySession session(
      [] { return runAsForegroundJob([] { return execute(SLOW_PROGRAM); }, 2); }, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_NE(waitForFrames(session, 0, 3, milliseconds(5000)), std::string::npos);
  session.send("\x1a");  // Ctrl-Z
  // Continued twice in the background, stopped again each time.
  const std::string again = "stopped again by " + std::to_string(SIGTTOU);
  ASSERT_TRUE(session.waitFor(again, milliseconds(5000)));
  ASSERT_TRUE(session.waitFor(again, milliseconds(5000),
                              session.output().find(again) + again.size()));
  const std::size_t stopped = session.output().find("stopped\r\n");
  const std::size_t lastStop = session.output().rfind(again);
  EXPECT_EQ(session.output().find(FRAME_BEGINS, stopped), std::string::npos)
      << "drew while in the background";
  session.send("\n");  // the shell's fg
  ASSERT_TRUE(session.waitUntilCooked(false, milliseconds(2000)));
  const std::size_t repainted = waitForRepaint(session, lastStop, milliseconds(5000));
  ASSERT_NE(repainted, std::string::npos);
  const VtScreen screen = screenOf(session.output(), 100, 50, repainted);
  EXPECT_TRUE(screen.isBlankRow(0));
  expectFullSizeDay(screen, screen.row(1));
  expectStatusLineThenNothing(screen);
  endWithCtrlC(session);
}

// 80 x 24, the default window: the day never scrolls it, and every organism is on screen.
TEST(ScreenTest, DefaultSizedWindowShowsEveryCellCompactlyWithoutScrolling) {
  PtySession session(FAST_PROGRAM, {80, 24, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
  const std::string& out = session.output();
  const VtScreen lastDay = screenOf(out, 80, 24, out.rfind(FRAME_ENDS));
  EXPECT_EQ(lastDay.scrolls(), 0);
  EXPECT_TRUE(lastDay.isBlankRow(0));
  EXPECT_EQ(lastDay.row(1), "*************** DAY 1000 ***************");
  const Glyphs glyphs = compactBoardGlyphs(lastDay, 2, 20);
  EXPECT_EQ(glyphs.others, 0);
  EXPECT_EQ(glyphs.humans + glyphs.zombies + glyphs.blanks, 400);
  const VtScreen atQuestion = screenOf(out, 80, 24);
  EXPECT_EQ(censusCount(atQuestion, "Human Count"), glyphs.humans);
  EXPECT_EQ(censusCount(atQuestion, "Zombie Count"), glyphs.zombies);

  // The census and the question pushed the board up; the next run starts on a clean window.
  const std::size_t mark = out.size();
  session.send("y\r");
  const std::size_t dayOne = waitForFrames(session, mark, 1, milliseconds(5000));
  ASSERT_NE(dayOne, std::string::npos);
  const VtScreen nextRun = screenOf(session.output(), 80, 24, dayOne);
  EXPECT_TRUE(nextRun.isBlankRow(0));
  EXPECT_EQ(nextRun.row(1), "*************** DAY 1 ***************");
  EXPECT_EQ(nextRun.row(22).substr(0, 7), "Humans ");
  EXPECT_TRUE(nextRun.isBlankRow(23));
  endWithCtrlC(session);
}

struct TinyWindowCase {
  const char* name;
  int columns;
  int rows;
  int noticeRow;
  const char* notice;
};

// Names the case in test listings.
void PrintTo(const TinyWindowCase& c, std::ostream* os) { *os << c.name; }

class TinyWindowTest : public ::testing::TestWithParam<TinyWindowCase> {};

// Too small even for a part of the city: one line says so, and the days go on. A window of one
// row shows it on the row it has.
TEST_P(TinyWindowTest, GetsALineOnTheSizeNeeded) {
  const TinyWindowCase& c = GetParam();
  PtySession session(FAST_PROGRAM, {c.columns, c.rows, false});
  const std::size_t mark = startAndDrawDays(session, 3);
  ASSERT_NE(mark, std::string::npos);
  const VtScreen screen = screenOf(session.output(), c.columns, c.rows, mark);
  EXPECT_EQ(screen.row(c.noticeRow), c.notice);
  for (int y = 0; y < c.rows; ++y) {
    if (y != c.noticeRow) {
      EXPECT_TRUE(screen.isBlankRow(y)) << "row " << y;
    }
  }
  // The days scroll nothing.
  EXPECT_EQ(scrollsSinceCleared(session.output(), c.columns, c.rows, mark), 0);
  endWithCtrlC(session);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TinyWindowTest,
    ::testing::Values(TinyWindowCase{"SixRows", 45, 6, 1, "Window 45 x 6, needs 40 x 7. DAY 3"},
                      TinyWindowCase{"OneRow", 80, 1, 0, "Window 80 x 1, needs 40 x 7. DAY 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// "y" and Enter typed while the program is still starting are not an answer to the start
// question: the run begins only on a key pressed once the question is shown.
TEST(ScreenTest, KeysTypedBeforeTheStartQuestionDoNotAnswerIt) {
  PtySession session(
      [] {
        // The keys below reach the terminal while the program has not yet begun.
        ::usleep(300000);
        ::execl(PROGRAM_PATH, PROGRAM_PATH, static_cast<char*>(nullptr));
        return 127;
      },
      {});
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  const std::size_t asked = session.output().find(START);
  EXPECT_FALSE(session.waitFor(FRAME_BEGINS, milliseconds(1000), asked))
      << "the keys typed ahead started the run";
  session.send("y\r");
  EXPECT_NE(waitForFrames(session, asked, 1, milliseconds(5000)), std::string::npos);
  endWithCtrlC(session);
}

// "n" and Enter typed during a run are not an answer to the question that follows it.
TEST(ScreenTest, KeysTypedDuringARunDoNotAnswerTheNextQuestion) {
  // Days 4 ms apart: the run goes on for some seconds after the keys are typed.
  PtySession session(TYPE_AHEAD_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_NE(waitForFrames(session, 0, 3, milliseconds(5000)), std::string::npos);
  session.send("n\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
  EXPECT_EQ(session.waitForExit(milliseconds(500)), -1) << "the typed-ahead n ended the program";
  session.send("n\r");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
