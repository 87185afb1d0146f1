// The console layer over a real pseudo-terminal: it takes the terminal into raw mode and gives
// it back, with the cursor shown, on a normal exit and on every signal that ends the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <ostream>
#include <string>

#include "platform/console.h"
#include "job_shell.h"
#include "pty_session.h"

namespace {

using std::chrono::milliseconds;

const char HIDE_CURSOR[] = "\x1b[?25l";
const char SHOW_CURSOR[] = "\x1b[?25h";

// In the child: take the terminal, hide the cursor, say so, and wait for a key.
int holdTerminalUntilAKey() {
  console::Terminal terminal;
  console::hideCursor();
  std::printf("ready\n");
  const int key = console::readKey();
  return key == 'q' ? 0 : 3;
}


TEST(TerminalTest, RawWhileHeldAndRestoredOnNormalExit) {
  PtySession session(holdTerminalUntilAKey, {});
  ASSERT_TRUE(session.waitFor("ready", milliseconds(5000)));
  const struct termios held = session.terminalSettings();
  EXPECT_FALSE(held.c_lflag & ICANON);
  EXPECT_FALSE(held.c_lflag & ECHO);
  EXPECT_TRUE(held.c_lflag & ISIG);  // Ctrl-C still interrupts

  session.send("q");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(session.terminalIsCooked());
  EXPECT_NE(session.output().find(SHOW_CURSOR, session.output().find(HIDE_CURSOR)),
            std::string::npos);
}

struct SignalCase {
  const char* name;
  int signalNumber;
  const char* typed;  // the key that raises it on a terminal, or nullptr to send it
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class TerminalSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalSignalTest, RestoresTheTerminalAndDiesOfTheSignal) {
  const SignalCase& c = GetParam();
  PtySession session(holdTerminalUntilAKey, {});
  ASSERT_TRUE(session.waitFor("ready", milliseconds(5000)));
  ASSERT_FALSE(session.terminalIsCooked());
  const std::size_t before = session.output().size();

  if (c.typed != nullptr) {
    session.send(c.typed);
  } else {
    session.signal(c.signalNumber);
  }
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), c.signalNumber);
  EXPECT_TRUE(session.terminalIsCooked());
  EXPECT_NE(session.output().find(SHOW_CURSOR, before), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminalSignalTest,
    ::testing::Values(SignalCase{"CtrlC", SIGINT, "\x03"}, SignalCase{"CtrlBackslash", SIGQUIT, "\x1c"},
                      SignalCase{"Terminate", SIGTERM, nullptr},
                      SignalCase{"HangUp", SIGHUP, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalTest, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  PtySession session([] { return runAsForegroundJob(holdTerminalUntilAKey); }, {});
  ASSERT_TRUE(session.waitFor("ready", milliseconds(5000)));
  ASSERT_TRUE(session.waitUntilCooked(false, milliseconds(2000)));

  session.send("\x1a");  // Ctrl-Z
  ASSERT_TRUE(session.waitFor("stopped", milliseconds(5000)));
  EXPECT_TRUE(session.terminalIsCooked());
  const std::size_t stopped = session.output().find("stopped");
  EXPECT_NE(session.output().rfind(SHOW_CURSOR, stopped), std::string::npos);

  session.send("\n");  // the shell's fg
  ASSERT_TRUE(session.waitUntilCooked(false, milliseconds(2000)));
  ASSERT_TRUE(session.waitFor(HIDE_CURSOR, milliseconds(5000), stopped));

  session.send("q");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(session.terminalIsCooked());
}

}  // namespace
