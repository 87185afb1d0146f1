// Signals as users and their shells send them, at a question and during a run: the terminal
// always comes back, and the program ends by the signal; ignored signals stay ignored; a kill
// while output is held or not read, into a pipe, or on a terminal that is not the controlling
// one gives the terminal and the screen back, without hanging; settings changed while stopped
// are kept; a stop by SIGSTOP gives raw mode back on resume; a stop arriving while an ending
// signal is handled cannot take the terminal raw again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "ending_signal.h"
#include "job_shell.h"
#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

// The program, started as a shell would start it; a crash dumps no core into the build.
int startProgram(const Command& program, int ignoredSignal) {
  struct rlimit noCore {};
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (ignoredSignal != 0) ::signal(ignoredSignal, SIG_IGN);  // as nohup, or trap '' INT
  execCommand(program);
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
  PtySession session([ignored] { return startProgram(SLOW_PROGRAM, ignored); }, {});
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

// How the program meets its terminal in a restore case.
enum class Start {
  OnTheTerminal,
  // Standard output a pipe to a reader that outlives the program (as `zombie-city | tee log`);
  // standard input the terminal.
  OutputPiped,
  // In a session of its own (setsid): the terminal is its standard input and output, but not
  // its controlling terminal.
  OwnSession,
};

// What keeps the output from flowing when the signal comes.
enum class Hold {
  Nothing,
  CtrlS,       // the user holds the output
  Stall,       // nobody reads the terminal for half a second: a frame's write is cut short
  StallCtrlS,  // a frame's write cut short, and then held with Ctrl-S as well
};

struct RestoreCase {
  const char* name;
  Start start;
  Hold hold;
  EndingSignal signal;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

pid_t sessionChild = 0;
void forwardToSessionChild(int signalNumber) { ::kill(sessionChild, signalNumber); }

// Starts the program in a session of its own and passes on the signals a test sends; ends as
// the program ended.
int startInOwnSession(const Command& program) {
  sessionChild = ::fork();
  if (sessionChild == 0) {
    ::setsid();
    return startProgram(program, 0);
  }
  for (int signalNumber : {SIGTERM, SIGHUP}) ::signal(signalNumber, forwardToSessionChild);
  int status = 0;
  while (::waitpid(sessionChild, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFSIGNALED(status)) return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
  ::signal(WTERMSIG(status), SIG_DFL);
  ::raise(WTERMSIG(status));
  return 125;
}

// Starts the program with its output into a pipe that cat, a process of its own, copies to
// the terminal.
int startWithOutputPiped(const Command& program) {
  int ends[2];
  if (::pipe(ends) != 0) return 124;
  if (::fork() == 0) {
    // The program leads the terminal's session here (a shell would): its end hangs up the
    // terminal's foreground, cat included, which would then drop what it has not copied yet.
    ::signal(SIGHUP, SIG_IGN);
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
    ::close(ends[1]);
    ::execlp("cat", "cat", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::dup2(ends[1], STDOUT_FILENO);
  ::close(ends[0]);
  ::close(ends[1]);
  return startProgram(program, 0);
}

std::function<int()> starter(Start start, const Command& program) {
  switch (start) {
    case Start::OutputPiped: return [program] { return startWithOutputPiped(program); };
    case Start::OwnSession: return [program] { return startInOwnSession(program); };
    case Start::OnTheTerminal: break;
  }
  return [program] { return startProgram(program, 0); };
}

class RestoreTest : public ::testing::TestWithParam<RestoreCase> {};

// One kill of a run; tells whether the output the terminal got before the restore ended in
// the middle of a sequence. Each trial runs another seed: a seeded run writes the same bytes
// every time, and would be cut at the same byte.
void killARunAndExpectTheTerminalBack(const RestoreCase& c, int trial, bool& cutInASequence) {
  const bool stalls = c.hold == Hold::Stall || c.hold == Hold::StallCtrlS;
  // A fast run writes enough to fill the terminal's buffer while nobody reads it.
  // The seeds 14 to 19, whose runs last all their days (see FAST_PROGRAM); the last --seed counts.
  Command fast = FAST_PROGRAM;
  fast.insert(fast.end(), {"--seed", std::to_string(14 + trial)});
  PtySession session(starter(c.start, stalls ? fast : SLOW_PROGRAM), {});
  reach(session, Moment::DuringARun);
  const auto stall = milliseconds(250);
  if (stalls) ::usleep(static_cast<useconds_t>(stall.count()) * 1000);
  if (c.hold == Hold::CtrlS || c.hold == Hold::StallCtrlS) session.send("\x13");
  if (c.hold == Hold::CtrlS) session.waitFor("never written", milliseconds(300));
  const auto sent = std::chrono::steady_clock::now();
  session.signal(c.signal.number);
  // Still nobody reading: the restore must wait for room, not be dropped.
  if (stalls) ::usleep(static_cast<useconds_t>(stall.count()) * 1000);
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), c.signal.number);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, milliseconds(2000));
  EXPECT_TRUE(session.terminalIsCooked());

  // Through a pipe the restore reaches the terminal only once cat, which outlives the program,
  // has copied it.
  const std::string restoreStart = "\x1b[?2026l\x1b[0m";
  if (c.start == Start::OutputPiped) session.waitFor(restoreStart, milliseconds(2000));
  const std::string& out = session.output();
  // The restore: a CAN, then the closing of synchronized output and what follows it.
  std::size_t restore = out.rfind(restoreStart);
  ASSERT_NE(restore, std::string::npos) << "no restore reached the terminal";
  if (restore > 0 && out[restore - 1] == '\x18') --restore;
  cutInASequence = screenOf(out, 100, 50, restore).inSequence();
  const VtScreen screen = screenOf(out, 100, 50);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_TRUE(screen.autowrap());
  EXPECT_FALSE(screen.synchronizedOutput());
  EXPECT_EQ(screen.foreground(), 39);
  EXPECT_EQ(screen.background(), 49);
  EXPECT_FALSE(screen.inSequence());
  EXPECT_EQ(screen.cursorX(), 0) << "the line is not ended";
}

// Whatever holds the output, wherever it goes and whoever controls the terminal, a kill gives
// back the settings and the screen: cursor shown, lines wrap, colours reset, synchronized
// output closed, no sequence left half written, the line ended, and within about a second.
TEST_P(RestoreTest, KillDuringARunGivesTheTerminalBack) {
  const RestoreCase& c = GetParam();
  const bool cutsAFrame = c.hold == Hold::Stall || c.hold == Hold::StallCtrlS;
  // Where a frame is cut, it is cut at any byte: try until one cut lands inside a sequence.
  bool cutInASequence = false;
  for (int trial = 0; trial < (cutsAFrame ? 6 : 1) && !cutInASequence; ++trial) {
    killARunAndExpectTheTerminalBack(c, trial, cutInASequence);
    if (HasFatalFailure()) return;
  }
  if (cutsAFrame) {
    EXPECT_TRUE(cutInASequence) << "no trial cut a frame inside a sequence";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, RestoreTest,
    ::testing::Values(
        RestoreCase{"HeldTerminate", Start::OnTheTerminal, Hold::CtrlS, {"", SIGTERM, nullptr}},
        RestoreCase{"HeldHangUp", Start::OnTheTerminal, Hold::CtrlS, {"", SIGHUP, nullptr}},
        RestoreCase{"HeldInTheMiddleOfAFrame", Start::OnTheTerminal, Hold::StallCtrlS,
                    {"", SIGTERM, nullptr}},
        RestoreCase{"ReaderStalled", Start::OnTheTerminal, Hold::Stall, {"", SIGTERM, nullptr}},
        RestoreCase{"OutputPiped", Start::OutputPiped, Hold::Nothing, {"", SIGTERM, nullptr}},
        RestoreCase{"NotTheControllingTerminal", Start::OwnSession, Hold::Nothing,
                    {"", SIGTERM, nullptr}}),
    [](const auto& info) { return std::string(info.param.name); });

class StopSignalTest : public ::testing::TestWithParam<Moment> {};

// SIGSTOP cannot be caught: while the program is stopped its shell takes the terminal back
// to cooked mode; on resume the program takes raw mode back and repaints.
TEST_P(StopSignalTest, ResumeAfterSigstopTakesRawModeBackAndRepaints) {
  PtySession session([] { return startProgram(SLOW_PROGRAM, 0); }, {});
  reach(session, GetParam());
  if (GetParam() == Moment::AtTheQuestion) {
    session.send("ab");
    ASSERT_TRUE(session.waitFor(std::string(START) + "ab", milliseconds(5000)));
  }
  session.signal(SIGSTOP);
  for (int i = 0; i < 200 && !processIsStopped(session.pid()); ++i) ::usleep(5000);
  ASSERT_TRUE(processIsStopped(session.pid()));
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

// Ctrl-Z, then the user changes the terminal's settings (stty intr ^X -ixon) before fg: the
// program's raw mode keeps them (^X is its Ctrl-C now), and they are what it gives back.
TEST(SuspendTest, SettingsChangedWhileStoppedAreTheUsers) {
  PtySession session(
      [] { return runAsForegroundJob([] { return startProgram(SLOW_PROGRAM, 0); }); }, {});
  reach(session, Moment::DuringARun);
  session.send("\x1a");  // Ctrl-Z
  ASSERT_TRUE(session.waitFor("stopped", milliseconds(5000)));
  ASSERT_TRUE(session.terminalIsCooked());
  struct termios settings = session.terminalSettings();
  settings.c_cc[VINTR] = 0x18;  // Ctrl-X
  settings.c_iflag &= static_cast<tcflag_t>(~IXON);
  session.setTerminalSettings(settings);
  const std::size_t resumed = session.output().size();
  session.send("\n");  // the shell's fg
  ASSERT_TRUE(session.waitUntilCooked(false, milliseconds(2000)));
  ASSERT_NE(waitForRepaint(session, resumed, milliseconds(5000)), std::string::npos);

  session.send("\x18");
  const int status = session.waitForExit(milliseconds(5000));
  // The job shell reports a job that died of a signal as 103.
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 103) << "Ctrl-X did not end it";
  EXPECT_TRUE(session.terminalIsCooked());
  EXPECT_EQ(session.terminalSettings().c_cc[VINTR], 0x18);
  EXPECT_FALSE(session.terminalSettings().c_iflag & IXON);
}

// The pid of the job the job shell at shell runs, once it is there.
pid_t jobOf(pid_t shell) {
  const std::string children =
      "/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children";
  for (int i = 0; i < 200; ++i) {
    std::ifstream list(children);
    pid_t job = 0;
    if (list >> job && job > 0) return job;
    ::usleep(5000);
  }
  return 0;
}

// A stop while the Ctrl-C handler still waits for room on a terminal nobody reads: the stop
// waits for the handler, which ends the program, so the job never stops and the terminal and
// the screen are given back. (Signals, not keys: a typed Ctrl-Z would have the terminal drop
// its unread output, the restore with it.)
TEST(SuspendTest, StopWhileTheCtrlCHandlerWaitsLeavesTheTerminalRestored) {
  PtySession session(
      [] { return runAsForegroundJob([] { return startProgram(FAST_PROGRAM, 0); }); }, {});
  reach(session, Moment::DuringARun);
  const pid_t job = jobOf(session.pid());
  ASSERT_GT(job, 0);
  // Nobody reads: the terminal's buffer fills, so the handler has to wait for room.
  ::usleep(250 * 1000);
  ::kill(job, SIGINT);
  ::usleep(50 * 1000);
  ::kill(job, SIGTSTP);
  ::usleep(250 * 1000);
  const int status = session.waitForExit(milliseconds(5000));
  // The job shell's word for a job that ended without stopping.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 101) << "status " << status;
  EXPECT_EQ(session.output().find("stopped"), std::string::npos);
  EXPECT_TRUE(session.terminalIsCooked());
  const VtScreen screen = screenOf(session.output(), 100, 50);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_TRUE(screen.autowrap());
  EXPECT_FALSE(screen.synchronizedOutput());
}

// A Ctrl-Z that lands while the Ctrl-C handler gives the terminal back must not take it raw
// again just before the program dies. The two are sent close together, a few hundred times.
TEST(SignalRaceTest, StopDuringAnEndingSignalLeavesTheTerminalRestored) {
  for (int trial = 0; trial < 300; ++trial) {
    PtySession session(FAST_PROGRAM, {});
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
