// The console layer over a real pseudo-terminal: it takes the terminal into raw mode and gives
// it back, with the cursor shown, on a normal exit and on every signal that ends the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>

#include "ending_signal.h"
#include "job_shell.h"
#include "platform/console.h"
#include "pty_session.h"

namespace {

using std::chrono::milliseconds;

// DEC private mode 25 is the cursor's visibility: l hides it, h shows it.
const char HIDE_CURSOR[] = "\x1b[?25l";
const char SHOW_CURSOR[] = "\x1b[?25h";

// In the child: take the terminal, hide the cursor, say so, and wait for a key.
int holdTerminalUntilAKey() {
  console::Terminal terminal;
  console::beginAnimation();
  // Printed last, so a parent that has read it knows that the steps above are done; the line end
  // flushes it, as stdout on a terminal is line buffered.
  std::printf("ready\n");
  return console::readKey().is('q') ? 0 : 3;
}

TEST(TerminalTest, RawWhileHeldAndRestoredOnNormalExit) {
  PtySession session(holdTerminalUntilAKey, {});
  ASSERT_TRUE(session.waitFor("ready", milliseconds(5000)));
  // Read before the key is sent, as the child gives the terminal back when it exits.
  const struct termios held = session.terminalSettings();
  EXPECT_FALSE(held.c_lflag & ICANON);
  EXPECT_FALSE(held.c_lflag & ECHO);
  EXPECT_TRUE(held.c_lflag & ISIG);  // Ctrl-C still interrupts

  session.send("q");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(session.terminalIsCooked());
  // The search for the show sequence starts at the first hide, so one written earlier does not
  // count. Without any hide it starts at npos and finds nothing, which fails too.
  EXPECT_NE(session.output().find(SHOW_CURSOR, session.output().find(HIDE_CURSOR)),
            std::string::npos);
}

class TerminalSignalTest : public ::testing::TestWithParam<EndingSignal> {};

TEST_P(TerminalSignalTest, RestoresTheTerminalAndDiesOfTheSignal) {
  PtySession session(holdTerminalUntilAKey, {});
  ASSERT_TRUE(session.waitFor("ready", milliseconds(5000)));
  // Without this check a terminal that never left cooked mode would pass as restored.
  ASSERT_FALSE(session.terminalIsCooked());
  deliverAndExpectRestored(session, GetParam());
}

// The first two are the control characters that the terminal itself turns into the signal, which
// works only while ISIG is on; the last two signals have no key.
INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignalTest,
                         ::testing::Values(EndingSignal{"CtrlC", SIGINT, "\x03"},
                                           EndingSignal{"CtrlBackslash", SIGQUIT, "\x1c"},
                                           EndingSignal{"Terminate", SIGTERM, nullptr},
                                           EndingSignal{"HangUp", SIGHUP, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalTest, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  PtySession session([] { return runAsForegroundJob(holdTerminalUntilAKey); }, {});
  ASSERT_TRUE(session.waitFor("ready", milliseconds(5000)));
  ASSERT_TRUE(session.waitUntilCooked(false, milliseconds(2000)));

  session.send("\x1a");  // Ctrl-Z
  // The stop is asynchronous, so the terminal is looked at only after it has been reported.
  ASSERT_TRUE(session.waitFor("stopped", milliseconds(5000)));
  EXPECT_TRUE(session.terminalIsCooked());
  const std::size_t stopped = session.output().find("stopped");
  // Searches backwards from the report: the cursor must be shown before the stop, not at some
  // later time.
  EXPECT_NE(session.output().rfind(SHOW_CURSOR, stopped), std::string::npos);

  session.send("\n");  // the shell's fg
  ASSERT_TRUE(session.waitUntilCooked(false, milliseconds(2000)));
  // Starts at the stop, as the hide sequence from before it would otherwise match at once.
  ASSERT_TRUE(session.waitFor(HIDE_CURSOR, milliseconds(5000), stopped));

  session.send("q");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(session.terminalIsCooked());
}

}  // namespace
