// The whole window shown again at the restart question, read off what a terminal shows: after
// a resize, after Ctrl-Z and fg, and after the window was shrunk to two rows and grown back,
// the last board, the census, the question and the answer typed so far are all where they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "job_shell.h"
#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

int execute(const Command& program) {
  execCommand(program);
  return 127;
}

// Waits for the restart question written after `from`, and the answer "ab" after it.
bool questionAndAnswerShown(PtySession& session, std::size_t from) {
  if (!session.waitFor(RESTART, milliseconds(5000), from)) return false;
  return session.waitFor("ab", milliseconds(5000), session.output().find(RESTART, from));
}

// Runs one whole run and types "ab" at the restart question; what the 100 x 50 window shows.
VtScreen atTheRestartQuestion(PtySession& session) {
  EXPECT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  EXPECT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
  session.send("ab");
  EXPECT_TRUE(questionAndAnswerShown(session, 0));
  return screenOf(session.output(), 100, 50);
}

// Every row of `before` within the window of `after`, cut at its width.
void expectSameWindow(const VtScreen& before, const VtScreen& after) {
  ASSERT_LE(after.rows(), before.rows());
  for (int y = 0; y < after.rows(); ++y) {
    for (int x = 0; x < after.columns(); ++x) {
      ASSERT_TRUE(after.at(x, y) == before.at(x, y))
          << "cell " << x << "," << y << " shows '" << after.at(x, y).character << "', was '"
          << before.at(x, y).character << "'; row " << y << ": " << after.row(y);
    }
  }
  EXPECT_EQ(after.cursorX(), before.cursorX());
  EXPECT_EQ(after.cursorY(), before.cursorY());
}

TEST(WindowRestoreTest, ResizeAtTheRestartQuestionShowsTheWholeWindowAgain) {
  PtySession session(FAST_PROGRAM, {});
  const VtScreen before = atTheRestartQuestion(session);
  ASSERT_GE(rowStartingWith(before, "Human Count: "), 0);
  const std::size_t mark = session.output().size();
  session.resize(90, 50);
  ASSERT_TRUE(questionAndAnswerShown(session, mark));
  expectSameWindow(before, screenOf(session.output(), 100, 50, {{mark, 90, 50}}));
  endWithCtrlC(session);
}

TEST(WindowRestoreTest, StopAndFgAtTheRestartQuestionShowsTheWholeWindowAgain) {
  PtySession session([] { return runAsForegroundJob([] { return execute(FAST_PROGRAM); }); },
                     {});
  const VtScreen before = atTheRestartQuestion(session);
  session.send("\x1a");  // Ctrl-Z
  ASSERT_TRUE(session.waitFor("stopped", milliseconds(5000)));
  const std::size_t stopped = session.output().find("stopped");
  session.send("\n");  // the shell's fg
  ASSERT_TRUE(questionAndAnswerShown(session, stopped));
  expectSameWindow(before, screenOf(session.output(), 100, 50));
  endWithCtrlC(session);
}

TEST(WindowRestoreTest, WindowShrunkToTwoRowsAndGrownBackShowsTheWholeCensus) {
  PtySession session(FAST_PROGRAM, {});
  const VtScreen before = atTheRestartQuestion(session);
  const std::size_t shrunk = session.output().size();
  session.resize(100, 2);
  ASSERT_TRUE(questionAndAnswerShown(session, shrunk));
  const std::size_t grown = session.output().size();
  session.resize(100, 50);
  ASSERT_TRUE(questionAndAnswerShown(session, grown));
  const VtScreen after =
      screenOf(session.output(), 100, 50, {{shrunk, 100, 2}, {grown, 100, 50}});
  EXPECT_EQ(censusCount(after, "Human Count"), censusCount(before, "Human Count"));
  EXPECT_EQ(censusCount(after, "Zombie Count"), censusCount(before, "Zombie Count"));
  expectSameWindow(before, after);
  endWithCtrlC(session);
}

}  // namespace
