// Batch experiments in the real program: the CSV is the same for one worker or eight and for
// a seed given or taken from the clock; a row is the seeded interactive run; bad values are
// refused; progress shows only on a terminal; a full disk and a closed pipe end it with one
// line and status 1; Ctrl-C and SIGTERM end it by the signal with whole rows written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch_program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

const char TRY_HELP[] = "Try 'zombie-city --help'.\n";

TEST(BatchProgramTest, TheCsvIsTheSameForOneWorkerOrEight) {
  const std::vector<std::string> sweep =
      plus(SMALL_CITY, {"--batch", "4", "--zombies", "2,5", "--starve", "1:2", "--seed", "9"});
  const std::string tracePath = temporaryPath("trace");
  const Ended one = run(PROGRAM_PATH, plus(sweep, {"--jobs", "1", "--trace", tracePath}));
  const std::string trace = contentsOf(tracePath);
  const Ended eight = run(PROGRAM_PATH, plus(sweep, {"--jobs", "8", "--trace", tracePath}));
  ASSERT_EQ(exitStatus(one), 0) << one.err;
  ASSERT_EQ(exitStatus(eight), 0) << eight.err;
  EXPECT_EQ(eight.out, one.out);
  EXPECT_EQ(contentsOf(tracePath), trace);
  ::unlink(tracePath.c_str());

  // A row for every combination and run, in order: the zombies outside the starving limit.
  const std::vector<std::string> rows = linesOf(one.out);
  ASSERT_EQ(rows.size(), 1u + 2 * 2 * 4);
  EXPECT_EQ(rows[0],
            "size,humans,zombies,human_breed,zombie_breed,starve,day_limit,rng,seed,days,"
            "final_humans,final_zombies,outcome");
  std::size_t traceRows = 1;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> fields = fieldsOf(rows[i]);
    ASSERT_EQ(fields.size(), 13u) << rows[i];
    const std::size_t combination = (i - 1) / 4;
    EXPECT_EQ(fields[2], combination < 2 ? "2" : "5") << rows[i];
    EXPECT_EQ(fields[5], combination % 2 == 0 ? "1" : "2") << rows[i];
    EXPECT_EQ(fields[8], std::to_string(9 + (i - 1) % 4)) << rows[i];
    traceRows += std::stoul(fields[9]) + 1;
  }
  EXPECT_EQ(linesOf(trace).size(), traceRows);
  // The summary: the seed, the settings held, then the tables with a row per combination
  // under the swept settings.
  const std::vector<std::string> summary = linesOf(one.err);
  ASSERT_EQ(summary.size(), 18u) << one.err;
  EXPECT_EQ(summary[0].rfind("seed 9 ", 0), 0u) << summary[0];
  EXPECT_EQ(summary[2], "held: size 12, humans 40, human-breed 3, zombie-breed 8, days 200");
  EXPECT_EQ(summary[5].rfind("zombies  starve  runs  ", 0), 0u) << summary[5];
  EXPECT_EQ(summary[6].rfind("      2       1     4  ", 0), 0u) << summary[6];
  EXPECT_EQ(summary[9].rfind("      5       2     4  ", 0), 0u) << summary[9];
  EXPECT_EQ(summary[13].rfind("zombies  starve   mean", 0), 0u) << summary[13];
}

TEST(BatchProgramTest, WithoutASeedTheSummarySaysTheOneThatRepeatsIt) {
  const Ended clock = run(PROGRAM_PATH, plus(SMALL_CITY, {"--batch", "3", "--rng", "stream"}));
  ASSERT_EQ(exitStatus(clock), 0) << clock.err;
  std::istringstream summary(clock.err);
  std::string word;
  std::string seed;
  summary >> word >> seed;
  ASSERT_EQ(word, "seed");
  const Ended again =
      run(PROGRAM_PATH, plus(SMALL_CITY, {"--batch", "3", "--rng", "stream", "--seed", seed}));
  EXPECT_EQ(again.out, clock.out);
}

// The census of the interactive run with that seed, started and ended from piped answers: its
// day, humans and zombies.
std::vector<std::string> interactiveCensus(const std::vector<std::string>& arguments) {
  const std::string answers = temporaryPath("answers");
  std::ofstream(answers) << "y\nn\n";
  const Ended ended = run(PROGRAM_PATH, arguments, answers.c_str());
  ::unlink(answers.c_str());
  EXPECT_EQ(exitStatus(ended), 0);
  const std::size_t census = ended.out.find("CENSUS for DAY ");
  if (census == std::string::npos) return {};
  // The census as a terminal shows it.
  VtScreen screen(100, 50, true);
  screen.feed(ended.out.substr(census));
  const std::string day = screen.row(0).substr(15);
  return {day.substr(0, day.find(' ')), screen.row(1).substr(13), screen.row(2).substr(14)};
}

TEST(BatchProgramTest, ARowIsTheInteractiveRunOfItsSeed) {
  for (const char* rng : {"classic", "stream"}) {
    const Ended batch =
        run(PROGRAM_PATH, plus(SMALL_CITY, {"--batch", "3", "--seed", "700", "--rng", rng}));
    ASSERT_EQ(exitStatus(batch), 0) << batch.err;
    const std::vector<std::string> rows = linesOf(batch.out);
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::vector<std::string> fields = fieldsOf(rows[i]);
      SCOPED_TRACE(rows[i]);
      // Without a pause: the picks of a seeded run do not depend on the pace.
      const std::vector<std::string> census =
          interactiveCensus(plus(SMALL_CITY, {"--seed", fields[8], "--rng", rng, "--delay", "0"}));
      EXPECT_EQ(census, (std::vector<std::string>{fields[9], fields[10], fields[11]}));
    }
  }
}

TEST(BatchProgramTest, BadValuesAreRefusedWithOneLine) {
  const std::vector<std::vector<std::string>> lines = {
      {"--batch", "0"},
      {"--batch", "x"},
      {"--batch"},
      {"--batch", "2", "--zombies", "5:1"},
      {"--batch", "2", "--zombies", "1,,2"},
      {"--batch", "2", "--jobs", "0"},
      {"--jobs", "2"},
      {"--csv", "out.csv"},
      {"--humans", "5,6"},
      {"--batch", "2", "--delay", "5"},
      {"--batch", "2", "--shard", "3/2", "--seed", "1"},
      {"--batch", "2", "--shard", "1/2"},
      {"--batch", "2", "--shard", "x", "--seed", "1"},
      {"--batch", "2", "--size", "10", "--humans", "90:100"},
      {"--batch", "2", "--csv", "/no/such/folder/out.csv"},
  };
  for (const std::vector<std::string>& line : lines) {
    std::string shown;
    for (const std::string& argument : line) shown += argument + ' ';
    SCOPED_TRACE(shown);
    const Ended ended = run(PROGRAM_PATH, line);
    EXPECT_EQ(ended.out, "");
    const std::vector<std::string> err = linesOf(ended.err);
    if (line.back() == "/no/such/folder/out.csv") {
      // Not a usage error: the file cannot be made.
      EXPECT_EQ(exitStatus(ended), 1);
      ASSERT_EQ(err.size(), 1u) << ended.err;
      EXPECT_EQ(err[0].rfind("zombie-city: cannot create '/no/such/folder/out.csv': ", 0), 0u);
      continue;
    }
    EXPECT_EQ(exitStatus(ended), 2);
    ASSERT_EQ(err.size(), 2u) << ended.err;
    EXPECT_EQ(err[0].rfind("zombie-city: ", 0), 0u) << err[0];
    EXPECT_EQ(err[1] + '\n', TRY_HELP);
  }
}

TEST(BatchProgramTest, ProgressShowsOnlyOnATerminal) {
  const std::vector<std::string> arguments =
      plus(SMALL_CITY, {"--batch", "200", "--days", "1000", "--seed", "3", "--jobs", "2"});
  PtySession terminal(
      [&arguments] { return execWithoutStandardOutput(PROGRAM_PATH, arguments); },
      PtySession::Options());
  ASSERT_TRUE(terminal.waitFor(" runs/s, ", milliseconds(20000)));
  VtScreen during(100, 50);
  during.feed(terminal.output());
  // The opening line of the summary, and the progress on the row below it.
  EXPECT_EQ(during.row(0).rfind("seed 3 ", 0), 0u) << during.text();
  EXPECT_NE(during.row(1).find(" of 200 runs, "), std::string::npos) << during.text();
  EXPECT_NE(during.row(1).find(" left"), std::string::npos) << during.text();
  const int status = terminal.waitForExit(milliseconds(60000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // At the end the progress gives way to the summary's tables.
  VtScreen after(300, 50);
  after.feed(terminal.output());
  EXPECT_EQ(after.row(1), "") << after.text();
  EXPECT_EQ(after.row(2).rfind("held: size 12, humans 40, ", 0), 0u) << after.text();
  EXPECT_EQ(after.row(6).rfind(" 200  ", 0), 0u) << after.text();
  EXPECT_EQ(after.text().find(" runs/s"), std::string::npos) << after.text();

  const Ended piped = run(PROGRAM_PATH, arguments);
  ASSERT_EQ(exitStatus(piped), 0);
  EXPECT_EQ(piped.err.find('\r'), std::string::npos);
  EXPECT_EQ(piped.err.find("runs/s"), std::string::npos);
  EXPECT_EQ(linesOf(piped.err).size(), 12u) << piped.err;
}

TEST(BatchProgramTest, AWriteThatFailsEndsWithOneLineAndStatusOne) {
  const std::vector<std::string> batch = plus(SMALL_CITY, {"--batch", "3", "--seed", "1"});
  // The CSV on standard output, the summary on standard error.
  const int full = ::open("/dev/full", O_WRONLY);
  const std::string errPath = temporaryPath("full_err");
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int status = 0;
  ::waitpid(start(PROGRAM_PATH, batch, full, err), &status, 0);
  ::close(full);
  ::close(err);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::vector<std::string> lines = linesOf(contentsOf(errPath));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "zombie-city: cannot write to standard output: No space left on device; 0 rows kept");

  // The CSV into a file on a full disk: the summary goes to standard output.
  const Ended toFile = run(PROGRAM_PATH, plus(batch, {"--csv", "/dev/full"}));
  EXPECT_EQ(exitStatus(toFile), 1);
  EXPECT_EQ(toFile.err,
            "zombie-city: cannot write to '/dev/full': No space left on device; 0 rows kept\n");
  EXPECT_EQ(toFile.out.rfind("seed 1 ", 0), 0u) << toFile.out;

  // A pipe whose reader has gone.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);
  const int errFile = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::waitpid(start(PROGRAM_PATH, batch, pipeEnds[1], errFile), &status, 0);
  ::close(pipeEnds[1]);
  ::close(errFile);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  lines = linesOf(contentsOf(errPath));
  ::unlink(errPath.c_str());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "zombie-city: cannot write to standard output: Broken pipe; 0 rows kept");
}

class BatchStopTest : public ::testing::TestWithParam<int> {};

TEST_P(BatchStopTest, EndsByTheSignalWithWholeRowsWritten) {
  const int signalNumber = GetParam();
  const std::string csv = temporaryPath("stopped.csv");
  const int nothing = ::open("/dev/null", O_WRONLY);
  const pid_t child =
      start(PROGRAM_PATH, plus(SMALL_CITY, {"--batch", "1000000", "--seed", "5", "--csv", csv}),
            nothing, nothing);
  ::close(nothing);
  // Long enough for some runs to finish, far too short for all of them.
  std::this_thread::sleep_for(milliseconds(1500));
  ::kill(child, signalNumber);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), signalNumber);
  const std::string written = contentsOf(csv);
  ::unlink(csv.c_str());
  const std::vector<std::string> rows = linesOf(written);
  ASSERT_GE(rows.size(), 2u) << "no run was written";
  EXPECT_EQ(written.back(), '\n');
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(fieldsOf(rows[i]).size(), 13u) << "row " << i << ": " << rows[i];
    ASSERT_EQ(fieldsOf(rows[i])[8], std::to_string(5 + i - 1)) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchStopTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                           return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

}  // namespace
