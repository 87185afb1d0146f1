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

bool isCooked(const struct termios& settings) {
  return (settings.c_lflag & ICANON) && (settings.c_lflag & ECHO);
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
  EXPECT_TRUE(isCooked(session.terminalSettings()));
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
  ASSERT_FALSE(isCooked(session.terminalSettings()));
  const std::size_t before = session.output().size();

  if (c.typed != nullptr) {
    session.send(c.typed);
  } else {
    session.signal(c.signalNumber);
  }
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), c.signalNumber);
  EXPECT_TRUE(isCooked(session.terminalSettings()));
  EXPECT_NE(session.output().find(SHOW_CURSOR, before), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminalSignalTest,
    ::testing::Values(SignalCase{"CtrlC", SIGINT, "\x03"}, SignalCase{"CtrlBackslash", SIGQUIT, "\x1c"},
                      SignalCase{"Terminate", SIGTERM, nullptr},
                      SignalCase{"HangUp", SIGHUP, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// In the child: a small job-control shell, as a user's shell would be. It runs the terminal
// holder as a job in the foreground, reports when Ctrl-Z has stopped it, waits for a line
// before bringing it back as `fg` does, and returns the job's exit status.
int suspendAndResumeAJob() {
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    ::_exit(holdTerminalUntilAKey());
  }
  ::setpgid(job, job);
  std::signal(SIGTTOU, SIG_IGN);
  ::tcsetpgrp(STDIN_FILENO, job);
  int status = 0;
  ::waitpid(job, &status, WUNTRACED);
  if (!WIFSTOPPED(status)) return 10;
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  std::printf("stopped\n");
  std::fflush(stdout);
  char line[16];
  if (::read(STDIN_FILENO, line, sizeof line) <= 0) return 11;
  ::tcsetpgrp(STDIN_FILENO, job);
  ::kill(-job, SIGCONT);
  ::waitpid(job, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 12;
}

// Polls the terminal until its mode is as wanted, for up to two seconds.
bool becomes(PtySession& session, bool cooked) {
  for (int i = 0; i < 200; ++i) {
    if (isCooked(session.terminalSettings()) == cooked) return true;
    session.waitFor("\x01never", milliseconds(10));
  }
  return false;
}

TEST(TerminalTest, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  PtySession session(suspendAndResumeAJob, {});
  ASSERT_TRUE(session.waitFor("ready", milliseconds(5000)));
  ASSERT_TRUE(becomes(session, false));

  session.send("\x1a");  // Ctrl-Z
  ASSERT_TRUE(session.waitFor("stopped", milliseconds(5000)));
  EXPECT_TRUE(isCooked(session.terminalSettings()));
  const std::size_t stopped = session.output().find("stopped");
  EXPECT_NE(session.output().rfind(SHOW_CURSOR, stopped), std::string::npos);

  session.send("\n");  // the shell's fg
  ASSERT_TRUE(becomes(session, false));
  ASSERT_TRUE(session.waitFor(HIDE_CURSOR, milliseconds(5000), stopped));

  session.send("q");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(isCooked(session.terminalSettings()));
}

}  // namespace
