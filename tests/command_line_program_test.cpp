// The command line of the real program: what each kind of command line writes where and the
// exit status, a refusal that leaves the terminal as it was, and replayable runs read off the
// screen day by day (the same seed draws the same days at any pace, run k of a session draws
// from the seed S + k, and stream picks repeat too but differ from the classic ones), and the
// seed of each replayable run on its status line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

std::vector<char*> argvOf(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(PROGRAM_PATH));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

std::string readAll(int descriptor) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(descriptor, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with these arguments, standard input at its end, and its two output
// streams into pipes.
Outcome run(const std::vector<std::string>& arguments) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  std::vector<char*> argv = argvOf(arguments);
  const pid_t child = ::fork();
  if (child == 0) {
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    for (int end : {nothing, out[0], out[1], err[0], err[1]}) ::close(end);
    ::execv(PROGRAM_PATH, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Outcome outcome;
  outcome.out = readAll(out[0]);  // the outputs are small: neither pipe fills
  outcome.err = readAll(err[0]);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

const char TRY_HELP[] = "Try 'zombie-city --help'.\n";

TEST(CommandLineProgramTest, EachCommandLineWritesItsAnswerWhereItBelongs) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the start of standard output
    std::string err;
  };
  const std::string version = std::string("zombie-city ") + PROJECT_VERSION + "\n";
  const Case cases[] = {
      {{"--help"},
       0,
       "Humans and zombies on a city grid, drawn a day at a time.\n"
       "Usage: zombie-city [OPTIONS]\n",
       ""},
      {{"-h"}, 0, "Humans and zombies on a city grid", ""},
      {{"--version"}, 0, version, ""},
      {{"-V"}, 0, version, ""},
      {{"--bogus"}, 2, "", std::string("zombie-city: unknown option '--bogus'\n") + TRY_HELP},
      {{"--size", "abc"},
       2,
       "",
       std::string("zombie-city: --size takes a whole number from 1 to 1000, not 'abc'\n") +
           TRY_HELP},
      {{"--seed"},
       2,
       "",
       std::string("zombie-city: --seed needs a value: a whole number from 0 to 4294967295\n") +
           TRY_HELP},
      {{"--humans", "100", "--zombies", "5", "--size", "10"},
       2,
       "",
       std::string("zombie-city: --humans 100 and --zombies 5 do not fit into the 100 cells of "
                   "--size 10: together at most 100\n") +
           TRY_HELP},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments.front();
    EXPECT_EQ(outcome.out.substr(0, c.out.size()), c.out) << c.arguments.front();
    if (c.out.empty()) {
      EXPECT_EQ(outcome.out, "") << c.arguments.front();
    }
    EXPECT_EQ(outcome.err, c.err) << c.arguments.front();
  }
}

TEST(CommandLineProgramTest, RefusalLeavesTheTerminalAsItWas) {
  std::vector<char*> argv = argvOf({"--size", "0"});
  PtySession session(
      [&argv] {
        ::execv(PROGRAM_PATH, argv.data());
        return 127;
      },
      {});
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // The two lines and nothing else: no sequence, no question, the terminal still cooked.
  EXPECT_EQ(session.output(),
            "zombie-city: --size takes a whole number from 1 to 1000, not '0'\r\n"
            "Try 'zombie-city --help'.\r\n");
  EXPECT_TRUE(session.terminalIsCooked());
}

// The window's needs follow --size: in a 100 x 50 window a 5 x 5 city gets its ruled board
// (11 x 11) with the census right below it, a 30 x 30 one (61 x 61 ruled) the compact board;
// the chart of the populations may stand beside either.
TEST(CommandLineProgramTest, TheBoardsFormFollowsTheCitysSize) {
  struct Case {
    const char* size;
    std::string secondRow;  // the start of the board's first row
    int censusRow;
  };
  const Case cases[] = {{"5", "┌─┬─┬─┬─┬─┐", 13}, {"30", "", 32}};
  for (const Case& c : cases) {
    std::vector<char*> argv =
        argvOf({"--size", c.size, "--humans", "1", "--zombies", "1", "--days", "1", "--delay", "1"});
    PtySession session(
        [&argv] {
          ::execv(PROGRAM_PATH, argv.data());
          return 127;
        },
        {});
    ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
    session.send("y\r");
    ASSERT_TRUE(session.waitFor(RESTART, milliseconds(5000)));
    const VtScreen screen = screenOf(session.output(), 100, 50);
    if (!c.secondRow.empty()) {
      EXPECT_EQ(screen.row(2).substr(0, c.secondRow.size()), c.secondRow) << c.size;
    } else {
      EXPECT_EQ(screen.row(2).find("┌"), std::string::npos) << c.size;
    }
    EXPECT_EQ(rowStartingWith(screen, "*************** CENSUS for DAY 1 "), c.censusRow) << c.size;
    endWithCtrlC(session);
  }
}

// The header and the ruled board of every drawn day, characters and colours, as a 100 x 50
// window shows them; runs of the session one after the other.
using DrawnDay = std::string;
using DrawnRun = std::vector<DrawnDay>;

DrawnDay boardOf(const VtScreen& screen) {
  std::string picture;
  for (int y = 1; y <= 42; ++y) {
    for (int x = 0; x < screen.columns(); ++x) {
      const VtScreen::Cell& cell = screen.at(x, y);
      picture += cell.character + std::to_string(cell.foreground) + "/" +
                 std::to_string(cell.background) + " ";
    }
    picture += '\n';
  }
  return picture;
}

// Starts the program with these arguments, answers yes to the start question and runs more
// times, then no; the days drawn in each run.
std::vector<DrawnRun> runsOf(const std::vector<std::string>& arguments, int runs) {
  std::vector<char*> argv = argvOf(arguments);
  PtySession session(
      [&argv] {
        ::execv(PROGRAM_PATH, argv.data());
        return 127;
      },
      {});
  std::vector<DrawnRun> drawn;
  EXPECT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  std::size_t from = 0;
  for (int run = 0; run < runs; ++run) {
    EXPECT_TRUE(session.waitFor(RESTART, milliseconds(60000), from));
    const std::size_t runEnds = session.output().find(RESTART, from);
    session.send(run + 1 < runs ? "y\r" : "n\r");
    const std::string& output = session.output();
    VtScreen screen(100, 50);
    screen.feed(output.substr(0, from));
    DrawnRun days;
    for (std::size_t at = output.find(FRAME_ENDS, from); at < runEnds;
         at = output.find(FRAME_ENDS, at + 1)) {
      const std::size_t end = at + std::string(FRAME_ENDS).size();
      screen.feed(output.substr(from, end - from));
      from = end;
      days.push_back(boardOf(screen));
    }
    from = runEnds + std::string(RESTART).size();
    drawn.push_back(days);
  }
  EXPECT_EQ(session.waitForExit(milliseconds(5000)), 0);
  return drawn;
}

TEST(ReplayProgramTest, ASeededRunIsTheSameDayByDayAtAnyPaceAndRunKTakesTheSeedPlusK) {
  // 30 days at 90 ms span three of the clock's seconds, so the day's second moves on.
  const std::vector<DrawnRun> paced = runsOf({"--seed", "1798", "--days", "30"}, 2);
  const std::vector<DrawnRun> fast = runsOf({"--seed", "1798", "--days", "30", "--delay", "1"}, 1);
  const std::vector<DrawnRun> next = runsOf({"--seed", "1799", "--days", "30", "--delay", "1"}, 1);
  ASSERT_EQ(paced.size(), 2u);
  ASSERT_EQ(paced[0].size(), 30u);
  EXPECT_TRUE(paced[0] == fast[0]) << "the run at 1 ms differs from the run at 90 ms";
  EXPECT_TRUE(paced[1] == next[0]) << "the second run of seed 1798 is not the first of 1799";
  EXPECT_FALSE(paced[0] == paced[1]);
}

TEST(ReplayProgramTest, StreamPicksRepeatWithTheSeedAndDifferFromClassicOnes) {
  const std::vector<std::string> stream = {"--seed", "77", "--rng",   "stream",
                                           "--days", "30", "--delay", "1"};
  const std::vector<DrawnRun> first = runsOf(stream, 1);
  const std::vector<DrawnRun> again = runsOf(stream, 1);
  const std::vector<DrawnRun> classic = runsOf({"--seed", "77", "--days", "30", "--delay", "1"}, 1);
  ASSERT_EQ(first[0].size(), 30u);
  EXPECT_TRUE(first[0] == again[0]);
  // The same start population (the same seeding), then other picks from day 1.
  EXPECT_FALSE(first[0] == classic[0]);
}


// The status line on the first day of each run of a session with these arguments.
std::vector<std::string> statusLinesOf(const std::vector<std::string>& arguments, int runs) {
  std::vector<char*> argv = argvOf(arguments);
  PtySession session(
      [&argv] {
        ::execv(PROGRAM_PATH, argv.data());
        return 127;
      },
      {});
  std::vector<std::string> lines;
  EXPECT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  std::size_t from = 0;
  for (int run = 0; run < runs; ++run) {
    const std::size_t firstDay = waitForFrames(session, from, 1, milliseconds(5000));
    EXPECT_NE(firstDay, std::string::npos);
    if (firstDay == std::string::npos) break;
    lines.push_back(screenOf(session.output(), 100, 50, firstDay).row(43));
    EXPECT_TRUE(session.waitFor(RESTART, milliseconds(5000), firstDay));
    from = session.output().find(RESTART, firstDay);
    session.send(run + 1 < runs ? "y\r" : "n\r");
  }
  EXPECT_EQ(session.waitForExit(milliseconds(5000)), 0);
  return lines;
}

TEST(ReplayProgramTest, TheStatusLineNamesTheSeedOfEachReplayableRun) {
  const std::vector<std::string> seeded = statusLinesOf({"--seed", "7", "--days", "3"}, 2);
  ASSERT_EQ(seeded.size(), 2u);
  EXPECT_NE(seeded[0].find("  seed 7  "), std::string::npos) << seeded[0];
  EXPECT_NE(seeded[1].find("  seed 8  "), std::string::npos) << seeded[1];
  // Stream picks without a seed: the clock's second the run was seeded with.
  const std::vector<std::string> stream = statusLinesOf({"--rng", "stream", "--days", "3"}, 1);
  ASSERT_EQ(stream.size(), 1u);
  EXPECT_TRUE(std::regex_search(stream[0], std::regex("  seed [0-9]+  "))) << stream[0];
  // The classic picks on the clock cannot be replayed: no seed.
  const std::vector<std::string> classic = statusLinesOf({"--days", "3"}, 1);
  ASSERT_EQ(classic.size(), 1u);
  EXPECT_EQ(classic[0].find("seed"), std::string::npos) << classic[0];
  EXPECT_EQ(classic[0].substr(0, 7), "Humans ");
}

}  // namespace
