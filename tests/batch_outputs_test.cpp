// A batch's outputs are data, in the real program: two outputs that are one file are refused
// and left as they were; a file is kept until the batch can write its first row; a full disk
// keeps every whole row that fits; a stop request ends the batch within a second even while
// its output is blocked (a pipe, a FIFO, a terminal held by Ctrl-S) or a big city is being
// placed; threads or memory refused are one line; closed standard streams put nothing into a
// data file; rows reach a pipe soon; a long run's trace is whole and in order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "batch_program_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The wait status of a child that ends within `limit`; -1 (and the child killed) otherwise.
int waitAtMost(pid_t child, milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    if (Clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
}

void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The program run with standard output into `out` (opened by the caller), standard error
// into a file.
Ended runInto(const std::vector<std::string>& arguments, int out) {
  const std::string errPath = temporaryPath("into_err");
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Ended ended;
  ::waitpid(start(PROGRAM_PATH, arguments, out, err), &ended.status, 0);
  ::close(err);
  ended.err = contentsOf(errPath);
  ::unlink(errPath.c_str());
  return ended;
}

// The first `count` lines of text, each with its line end.
std::string firstLines(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < count && end != std::string::npos; ++i) {
    end = text.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  return end == std::string::npos ? text : text.substr(0, end);
}

const std::vector<std::string> EXPERIMENT = plus(SMALL_CITY, {"--batch", "40", "--seed", "1"});

TEST(BatchOutputsTest, OutputsThatAreOneFileAreRefusedAndLeftAsTheyWere) {
  const std::string file = temporaryPath("one.csv");
  // The same file by another name: through "/./", and through a symbolic link.
  const std::string dotted = file.substr(0, file.rfind('/')) + "/." + file.substr(file.rfind('/'));
  const std::string link = temporaryPath("link.csv");
  ::unlink(link.c_str());
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  const std::string other = temporaryPath("other.csv");
  struct Case {
    const char* what;
    std::vector<std::string> options;
    bool standardOutputOnTheFile;
  };
  const Case cases[] = {
      {"the CSV and the trace one path", {"--csv", file, "--trace", file}, false},
      {"the trace through /./", {"--csv", file, "--trace", dotted}, false},
      {"the trace through a link", {"--csv", file, "--trace", link}, false},
      {"the CSV on standard output's file", {"--csv", file}, true},
      {"the trace on standard output's file", {"--csv", other, "--trace", file}, true},
      {"the summary's file the CSV", {"--csv", file, "--summary", dotted}, false},
      {"the report the trace", {"--csv", other, "--trace", file, "--report", link}, false},
      {"the summary's file standard output's", {"--csv", other, "--summary", file}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(file, "precious\n");
    ::unlink(other.c_str());
    // Standard output opened as a shell's >> would, so that it holds on to the contents.
    const int out = c.standardOutputOnTheFile ? ::open(file.c_str(), O_WRONLY | O_APPEND)
                                              : ::open("/dev/null", O_WRONLY);
    const Ended ended = runInto(plus(EXPERIMENT, c.options), out);
    ::close(out);
    EXPECT_EQ(exitStatus(ended), 2);
    const std::vector<std::string> err = linesOf(ended.err);
    ASSERT_EQ(err.size(), 2u) << ended.err;
    EXPECT_NE(err[0].find(" is the same file as "), std::string::npos) << err[0];
    EXPECT_EQ(err[1], "Try 'zombie-city --help'.");
    EXPECT_EQ(contentsOf(file), "precious\n");
    EXPECT_NE(::access(other.c_str(), F_OK), 0) << "a file was made";
  }
  const Ended both = run(PROGRAM_PATH, plus(EXPERIMENT, {"--csv", "-", "--trace", "-"}));
  EXPECT_EQ(exitStatus(both), 2) << both.err;
  EXPECT_EQ(both.out, "");
  for (const std::string& path : {file, link, other}) ::unlink(path.c_str());
}

TEST(BatchOutputsTest, AFileIsKeptUntilTheBatchHasARowForIt) {
  const std::string keep = temporaryPath("keep.csv");
  const std::string made = temporaryPath("made.csv");
  // Another output cannot be made: the CSV is left as it was, or not made at all.
  for (const std::string& csv : {keep, made}) {
    SCOPED_TRACE(csv);
    write(keep, "precious\n");
    ::unlink(made.c_str());
    const Ended ended =
        run(PROGRAM_PATH, plus(EXPERIMENT, {"--csv", csv, "--trace", "/no/such/folder/t.csv"}));
    EXPECT_EQ(exitStatus(ended), 1);
    EXPECT_EQ(ended.err.rfind("zombie-city: cannot create '/no/such/folder/t.csv': ", 0), 0u)
        << ended.err;
    EXPECT_EQ(linesOf(ended.err).size(), 1u) << ended.err;
    EXPECT_EQ(contentsOf(keep), "precious\n");
    EXPECT_NE(::access(made.c_str(), F_OK), 0) << "the CSV was made";
  }
  // Stopped while the first city is placed: no row, and the file as it was.
  write(keep, "precious\n");
  const int nothing = ::open("/dev/null", O_WRONLY);
  const pid_t child = start(PROGRAM_PATH,
                            {"--batch", "2", "--size", "1000", "--humans", "999995", "--zombies",
                             "5", "--jobs", "1", "--seed", "1", "--csv", keep},
                            nothing, nothing);
  ::close(nothing);
  std::this_thread::sleep_for(milliseconds(300));
  ::kill(child, SIGTERM);
  const int status = waitAtMost(child, milliseconds(1000));
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(contentsOf(keep), "precious\n");
  ::unlink(keep.c_str());
}

// A fake small disk: the file may not grow past 20000 bytes (the write past it fails with
// EFBIG), in the middle of a buffer and of a row.
TEST(BatchOutputsTest, AFullDiskKeepsEveryWholeRowThatFits) {
  const std::vector<std::string> experiment =
      plus(SMALL_CITY, {"--batch", "3000", "--seed", "1", "--jobs", "2"});
  const Ended whole = run(PROGRAM_PATH, experiment);
  ASSERT_EQ(exitStatus(whole), 0) << whole.err;
  const std::vector<std::string> rows = linesOf(whole.out);
  ASSERT_GT(whole.out.size(), 40000u);
  constexpr unsigned long long LIMIT = 20000;
  const std::string path = temporaryPath("full.csv");
  for (bool toFile : {true, false}) {
    SCOPED_TRACE(toFile ? "--csv FILE" : "standard output into a file");
    ::unlink(path.c_str());
    Limits limits;
    limits.fileBytes = LIMIT;
    Ended ended;
    if (toFile) {
      ended = run(PROGRAM_PATH, plus(experiment, {"--csv", path}), "/dev/null", limits);
    } else {
      const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const std::string errPath = temporaryPath("full_err");
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::waitpid(start(PROGRAM_PATH, experiment, out, err, "/dev/null", limits), &ended.status, 0);
      ::close(out);
      ::close(err);
      ended.err = contentsOf(errPath);
      ::unlink(errPath.c_str());
    }
    EXPECT_EQ(exitStatus(ended), 1);
    const std::string written = contentsOf(path);
    const std::size_t kept = linesOf(written).size();
    ASSERT_GE(kept, 2u);
    // The rows the file holds are the first rows, whole, and the next would not have fitted.
    EXPECT_TRUE(written == firstLines(whole.out, kept)) << "the file does not end at a row";
    EXPECT_GT(written.size() + rows[kept].size() + 1, LIMIT);
    const std::vector<std::string> err = linesOf(ended.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(), "zombie-city: cannot write to " +
                              (toFile ? "'" + path + "'" : std::string("standard output")) +
                              ": File too large; " + std::to_string(kept - 1) + " rows kept");
  }
  ::unlink(path.c_str());
}

// Where the rows go while the stop request comes: nowhere that takes them.
enum class Blocked { Pipe, Fifo, FifoWithoutReader, Terminal };

struct StopCase {
  Blocked output;
  int signalNumber;
};

std::string nameOf(const StopCase& c) {
  const char* outputs[] = {"Pipe", "Fifo", "FifoWithoutReader", "Terminal"};
  const char* signal = c.signalNumber == SIGINT    ? "Interrupt"
                       : c.signalNumber == SIGTERM ? "Terminate"
                                                   : "HangUp";
  return std::string(outputs[static_cast<int>(c.output)]) + signal;
}

class BlockedStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(BlockedStopTest, EndsWithinASecondByTheSignal) {
  const StopCase c = GetParam();
  std::vector<std::string> arguments =
      plus(SMALL_CITY, {"--batch", "1000000", "--seed", "5", "--jobs", "2"});
  const std::string fifo = temporaryPath("stop.fifo");
  int out = -1;
  int unread = -1;  // the end nobody reads
  if (c.output == Blocked::Pipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    unread = ends[0];
    out = ends[1];
  } else if (c.output == Blocked::Terminal) {
    int terminal = -1;
    ASSERT_EQ(::openpty(&unread, &terminal, nullptr, nullptr, nullptr), 0);
    out = terminal;
    // Ctrl-S: the terminal holds its output. A poll still finds room there, and the write
    // blocks all the same; only the signal breaks it off.
    ASSERT_EQ(::write(unread, "\x13", 1), 1);
  } else {
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    if (c.output == Blocked::Fifo) unread = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    arguments = plus(arguments, {"--csv", fifo});
    out = ::open("/dev/null", O_WRONLY);
  }
  const int err = ::open("/dev/null", O_WRONLY);
  const pid_t child = start(PROGRAM_PATH, arguments, out, err);
  ::close(out);
  ::close(err);
  // Long enough to fill any of the outputs and block there.
  std::this_thread::sleep_for(milliseconds(800));
  ASSERT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "it ended before the signal";
  ::kill(child, c.signalNumber);
  const int status = waitAtMost(child, milliseconds(1000));
  if (unread >= 0) ::close(unread);
  ::unlink(fifo.c_str());
  ASSERT_NE(status, -1) << "still running a second after the signal";
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), c.signalNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, BlockedStopTest,
    ::testing::Values(StopCase{Blocked::Pipe, SIGTERM}, StopCase{Blocked::Pipe, SIGINT},
                      StopCase{Blocked::Pipe, SIGHUP}, StopCase{Blocked::Fifo, SIGTERM},
                      StopCase{Blocked::Fifo, SIGINT}, StopCase{Blocked::FifoWithoutReader, SIGINT},
                      StopCase{Blocked::FifoWithoutReader, SIGTERM},
                      StopCase{Blocked::Terminal, SIGTERM}),
    [](const auto& info) { return nameOf(info.param); });

// Placing a full city of a million cells takes over a second, and a day of a nearly full one
// up to half a second; the city looks for the stop within them, so the batch ends in a small
// part of the second it may take (half a second leaves room for a slow machine).
TEST(BatchOutputsTest, ABigCityStopsWhileItIsPlacedAndWhileItsDaysRun) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitized city's pass takes several times as long: the limit is for the "
                  "program as built";
#endif
  for (const auto& [humans, wait] : {std::pair{"999995", 100}, std::pair{"999000", 2000}}) {
    SCOPED_TRACE(std::string(humans) + " humans, signalled after " + std::to_string(wait) + " ms");
    const int nothing = ::open("/dev/null", O_WRONLY);
    const pid_t child = start(PROGRAM_PATH,
                              {"--batch", "4", "--size", "1000", "--humans", humans, "--zombies",
                               "5", "--jobs", "2", "--seed", "1", "--csv", "/dev/null"},
                              nothing, nothing);
    ::close(nothing);
    std::this_thread::sleep_for(milliseconds(wait));
    ::kill(child, SIGTERM);
    const int status = waitAtMost(child, milliseconds(500));
    ASSERT_NE(status, -1) << "still running half a second after the signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  }
}

TEST(BatchOutputsTest, RefusedThreadsAndMemoryAreOneLine) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's own memory does not fit an address-space limit";
#endif
  // 1024 threads' stacks do not fit into 512 MiB of address space: some start, not all.
  const std::vector<std::string> experiment = plus(SMALL_CITY, {"--batch", "2000", "--seed", "1"});
  const Ended reference = run(PROGRAM_PATH, plus(experiment, {"--jobs", "2"}));
  Limits limits;
  limits.addressBytes = 512ull << 20;
  const Ended many = run(PROGRAM_PATH, plus(experiment, {"--jobs", "1024"}), "/dev/null", limits);
  EXPECT_EQ(exitStatus(many), 0) << many.err;
  EXPECT_TRUE(many.out == reference.out) << "the rows differ from those of two workers";
  std::size_t said = 0;
  for (const std::string& line : linesOf(many.err)) {
    if (line.rfind("zombie-city: started ", 0) == 0) {
      ++said;
      EXPECT_NE(line.find(" of 1024 workers ("), std::string::npos) << line;
      EXPECT_NE(line.find("); going on with "), std::string::npos) << line;
    }
  }
  EXPECT_EQ(said, 1u) << many.err;

  // A full city of a million cells (its grid and 999,005 organisms of a cache line each) does
  // not fit into 64 MiB.
  limits.addressBytes = 64ull << 20;
  const Ended big = run(PROGRAM_PATH,
                        {"--batch", "1", "--size", "1000", "--humans", "999000", "--zombies", "5",
                         "--seed", "1", "--jobs", "1"},
                        "/dev/null", limits);
  EXPECT_EQ(exitStatus(big), 1) << "status " << big.status << ": " << big.err;
  const std::vector<std::string> err = linesOf(big.err);
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.back(), "zombie-city: no memory for a city of 1000 x 1000 cells");
}

TEST(BatchOutputsTest, ClosedStandardStreamsPutNothingIntoTheData) {
  const Ended reference = run(PROGRAM_PATH, EXPERIMENT);
  ASSERT_EQ(exitStatus(reference), 0);
  const std::string csv = temporaryPath("closed.csv");
  const int err = ::open("/dev/null", O_WRONLY);
  // Standard output closed: the CSV file gets the rows and nothing else.
  int status = 0;
  ::waitpid(start(PROGRAM_PATH, plus(EXPERIMENT, {"--csv", csv}), -1, err), &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(contentsOf(csv) == reference.out) << contentsOf(csv);
  ::unlink(csv.c_str());
  ::close(err);
  // Standard error closed: the rows all the same.
  const std::string outPath = temporaryPath("closed_out");
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::waitpid(start(PROGRAM_PATH, EXPERIMENT, out, -1), &status, 0);
  ::close(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(contentsOf(outPath) == reference.out);
  ::unlink(outPath.c_str());
  // Standard output closed, and the CSV meant for it: said, before any run.
  const std::string errPath = temporaryPath("closed_err");
  const int errFile = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::waitpid(start(PROGRAM_PATH, EXPERIMENT, -1, errFile), &status, 0);
  ::close(errFile);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(contentsOf(errPath),
            "zombie-city: cannot write to standard output: it was closed when the program "
            "started\n");
  ::unlink(errPath.c_str());
}

TEST(BatchOutputsTest, ADashIsStandardOutputAndAnEmptyShardSaysSo) {
  const Ended reference = run(PROGRAM_PATH, EXPERIMENT);
  const Ended dash = run(PROGRAM_PATH, plus(EXPERIMENT, {"--csv", "-"}));
  EXPECT_EQ(exitStatus(dash), 0) << dash.err;
  EXPECT_TRUE(dash.out == reference.out);
  EXPECT_NE(::access("-", F_OK), 0) << "a file named - was made";

  const std::string csv = temporaryPath("dash.csv");
  const std::string trace = temporaryPath("dash_trace.csv");
  const Ended traced = run(PROGRAM_PATH, plus(EXPERIMENT, {"--csv", csv, "--trace", trace}));
  const Ended dashTrace = run(PROGRAM_PATH, plus(EXPERIMENT, {"--csv", csv, "--trace", "-"}));
  EXPECT_EQ(exitStatus(dashTrace), 0) << dashTrace.err;
  EXPECT_TRUE(dashTrace.out == contentsOf(trace));
  // The summary goes to standard error, out of the trace's way.
  EXPECT_EQ(dashTrace.err.rfind("seed 1 ", 0), 0u) << dashTrace.err;
  EXPECT_EQ(traced.out.rfind("seed 1 ", 0), 0u) << traced.out;
  ::unlink(csv.c_str());
  ::unlink(trace.c_str());

  const Ended empty =
      run(PROGRAM_PATH, plus(SMALL_CITY, {"--batch", "21", "--seed", "1", "--shard", "22/22"}));
  EXPECT_EQ(exitStatus(empty), 0) << empty.err;
  EXPECT_EQ(empty.out, "");
  EXPECT_NE(empty.err.find("; part 22 of 22: no rows of 21\n"), std::string::npos) << empty.err;
}

TEST(BatchOutputsTest, RowsReachAPipeWithinASecond) {
  // One worker on the default city: a run takes a few tens of milliseconds, so a 64 KiB
  // buffer would fill only after many seconds.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const int err = ::open("/dev/null", O_WRONLY);
  const auto started = Clock::now();
  const pid_t child =
      start(PROGRAM_PATH, {"--batch", "100000", "--seed", "1", "--jobs", "1"}, ends[1], err);
  ::close(ends[1]);
  ::close(err);
  std::string read;
  char buffer[4096];
  // The header, then the first row.
  while (std::count(read.begin(), read.end(), '\n') < 2 &&
         Clock::now() - started < std::chrono::seconds(5)) {
    struct pollfd ready {};
    ready.fd = ends[0];
    ready.events = POLLIN;
    if (::poll(&ready, 1, 100) == 0) continue;
    const ssize_t count = ::read(ends[0], buffer, sizeof buffer);
    if (count <= 0) break;
    read.append(buffer, static_cast<std::size_t>(count));
  }
  const auto took = Clock::now() - started;
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  ::close(ends[0]);
  ASSERT_GE(std::count(read.begin(), read.end(), '\n'), 2) << read;
  EXPECT_LT(took, std::chrono::seconds(1));
}

// Seed 20's run lasts 11025 days: its trace passes through the spill twice.
TEST(BatchOutputsTest, ALongRunsTraceIsWholeAndInOrder) {
  const std::string csv = temporaryPath("long.csv");
  const std::string trace = temporaryPath("long_trace.csv");
  const Ended ended = run(PROGRAM_PATH, {"--batch", "8", "--seed", "14", "--days", "20000",
                                         "--jobs", "4", "--csv", csv, "--trace", trace});
  ASSERT_EQ(exitStatus(ended), 0) << ended.err;
  const std::vector<std::string> rows = linesOf(contentsOf(csv));
  const std::vector<std::string> days = linesOf(contentsOf(trace));
  ASSERT_EQ(rows.size(), 9u);
  std::size_t at = 1;
  bool long_run = false;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> row = fieldsOf(rows[i]);
    const int last = std::stoi(row[9]);
    long_run = long_run || last > 2 * 4096;
    for (int day = 0; day <= last; ++day, ++at) {
      ASSERT_LT(at, days.size());
      const std::vector<std::string> fields = fieldsOf(days[at]);
      ASSERT_EQ(fields[8], row[8]) << "trace row " << at;
      ASSERT_EQ(fields[9], std::to_string(day)) << "trace row " << at;
    }
    // The last day's counts are the run's final ones.
    EXPECT_EQ(fieldsOf(days[at - 1])[10], row[10]);
    EXPECT_EQ(fieldsOf(days[at - 1])[11], row[11]);
  }
  EXPECT_EQ(at, days.size());
  EXPECT_TRUE(long_run);
  ::unlink(csv.c_str());
  ::unlink(trace.c_str());
}

}  // namespace
