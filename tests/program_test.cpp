// The whole program as a user meets it, over a pseudo-terminal: the questions, the board drawn
// in place, the census, another run, and the way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <regex>
#include <string>

#include "ending_signal.h"
#include "job_shell.h"
#include "pty_session.h"

namespace {

using std::chrono::milliseconds;

const char START[] = "Ready to start the simulation? (Y or N): ";
const char RESTART[] = "Simulation Ended: Run the simulation again? (Y or N): ";
const char FAILURE[] = "INPUT FAILURE: Please try again. (Only letters and spaces are permitted.) ";
const char CLEAR[] = "\x1b[H\x1b[2J\x1b[3J";
const char DAY_ONE_AT_ROW_ONE[] = "\x1b[2;1H*************** DAY 1 ***************";

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ProgramTest, YesClearsTheWindowAndDrawsDayOneFromRowOne) {
  PtySession session(FAST_PROGRAM_PATH, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("Y\r");
  ASSERT_TRUE(session.waitFor(DAY_ONE_AT_ROW_ONE, milliseconds(5000)));
  const std::string& out = session.output();
  const std::size_t cleared = out.find(CLEAR);
  ASSERT_NE(cleared, std::string::npos);
  EXPECT_LT(cleared, out.find(DAY_ONE_AT_ROW_ONE));
  // The frame of ruled boxes, in UTF-8.
  EXPECT_NE(out.find("┌─┬─┬"), std::string::npos);
  EXPECT_NE(out.find("\x1b[97;44mH\x1b[0m"), std::string::npos);
}

TEST(ProgramTest, DecliningOrInvalidAnswersAskAgain) {
  PtySession session(FAST_PROGRAM_PATH, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("n\r");
  ASSERT_TRUE(session.waitFor(std::string("n\r\n") + START, milliseconds(5000)));
  session.send("\r");
  ASSERT_TRUE(session.waitFor(std::string("\r\n") + FAILURE + START, milliseconds(5000)));
  session.send("yes\r");
  ASSERT_TRUE(session.waitFor(std::string("yes\r\n") + FAILURE + START, milliseconds(5000)));
  // Escape after a partial answer asks again on the same line.
  session.send("ab\x1b");
  ASSERT_TRUE(session.waitFor(std::string("ab") + START, milliseconds(5000)));
  session.send("y\bN\r");
  ASSERT_TRUE(session.waitFor(std::string("y\b \bN\r\n") + START, milliseconds(5000)));
  EXPECT_EQ(session.output().find(CLEAR), std::string::npos);
}

TEST(ProgramTest, RunEndsWithTheCensusAndCanBeRunAgainOrLeft) {
  PtySession session(FAST_PROGRAM_PATH, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
  const std::string first = session.output();
  std::smatch census;
  ASSERT_TRUE(std::regex_search(
      first, census,
      std::regex("\\*{15} CENSUS for DAY (\\d+) \\*{15}\r\nHuman Count: (\\d+)\r\nZombie Count: "
                 "(\\d+)\r\n")));
  const int day = std::stoi(census[1]);
  const int humans = std::stoi(census[2]);
  const int zombies = std::stoi(census[3]);
  // With the fast build's fixed clock the run lasts to the day limit.
  EXPECT_EQ(day, 1000) << census[0];
  EXPECT_GT(humans, 0);
  EXPECT_GT(zombies, 0);
  // The last board drawn is the census's day.
  EXPECT_NE(first.rfind("*************** DAY " + std::string(census[1]) + " ***************"),
            std::string::npos);

  const std::size_t mark = session.output().size();
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(DAY_ONE_AT_ROW_ONE, milliseconds(5000), mark));
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000), mark));
  session.send("n\r");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const struct termios settings = session.terminalSettings();
  EXPECT_TRUE((settings.c_lflag & ICANON) && (settings.c_lflag & ECHO));
}

TEST(ProgramTest, SecondRunStartsFromAFullPopulation) {
  PtySession session(FAST_PROGRAM_PATH, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
  const std::size_t mark = session.output().size();
  session.send("y\r");
  ASSERT_TRUE(session.waitFor("DAY 2 ", milliseconds(5000), mark));
  // The day-1 board of the new run: nobody converts, starves or is born on day 1, and at most
  // one human per zombie is eaten.
  const std::size_t dayOne = session.output().find(DAY_ONE_AT_ROW_ONE, mark);
  const std::size_t dayTwo = session.output().find("DAY 2 ", dayOne);
  const std::string board = session.output().substr(dayOne, dayTwo - dayOne);
  const int zombies = count(board, "Z");
  const int humans = count(board, "H");
  EXPECT_EQ(zombies, 5);
  EXPECT_GE(humans, 95);
  EXPECT_LE(humans, 100);
}

TEST(ProgramTest, EndOfInputAtEitherQuestionExitsCleanly) {
  {
    PtySession session(FAST_PROGRAM_PATH, {100, 50, /*stdinFromPipe=*/true});
    session.closeInput();
    const int status = session.waitForExit(milliseconds(5000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(count(session.output(), START), 1);
  }
  {
    PtySession session(FAST_PROGRAM_PATH, {100, 50, /*stdinFromPipe=*/true});
    session.send("y\n");
    session.closeInput();
    const int status = session.waitForExit(milliseconds(60000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(count(session.output(), RESTART), 1);
    EXPECT_NE(session.output().find("Zombie Count: "), std::string::npos);
    // The cursor, hidden during the run, is left shown.
    EXPECT_EQ(session.output().rfind("\x1b[?25h"), session.output().rfind("\x1b[?25"));
    EXPECT_NE(session.output().find("\x1b[?25l"), std::string::npos);
  }
}

enum class Phase { AtTheQuestion, DuringARun };

struct FaultCase {
  EndingSignal signal;
  Phase phase;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.signal.name; }

// Brings the program to the phase: waiting at the start question, or drawing its third day.
void reach(PtySession& session, Phase phase) {
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  if (phase == Phase::DuringARun) {
    session.send("y\r");
    ASSERT_TRUE(session.waitFor("DAY 3 ", milliseconds(5000)));
  }
}

class ProgramFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ProgramFaultTest, SignalRestoresTheTerminalAndEndsTheProgramByIt) {
  PtySession session(FAST_PROGRAM_PATH, {});
  reach(session, GetParam().phase);
  deliverAndExpectRestored(session, GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ProgramFaultTest,
    ::testing::Values(FaultCase{{"CtrlCAtTheQuestion", SIGINT, "\x03"}, Phase::AtTheQuestion},
                      FaultCase{{"CtrlCDuringARun", SIGINT, "\x03"}, Phase::DuringARun},
                      FaultCase{{"TerminateAtTheQuestion", SIGTERM, nullptr}, Phase::AtTheQuestion},
                      FaultCase{{"TerminateDuringARun", SIGTERM, nullptr}, Phase::DuringARun},
                      FaultCase{{"HangUpAtTheQuestion", SIGHUP, nullptr}, Phase::AtTheQuestion},
                      FaultCase{{"HangUpDuringARun", SIGHUP, nullptr}, Phase::DuringARun},
                      FaultCase{{"QuitDuringARun", SIGQUIT, "\x1c"}, Phase::DuringARun}),
    [](const auto& info) { return std::string(info.param.signal.name); });

TEST(ProgramTest, ClosedStandardOutputStillRestoresTheTerminal) {
  // As `zombie-city | head -c 0` would leave it: keys from the terminal, output into a pipe
  // that nobody reads any more.
  PtySession session(
      [] {
        int ends[2];
        if (::pipe(ends) != 0) return 120;
        ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        ::execl(FAST_PROGRAM_PATH, FAST_PROGRAM_PATH, static_cast<char*>(nullptr));
        return 127;
      },
      {});
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  EXPECT_TRUE(session.terminalIsCooked());
}

class ProgramSuspendTest : public ::testing::TestWithParam<Phase> {};

TEST_P(ProgramSuspendTest, CtrlZRestoresTheTerminalAndFgCarriesOn) {
  const Phase phase = GetParam();
  PtySession session(
      [] {
        return runAsForegroundJob([] {
          ::execl(FAST_PROGRAM_PATH, FAST_PROGRAM_PATH, static_cast<char*>(nullptr));
          return 127;
        });
      },
      {});
  reach(session, phase);
  session.send("\x1a");  // Ctrl-Z
  ASSERT_TRUE(session.waitFor("stopped", milliseconds(5000)));
  EXPECT_TRUE(session.terminalIsCooked());
  const std::size_t stopped = session.output().find("stopped");
  EXPECT_EQ(session.output().rfind("\x1b[?25h", stopped),
            session.output().rfind("\x1b[?25", stopped));

  session.send("\n");  // the shell's fg
  ASSERT_TRUE(session.waitUntilCooked(false, milliseconds(2000)));
  if (phase == Phase::DuringARun) {
    // The board goes on animating with the cursor hidden again.
    ASSERT_TRUE(session.waitFor("\x1b[?25l", milliseconds(5000), stopped));
  } else {
    session.send("y\r");
  }
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000), stopped));
  session.send("n\r");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(session.terminalIsCooked());
}

INSTANTIATE_TEST_SUITE_P(Phases, ProgramSuspendTest,
                         ::testing::Values(Phase::AtTheQuestion, Phase::DuringARun),
                         [](const auto& info) {
                           return std::string(info.param == Phase::DuringARun ? "DuringARun"
                                                                              : "AtTheQuestion");
                         });

TEST(ProgramTest, SmallWindowGetsANoticeAndTheProgramGoesOn) {
  PtySession session(FAST_PROGRAM_PATH, {80, 24, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  EXPECT_NE(session.output().find("this window is 80 x 24"), std::string::npos);
  EXPECT_LT(session.output().find("this window"), session.output().find(START));
}

TEST(ProgramTest, LargeWindowGetsNoNotice) {
  PtySession session(FAST_PROGRAM_PATH, {100, 50, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  EXPECT_EQ(session.output().find("this window"), std::string::npos);
}

}  // namespace
