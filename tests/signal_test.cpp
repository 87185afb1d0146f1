// Signals as users and their shells send them, at a question and during a run: the terminal
// always comes back, and the program ends by the signal; ignored signals stay ignored; a kill
// while output is paused does not hang; a stop by SIGSTOP gives raw mode back on resume; a
// stop arriving while an ending signal is handled cannot take the terminal raw again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <string>

#include "ending_signal.h"
#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

// The program, started as a shell would start it; a crash dumps no core into the build.
int startProgram(const char* program, int ignoredSignal) {
  struct rlimit noCore {};
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (ignoredSignal != 0) ::signal(ignoredSignal, SIG_IGN);  // as nohup, or trap '' INT
  ::execl(program, program, static_cast<char*>(nullptr));
  return 127;
}

// Waiting at the start question, or drawing its third day (of a run that lasts long enough
// for anything a test does to it).
void reach(PtySession& session, Moment moment) {
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  ASSERT_FALSE(session.terminalIsCooked());
  if (moment == Moment::DuringARun) {
    session.send("y\r");
    ASSERT_NE(waitForFrames(session, 0, 3, milliseconds(5000)), std::string::npos);
  }
}

struct SignalCase {
  EndingSignal signal;
  Moment moment;
  bool ignoredAtStart = false;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.signal.name; }

class SignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalTest, TerminalComesBackAndTheSignalEndsTheProgramUnlessIgnored) {
  const SignalCase c = GetParam();
  const int ignored = c.ignoredAtStart ? c.signal.number : 0;
  PtySession session([ignored] { return startProgram(SLOW_PROGRAM_PATH, ignored); }, {});
  reach(session, c.moment);
  if (!c.ignoredAtStart) {
    deliverAndExpectRestored(session, c.signal);
    if (c.moment == Moment::DuringARun) {
      // The board stays whole and the cursor below it, where the shell's lines will go.
      const VtScreen screen = screenOf(session.output(), 100, 50);
      EXPECT_EQ(ruledBoardGlyphs(screen, 2, 20).others, 0);
      EXPECT_GE(screen.cursorY(), 43);
    }
    return;
  }
  if (c.signal.typed != nullptr) {
    session.send(c.signal.typed);
  } else {
    session.signal(c.signal.number);
  }
  EXPECT_EQ(session.waitForExit(milliseconds(500)), -1) << "an ignored signal ended it";
  EXPECT_FALSE(session.terminalIsCooked());
  // Whatever still ends it gives the terminal back.
  deliverAndExpectRestored(session, c.signal.number == SIGINT
                                        ? EndingSignal{"Terminate", SIGTERM, nullptr}
                                        : EndingSignal{"CtrlC", SIGINT, "\x03"});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalTest,
    ::testing::Values(
        SignalCase{{"CtrlCAtTheQuestion", SIGINT, "\x03"}, Moment::AtTheQuestion},
        SignalCase{{"CtrlCDuringARun", SIGINT, "\x03"}, Moment::DuringARun},
        SignalCase{{"TerminateAtTheQuestion", SIGTERM, nullptr}, Moment::AtTheQuestion},
        SignalCase{{"TerminateDuringARun", SIGTERM, nullptr}, Moment::DuringARun},
        SignalCase{{"HangUpAtTheQuestion", SIGHUP, nullptr}, Moment::AtTheQuestion},
        SignalCase{{"HangUpDuringARun", SIGHUP, nullptr}, Moment::DuringARun},
        SignalCase{{"QuitDuringARun", SIGQUIT, "\x1c"}, Moment::DuringARun},
        SignalCase{{"UserSignalAtTheQuestion", SIGUSR1, nullptr}, Moment::AtTheQuestion},
        SignalCase{{"UserSignalDuringARun", SIGUSR2, nullptr}, Moment::DuringARun},
        SignalCase{{"AlarmDuringARun", SIGALRM, nullptr}, Moment::DuringARun},
        SignalCase{{"SegmentationFaultDuringARun", SIGSEGV, nullptr}, Moment::DuringARun},
        SignalCase{{"BusErrorAtTheQuestion", SIGBUS, nullptr}, Moment::AtTheQuestion},
        SignalCase{{"IgnoredHangUpDuringARun", SIGHUP, nullptr}, Moment::DuringARun, true},
        SignalCase{{"IgnoredCtrlCAtTheQuestion", SIGINT, "\x03"}, Moment::AtTheQuestion, true}),
    [](const auto& info) { return std::string(info.param.signal.name); });

class PausedOutputTest : public ::testing::TestWithParam<EndingSignal> {};

// Ctrl-S stops the output; the next frame's write then waits for a Ctrl-Q that never comes.
// The settings come back; the screen's sequence cannot pass the held output.
TEST_P(PausedOutputTest, KillWhileOutputIsPausedEndsWithinASecond) {
  PtySession session([] { return startProgram(SLOW_PROGRAM_PATH, 0); }, {});
  reach(session, Moment::DuringARun);
  session.send("\x13");  // Ctrl-S
  ::usleep(300 * 1000);
  const auto sent = std::chrono::steady_clock::now();
  deliverAndExpectRestored(session, GetParam(), /*screenRestored=*/false);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, milliseconds(1000));
}

INSTANTIATE_TEST_SUITE_P(Signals, PausedOutputTest,
                         ::testing::Values(EndingSignal{"Terminate", SIGTERM, nullptr},
                                           EndingSignal{"HangUp", SIGHUP, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

bool isStopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  std::getline(stat, field, ')');
  char state = 0;
  stat >> state;
  return state == 'T';
}

class StopSignalTest : public ::testing::TestWithParam<Moment> {};

// SIGSTOP cannot be caught: while the program is stopped its shell takes the terminal back
// to cooked mode; on resume the program takes raw mode back and repaints.
TEST_P(StopSignalTest, ResumeAfterSigstopTakesRawModeBackAndRepaints) {
  PtySession session([] { return startProgram(SLOW_PROGRAM_PATH, 0); }, {});
  reach(session, GetParam());
  if (GetParam() == Moment::AtTheQuestion) {
    session.send("ab");
    ASSERT_TRUE(session.waitFor(std::string(START) + "ab", milliseconds(5000)));
  }
  session.signal(SIGSTOP);
  for (int i = 0; i < 200 && !isStopped(session.pid()); ++i) ::usleep(5000);
  ASSERT_TRUE(isStopped(session.pid()));
  session.cookTerminal();
  const std::size_t resumed = session.output().size();
  session.signal(SIGCONT);
  ASSERT_TRUE(session.waitUntilCooked(false, milliseconds(2000)));

  if (GetParam() == Moment::AtTheQuestion) {
    ASSERT_TRUE(session.waitFor(std::string(START) + "ab", milliseconds(5000), resumed));
    EXPECT_EQ(screenOf(session.output(), 100, 50).row(0), std::string(START) + "ab");
    // Keys reach the program one at a time again: Backspace, no Enter needed for it.
    session.send("\x7f");
    ASSERT_TRUE(session.waitFor("\b \b", milliseconds(5000), resumed));
  } else {
    const std::size_t repainted = waitForRepaint(session, resumed, milliseconds(5000));
    ASSERT_NE(repainted, std::string::npos);
    // What the shell wrote while the program was stopped; the repaint leaves none of it.
    VtScreen screen = screenOf(session.output(), 100, 50, resumed);
    for (int y : {0, 10, 45}) screen.leaveText(y, "$ a shell's line");
    screen.feed(session.output().substr(resumed, repainted - resumed));
    EXPECT_TRUE(screen.isBlankRow(0));
    EXPECT_EQ(ruledBoardGlyphs(screen, 2, 20).others, 0);
    EXPECT_TRUE(screen.isBlankRow(45));
  }
  deliverAndExpectRestored(session, {"CtrlC", SIGINT, "\x03"});
}

INSTANTIATE_TEST_SUITE_P(Moments, StopSignalTest,
                         ::testing::Values(Moment::AtTheQuestion, Moment::DuringARun),
                         [](const auto& info) { return nameOf(info.param); });

// A Ctrl-Z that lands while the Ctrl-C handler gives the terminal back must not take it raw
// again just before the program dies. The two are sent close together, a few hundred times.
TEST(SignalRaceTest, StopDuringAnEndingSignalLeavesTheTerminalRestored) {
  for (int trial = 0; trial < 300; ++trial) {
    PtySession session(FAST_PROGRAM_PATH, {});
    ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
    ASSERT_FALSE(session.terminalIsCooked());
    session.signal(SIGINT);
    // From at once to about the time the handler takes.
    for (volatile int spin = 0; spin < (trial % 30) * 200; spin = spin + 1) {
    }
    session.signal(SIGTSTP);
    const int status = session.waitForExit(milliseconds(5000));
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ", status " << status;
    ASSERT_EQ(WTERMSIG(status), SIGINT) << "trial " << trial;
    ASSERT_TRUE(session.terminalIsCooked()) << "trial " << trial;
  }
}

}  // namespace
