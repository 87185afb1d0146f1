// The window's edges and ends, read off what a terminal shows: lines as wide as the window or
// wider, the census after a size notice, a window the census scrolled, a resize before the
// next run, the end of input at the restart question, long lines after the program ends, and
// a window larger than any screen.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

const char CENSUS_TITLE[] = "*************** CENSUS for DAY ";

// Starts the fast program in a window of that size and runs one run to the restart question.
void runToTheRestartQuestion(PtySession& session) {
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
}

// 51 columns: the census title fills its row exactly and keeps its last character.
TEST(WindowEdgesTest, LineAsWideAsTheWindowKeepsItsLastCharacter) {
  PtySession session(FAST_PROGRAM, {51, 30, false});
  runToTheRestartQuestion(session);
  const VtScreen screen = screenOf(session.output(), 51, 30);
  const int title = rowStartingWith(screen, CENSUS_TITLE);
  ASSERT_GE(title, 0);
  EXPECT_EQ(screen.row(title), "*************** CENSUS for DAY 1000 ***************");
  EXPECT_EQ(screen.row(title + 1).substr(0, 13), "Human Count: ");
  endWithCtrlC(session);
}

// 26 columns: the size notice is wider than the window; it is cut at the edge, and the last
// column shows the notice's own character there, not the last one of the line.
TEST(WindowEdgesTest, LineWiderThanTheWindowIsCutAtItsEdge) {
  PtySession session(SLOW_PROGRAM, {26, 15, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  const std::size_t mark = waitForFrames(session, 0, 3, milliseconds(5000));
  ASSERT_NE(mark, std::string::npos);
  const VtScreen screen = screenOf(session.output(), 26, 15, mark);
  EXPECT_EQ(screen.row(1), std::string("Window 26 x 15, needs 40 x 7. DAY 3").substr(0, 26));
  EXPECT_EQ(screen.scrolls(), 0);
  endWithCtrlC(session);
}

// After the size notice, the census starts on a line of its own, and so does the question.
TEST(WindowEdgesTest, SizeNoticeAndTheCensusAfterItAreOnLinesOfTheirOwn) {
  // One column too narrow for a part of the city.
  PtySession session(FAST_PROGRAM, {39, 15, false});
  runToTheRestartQuestion(session);
  const VtScreen screen = screenOf(session.output(), 39, 15);
  const int title = rowStartingWith(screen, CENSUS_TITLE);
  ASSERT_GE(title, 1);
  EXPECT_EQ(screen.row(title - 1).substr(0, 7), "Window ");
  EXPECT_EQ(screen.row(title - 1).find("CENSUS"), std::string::npos);
  EXPECT_GE(censusCount(screen, "Zombie Count"), 0);
  endWithCtrlC(session);
}

// A window that shows only the size notice: nothing clears what the last run left below it,
// so the second restart question is written over the first one and its answer. It stands
// alone, the cursor right after it, whether it fits its row, wraps, or scrolled the window.
TEST(WindowEdgesTest, SecondRestartQuestionAfterASizeNoticeShowsNoEarlierAnswer) {
  for (const auto& [columns, rows] : {std::pair<int, int>{60, 6}, {30, 10}, {60, 5}, {80, 1}}) {
    PtySession session(PROGRAM_PATH, {"--delay", "1", "--days", "3", "--seed", "1"},
                       {columns, rows, false});
    runToTheRestartQuestion(session);
    const std::size_t mark = session.output().size();
    session.send("y\r");
    // The three days of the second run, then the census and the question with the cursor
    // shown again.
    const std::size_t lastDay = waitForFrames(session, mark, 3, milliseconds(5000));
    ASSERT_NE(lastDay, std::string::npos) << columns << " x " << rows;
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
    while (!screenOf(session.output(), columns, rows).cursorVisible() &&
           std::chrono::steady_clock::now() < deadline) {
      session.waitFor(RESTART, milliseconds(50), session.output().size());
    }
    session.waitFor(RESTART, milliseconds(200), session.output().size());
    const VtScreen screen = screenOf(session.output(), columns, rows);
    ASSERT_TRUE(screen.cursorVisible()) << columns << " x " << rows;
    const int y = screen.cursorY();
    std::string beforeCursor = screen.row(y);
    beforeCursor.resize(static_cast<std::size_t>(screen.cursorX()), ' ');
    const std::string question = RESTART;
    ASSERT_LE(beforeCursor.size(), question.size()) << screen.text();
    EXPECT_EQ(question.substr(question.size() - beforeCursor.size()), beforeCursor)
        << columns << " x " << rows << "\n" << screen.text();
    // Nothing after the question, on its row or below.
    EXPECT_EQ(screen.row(y), beforeCursor.substr(0, screen.row(y).size()))
        << columns << " x " << rows << "\n" << screen.text();
    for (int below = y + 1; below < rows; ++below) {
      EXPECT_TRUE(screen.isBlankRow(below)) << columns << " x " << rows << "\n" << screen.text();
    }
    endWithCtrlC(session);
  }
}

// 80 x 24: the census and the question scroll the window; the next run clears it once, on its
// first day, and draws the other days in place.
TEST(WindowEdgesTest, OnlyTheNextRunsFirstDayClearsAScrolledWindow) {
  PtySession session(FAST_PROGRAM, {80, 24, false});
  runToTheRestartQuestion(session);
  const std::size_t mark = session.output().size();
  session.send("y\r");
  const std::size_t tenDays = waitForFrames(session, mark, 10, milliseconds(5000));
  ASSERT_NE(tenDays, std::string::npos);
  EXPECT_EQ(occurrences(session.output().substr(mark, tenDays - mark), CLEARING), 1);
  endWithCtrlC(session);
}

// A resize at the restart question to a window too short for the board and the census (so
// the census and the question are shown again from row 0), then y: the new run's first day
// leaves nothing of them on row 0.
TEST(WindowEdgesTest, ResizeAtTheRestartQuestionThenYesLeavesNoCensusOnRowZero) {
  PtySession session(FAST_PROGRAM, {100, 50, false});
  runToTheRestartQuestion(session);
  const std::size_t resized = session.output().size();
  session.resize(100, 30);
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(5000), resized));
  session.send("y\r");
  const std::size_t dayOne = waitForFrames(session, resized, 1, milliseconds(5000));
  ASSERT_NE(dayOne, std::string::npos);
  const VtScreen screen =
      screenOf(session.output().substr(0, dayOne), 100, 50, {{resized, 100, 30}});
  EXPECT_TRUE(screen.isBlankRow(0)) << screen.row(0);
  EXPECT_EQ(screen.row(1), "*************** DAY 1 ***************");
  endWithCtrlC(session);
}

// The input ends at the restart question: the program ends the question's line first.
TEST(WindowEdgesTest, EndOfInputAtTheRestartQuestionEndsTheLine) {
  PtySession session(FAST_PROGRAM, {100, 50, /*stdinFromPipe=*/true});
  session.send("y\n");
  session.closeInput();
  const int status = session.waitForExit(milliseconds(60000));
  ASSERT_TRUE(WIFEXITED(status));
  const VtScreen screen = screenOf(session.output(), 100, 50);
  EXPECT_EQ(screen.cursorX(), 0);
  ASSERT_GE(screen.cursorY(), 1);
  // The row as a terminal shows it, without the blank after the question.
  EXPECT_EQ(screen.row(screen.cursorY() - 1) + " ", RESTART);
}

// Ctrl-C during a run, when lines do not wrap: after the program, a long line wraps again.
TEST(WindowEdgesTest, AfterTheProgramEndsLongLinesWrapAgain) {
  PtySession session(SLOW_PROGRAM, {100, 50, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_NE(waitForFrames(session, 0, 3, milliseconds(5000)), std::string::npos);
  session.send("\x03");
  ASSERT_NE(session.waitForExit(milliseconds(5000)), -1);
  VtScreen screen = screenOf(session.output(), 100, 50);
  const int row = screen.cursorY();
  ASSERT_LT(row, 48);
  screen.feed("\r" + std::string(100, 'a') + "bc");
  EXPECT_EQ(screen.row(row), std::string(100, 'a'));
  EXPECT_EQ(screen.row(row + 1).substr(0, 2), "bc");
}

// A window of 30000 x 30000 cells costs what is drawn in it, not what it could hold: the
// program runs a day, ends the run and leaves under a limit of 256 MB of address space, where
// a cell kept for every cell of the window (8 bytes each) would need 7 GB.
TEST(WindowEdgesTest, AHugeWindowCostsWhatIsDrawn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
#endif
#endif
  PtySession session(
      [] {
        const rlim_t limit = rlim_t{256} << 20;
        const struct rlimit addressSpace = {limit, limit};
        ::setrlimit(RLIMIT_AS, &addressSpace);
        execCommand(SLOW_PROGRAM);
        return 127;
      },
      {30000, 30000, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_NE(waitForFrames(session, 0, 3, milliseconds(5000)), std::string::npos)
      << session.output().substr(session.output().size() > 300 ? session.output().size() - 300 : 0);
  const std::size_t mark = session.output().size();
  session.send("q");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(5000), mark));
  EXPECT_NE(session.output().find("You ended the run on day ", mark), std::string::npos);
  session.send("n\r");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
