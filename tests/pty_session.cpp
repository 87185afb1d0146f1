/*
 * Runs a program or a function in a child process on a pseudo-terminal and plays the user at the
 * other end. The constructors all lead to start, which forks; afterwards the parent writes keys
 * with send and gathers the child's output through pump. Output is read only while some wait
 * function is running, as no thread does it in the background. waitForExit reaps the child and
 * records its status, and the destructor kills a child that was not reaped.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#if defined(__APPLE__)
#include <util.h>  // forkpty
#else
#include <pty.h>
#endif
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

// The state letter is the first field after the bracketed command name. If the process is gone,
// nothing is read, state stays 0 and the answer is false.
bool processIsStopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  std::getline(stat, field, ')');
  char state = 0;
  stat >> state;
  return state == 'T';
}

// Returns only if execv fails, so callers follow it with _exit. argv points into command's own
// strings, and execv does no PATH search: the first element must be a path.
void execCommand(const Command& command) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
}

PtySession::PtySession(const std::string& program, Options options)
    : PtySession(Command{program}, options) {}

PtySession::PtySession(const Command& command, Options options) {
  start(
      [&command] {
        execCommand(command);
        ::_exit(127);
      },
      options);
}

PtySession::PtySession(const std::string& program, const std::vector<std::string>& arguments,
                       Options options) {
  // Made before the fork: the child only execs.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  start(
      [&argv] {
        ::execv(argv[0], argv.data());
        ::_exit(127);
      },
      options);
}

// The body's return value becomes the exit status. _exit skips exit handlers and does not flush
// stdio buffers, so the forked copy of the test process does not run its parent's cleanup.
PtySession::PtySession(const std::function<int()>& body, Options options) {
  start([&body] { ::_exit(body()); }, options);
}

void PtySession::start(const std::function<void()>& exec, Options options) {
  int pipeEnds[2] = {-1, -1};
  if (options.stdinFromPipe && ::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  struct winsize size {};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  // The size is handed over at creation, so the child finds the right window from its first look.
  child_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error("forkpty");
  if (child_ == 0) {
    if (options.stdinFromPipe) {
      // forkpty made the terminal standard input; the pipe replaces it.
      ::dup2(pipeEnds[0], STDIN_FILENO);
      // If the pipe's end already is descriptor 0, closing it would take away the standard input
      // just set up.
      if (pipeEnds[0] != STDIN_FILENO) ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
    }
    ::setenv("TERM", "xterm-256color", 1);
    exec();
    ::_exit(127);
  }
  if (options.stdinFromPipe) {
    ::close(pipeEnds[0]);
    // From here on a non-negative inputPipe_ makes send write to the pipe instead of the terminal.
    inputPipe_ = pipeEnds[1];
  }
}

PtySession::~PtySession() {
  // Once waitForExit has reaped the child, its pid may belong to another process, so it must not
  // be signalled again.
  if (child_ > 0 && status_ == -1) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  if (inputPipe_ >= 0) ::close(inputPipe_);
  if (master_ >= 0) ::close(master_);
}

// A write may take only part of the bytes, so the loop goes on from where it stopped. An
// interrupted write is repeated; other failures throw.
void PtySession::send(const std::string& bytes) {
  const int fd = inputPipe_ >= 0 ? inputPipe_ : master_;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("write to the child");
    done += static_cast<std::size_t>(n);
  }
}

void PtySession::closeInput() {
  if (inputPipe_ >= 0) ::close(inputPipe_);
  // The -1 keeps the destructor from closing the descriptor a second time. A later send would go
  // to the terminal.
  inputPipe_ = -1;
}

void PtySession::signal(int signalNumber) { ::kill(child_, signalNumber); }

// Setting a new size on the master makes the kernel send SIGWINCH to the terminal's foreground
// process group.
void PtySession::resize(int columns, int rows) {
  struct winsize size {};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

// Closing the master hangs up the terminal, as when a user closes the window. From then on pump
// reads nothing more.
void PtySession::closeWindow() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

// True means that more may come, even if this call timed out without reading. False means that the
// output has ended or the window is closed.
bool PtySession::pump(std::chrono::milliseconds timeout) {
  // Sleeping for the timeout keeps waitForExit from spinning once the window is closed.
  if (master_ < 0) {
    ::usleep(static_cast<useconds_t>(timeout.count()) * 1000);
    return false;
  }
  struct pollfd descriptor {
    master_, POLLIN, 0
  };
  const int ready = ::poll(&descriptor, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return true;
  char buffer[65536];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // EIO: every slave side is closed
  const std::string chunk(buffer, static_cast<std::size_t>(n));
  output_ += chunk;
  if (onOutput_) onOutput_(chunk, std::chrono::steady_clock::now());
  return true;
}

// Searches the gathered output again after each read, so text split over two reads is found. Text
// that arrived before the call counts too, if it lies at or after `from`.
bool PtySession::waitFor(const std::string& text, std::chrono::milliseconds timeout,
                         std::size_t from) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (output_.find(text, from) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (!pump(std::min(left, std::chrono::milliseconds(50)))) {
      return output_.find(text, from) != std::string::npos;
    }
  }
  return true;
}

// Returns the raw wait status, to be taken apart with WIFEXITED and the like, or -1 on timeout.
int PtySession::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      // Take what the child wrote before it went.
      while (master_ >= 0 && pump(std::chrono::milliseconds(0))) {
        struct pollfd descriptor {
          master_, POLLIN, 0
        };
        // pump also returns true when nothing was waiting, so without this check the loop would
        // not end while another process holds the terminal open.
        if (::poll(&descriptor, 1, 0) <= 0) break;
      }
      status_ = status;
      return status;
    }
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    // Reading while waiting keeps the terminal's buffer from filling up, which would block the
    // child in a write before it could exit.
    pump(std::chrono::milliseconds(20));
  }
}

bool PtySession::terminalIsCooked() const {
  const struct termios settings = terminalSettings();
  return (settings.c_lflag & ICANON) && (settings.c_lflag & ECHO);
}

void PtySession::cookTerminal() {
  // The current settings are read first so that only these three flags change.
  struct termios settings = terminalSettings();
  settings.c_lflag |= ICANON | ECHO | IEXTEN;
  ::tcsetattr(master_, TCSANOW, &settings);
}

void PtySession::setTerminalSettings(const struct termios& settings) {
  ::tcsetattr(master_, TCSANOW, &settings);
}

bool PtySession::waitUntilCooked(bool cooked, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (terminalIsCooked() != cooked) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A change of mode gives no event to wait for, so the settings are checked again after at most
    // 10 ms, and output is gathered meanwhile.
    pump(std::chrono::milliseconds(10));
  }
  return true;
}

struct termios PtySession::terminalSettings() const {
  // Zeroed first: if tcgetattr fails, for example after closeWindow, no flag is set and
  // terminalIsCooked answers false.
  struct termios settings {};
  ::tcgetattr(master_, &settings);
  return settings;
}
