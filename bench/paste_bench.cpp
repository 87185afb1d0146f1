// paste_bench COMMAND [MEGABYTES]: runs a zombie-city program on a 100 x 50 pseudo-terminal,
// pastes MEGABYTES (10 by default) of letters and an Enter at the start question, and reports
// how long the program took to answer (the input-failure line: the answer is too long) and
// the CPU time it used meanwhile. paste_bench --pty-alone [MEGABYTES] times the floor: the
// same paste into a raw terminal whose reader only reads it (as a raw "cat > /dev/null" does)
// and answers at its Enter.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "pty_session.h"

namespace {

// User and system time of a process so far, in seconds, from /proc.
double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t after = text.rfind(')');
  if (after == std::string::npos) return -1;
  std::size_t at = after + 2;
  double ticks = 0;
  for (int index = 3; index <= 15 && at < text.size(); ++index) {
    const std::size_t end = text.find(' ', at);
    if (index == 14 || index == 15) {
      ticks += std::strtod(text.substr(at, end - at).c_str(), nullptr);
    }
    at = end + 1;
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The floor's reader: raw mode, the question, then every byte read until the Enter.
int readOnly() {
  struct termios mode {};
  ::tcgetattr(STDIN_FILENO, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  const char question[] = "(Y or N): ";
  if (::write(STDOUT_FILENO, question, sizeof question - 1) < 0) return 1;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) return 1;
    if (std::memchr(buffer, '\r', static_cast<std::size_t>(count)) != nullptr) break;
  }
  const char answer[] = "INPUT FAILURE\r\n";
  if (::write(STDOUT_FILENO, answer, sizeof answer - 1) < 0) return 1;
  ::pause();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: paste_bench COMMAND|--pty-alone [MEGABYTES]\n");
    return 2;
  }
  const long megabytes = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10;
  const bool alone = std::strcmp(argv[1], "--pty-alone") == 0;
  PtySession session(
      [argv, alone] {
        if (alone) return readOnly();
        ::execl(argv[1], argv[1], static_cast<char*>(nullptr));
        return 127;
      },
      {});
  using std::chrono::milliseconds;
  const std::string failure = "INPUT FAILURE";
  if (!session.waitFor("(Y or N): ", milliseconds(10000))) return 1;
  std::string paste(static_cast<std::size_t>(megabytes) * 1024 * 1024, 'x');
  for (std::size_t i = 0; i < paste.size(); i += 61) paste[i] = 'q';
  const std::size_t before = session.output().size();
  const auto start = std::chrono::steady_clock::now();
  const double cpuBefore = cpuSeconds(session.pid());
  session.send(paste + "\r");
  if (!session.waitFor(failure, milliseconds(600000), before)) return 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = cpuSeconds(session.pid()) - cpuBefore;
  std::printf("paste of %ld MB at a question: answered after %.2f s, %.2f s of CPU\n", megabytes,
              seconds, cpu);
  session.signal(SIGTERM);
  session.waitForExit(milliseconds(5000));
  return 0;
}
