// Where the output goes and what happens when it cannot go: each drawn day leaves in one
// write, whole, inside synchronized output, with the window's clearing carried by the first;
// a frame far larger than any pipe's buffer arrives whole through a non-blocking descriptor;
// a full disk or a closed descriptor ends the program with a message and status 1; a window
// that closes ends it as a hang-up; output that nobody reads any more ends it by SIGPIPE.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each write(2) of the program, as one message of a packet socket that stands for its terminal.
std::vector<std::string> writesOf(const Command& program, const std::string& input, int& status) {
  int sockets[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets) != 0) return {};
  const pid_t child = startWithInput(program, input, sockets[1], sockets[0]);
  ::close(sockets[1]);
  std::vector<std::string> writes;
  std::vector<char> buffer(1 << 20);
  for (ssize_t n; (n = ::recv(sockets[0], buffer.data(), buffer.size(), 0)) > 0;) {
    writes.emplace_back(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(sockets[0]);
  ::waitpid(child, &status, 0);
  return writes;
}

TEST(OutputTest, EachDayLeavesInOneWriteInsideSynchronizedOutput) {
  int status = 0;
  const std::vector<std::string> writes = writesOf(FAST_PROGRAM, "y\nn\n", status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::vector<const std::string*> days;
  for (const std::string& write : writes) {
    if (write.find(FRAME_BEGINS) != std::string::npos) days.push_back(&write);
  }
  // The fast program's seed runs to the day limit.
  ASSERT_EQ(days.size(), 1000u);
  for (const std::string* day : days) {
    ASSERT_EQ(count(*day, FRAME_BEGINS), 1);
    ASSERT_EQ(count(*day, FRAME_ENDS), 1);
    ASSERT_EQ(day->compare(day->size() - (sizeof FRAME_ENDS - 1), std::string::npos, FRAME_ENDS),
              0);
  }
  // The window is cleared by the program itself, in the write of the first day, before it.
  const std::string& first = *days.front();
  const std::size_t clearing = first.find("\x1b[H\x1b[2J");
  ASSERT_NE(clearing, std::string::npos);
  EXPECT_LT(clearing, first.find(FRAME_BEGINS));
}

// A city of 100 x 100 cells: its first day is about 120 KB, more than a pipe holds, written
// to a non-blocking pipe read slowly.
TEST(OutputTest, FrameLargerThanThePipeArrivesWholeThroughANonBlockingDescriptor) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::fcntl(out[1], F_SETFL, ::fcntl(out[1], F_GETFL) | O_NONBLOCK), 0);
  const pid_t child = startWithInput(LARGE_CITY_PROGRAM, "y\nn\n", out[1], out[0]);
  ::close(out[1]);
  ASSERT_GT(child, 0);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(n));
    ::usleep(200);
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::size_t dayEnd = output.find(FRAME_ENDS);
  ASSERT_NE(dayEnd, std::string::npos);
  EXPECT_GT(dayEnd, 65536u);
  VtScreen screen(250, 215, /*lineFeedReturns=*/true);
  screen.feed(output);
  // The one day of this build, every cell a glyph, the census counting what the board shows.
  const Glyphs glyphs = ruledBoardGlyphs(screen, 2, 100);
  EXPECT_EQ(glyphs.others, 0);
  EXPECT_EQ(censusCount(screen, "Human Count"), glyphs.humans);
  EXPECT_EQ(censusCount(screen, "Zombie Count"), glyphs.zombies);
  EXPECT_GT(glyphs.humans, 0);
}

struct FailureCase {
  const char* name;
  const char* message;
  bool closeOutput;  // a closed descriptor, or else a full disk
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class OutputFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(OutputFailureTest, EndsWithOneLineOnStandardErrorAndStatusOne) {
  const FailureCase c = GetParam();
  // Keys from the terminal (taken raw, so it must come back), output nowhere it can go.
  PtySession session(
      [c] {
        if (c.closeOutput) {
          ::close(STDOUT_FILENO);
        } else {
          const int full = ::open("/dev/full", O_WRONLY);
          ::dup2(full, STDOUT_FILENO);
        }
        execCommand(FAST_PROGRAM);
        return 127;
      },
      {});
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string line = std::string("zombie-city: cannot write to standard output: ") +
                           c.message + "\r\n";
  EXPECT_EQ(count(session.output(), line), 1) << session.output();
  EXPECT_TRUE(session.terminalIsCooked());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OutputFailureTest,
    ::testing::Values(FailureCase{"FullDisk", "No space left on device", false},
                      FailureCase{"ClosedDescriptor", "Bad file descriptor", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The window closes during a run started from a shell: the program is not the one the
// terminal's hang-up signals, and learns of it from its next write.
TEST(OutputTest, WindowClosedDuringARunEndsItAsAHangUp) {
  PtySession session(
      [] {
        const pid_t program = ::fork();
        if (program == 0) {
          execCommand(SLOW_PROGRAM);
          ::_exit(127);
        }
        ::signal(SIGHUP, SIG_IGN);  // the shell outlives the window here, to report on it
        int status = 0;
        ::waitpid(program, &status, 0);
        return WIFSIGNALED(status) ? 100 + WTERMSIG(status) : WEXITSTATUS(status);
      },
      {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_NE(waitForFrames(session, 0, 3, milliseconds(5000)), std::string::npos);
  session.closeWindow();
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 100 + SIGHUP);
}

TEST(OutputTest, ClosedPipeEndsItBySigpipeWithTheTerminalRestored) {
  // As `zombie-city | head -c 0` would leave it: keys from the terminal, output into a pipe
  // that nobody reads any more.
  PtySession session(
      [] {
        int ends[2];
        if (::pipe(ends) != 0) return 120;
        ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        execCommand(FAST_PROGRAM);
        return 127;
      },
      {});
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  EXPECT_TRUE(session.terminalIsCooked());
}

}  // namespace
