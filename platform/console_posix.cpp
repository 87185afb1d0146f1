// The console layer on a VT-compatible terminal (Linux, macOS, BSD): termios for raw keys,
// ANSI sequences for colours and the cursor, one buffered standard output for everything.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <streambuf>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/vt_sequences.h"

namespace console {
namespace {

constexpr int BOARD_COLUMNS_NEEDED = 41;
constexpr int ROWS_NEEDED = 48;  // blank row, header, 41 board rows, census, question
// Far more than one drawn day (about 9 KB), so a frame never fills it and leaves in one write.
constexpr std::size_t OUTPUT_BUFFER_BYTES = 1 << 18;
char outputBuffer[OUTPUT_BUFFER_BYTES];

const char SHOW_CURSOR[] = "\x1b[?25h";
const char HIDE_CURSOR[] = "\x1b[?25l";
const char BEGIN_SYNCHRONIZED[] = "\x1b[?2026h";
const char END_SYNCHRONIZED[] = "\x1b[?2026l";
// What a signal handler writes to leave the screen usable, whatever was half drawn.
const char RESTORE_SCREEN[] = "\x1b[?2026l\x1b[0m\x1b[?25h";

// State the signal handlers read: plain data, written only outside the handlers.
struct termios savedTermios;
struct termios rawTermios;
volatile std::sig_atomic_t stdinIsTerminal = 0;
volatile std::sig_atomic_t cursorHidden = 0;

// Signals that end the program. SIGPIPE (standard output closed under it, as by `| head`) and
// SIGABRT (an uncaught exception) would otherwise leave the terminal raw.
const int FATAL_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT};

void writeAll(const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(STDOUT_FILENO, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: write(2) and tcsetattr only.
void restoreTerminalFromHandler() {
  writeAll(RESTORE_SCREEN, sizeof RESTORE_SCREEN - 1);
  if (stdinIsTerminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
}

void onFatalSignal(int signalNumber) {
  const int savedErrno = errno;
  restoreTerminalFromHandler();
  // Die of the same signal, so the parent sees the usual status.
  std::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
  errno = savedErrno;
}

void onSuspend(int) {
  const int savedErrno = errno;
  restoreTerminalFromHandler();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  ::raise(SIGTSTP);
  // Stopped here until SIGCONT; then take the terminal back as it was.
  struct sigaction action {};
  action.sa_handler = onSuspend;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, nullptr);
  if (stdinIsTerminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios);
  if (cursorHidden) writeAll(HIDE_CURSOR, sizeof HIDE_CURSOR - 1);
  errno = savedErrno;
}

void installHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signalNumber, &action, nullptr);
}

// std::cout's buffer while the program runs: passes every byte on to C's stdout, so that
// prompts, the board and printf's key echo share one buffer and keep their order, and shows
// the board's code page 437 line bytes as UTF-8.
class BoxDrawingToUtf8 : public std::streambuf {
 protected:
  int_type overflow(int_type character) override {
    if (traits_type::eq_int_type(character, traits_type::eof()))
      return traits_type::not_eof(character);
    put(static_cast<unsigned char>(character));
    return character;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    for (std::streamsize i = 0; i < count; ++i) put(static_cast<unsigned char>(text[i]));
    return count;
  }
  int sync() override { return std::fflush(stdout) == 0 ? 0 : -1; }

 private:
  static void put(unsigned char byte) {
    if (const char* utf8 = utf8ForBoxByte(byte)) {
      std::fputs(utf8, stdout);
    } else {
      std::putc(byte, stdout);
    }
  }
};

BoxDrawingToUtf8 boxDrawingBuffer;
std::streambuf* savedCoutBuffer = nullptr;

// Standard input as a byte source, terminal or not.
class StandardInputBytes : public ByteSource {
 public:
  int next(int timeoutMs) override {
    if (ended_) return END;
    for (;;) {
      struct pollfd descriptor {
        STDIN_FILENO, POLLIN, 0
      };
      int ready = ::poll(&descriptor, 1, timeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return TIMED_OUT;
      unsigned char byte = 0;
      ssize_t count = ::read(STDIN_FILENO, &byte, 1);
      if (count < 0 && errno == EINTR) continue;
      if (count == 1) return byte;
      ended_ = true;
      return END;
    }
  }

 private:
  bool ended_ = false;
};

StandardInputBytes standardInputBytes;
KeyDecoder keyDecoder(standardInputBytes);

void warnIfWindowTooSmall() {
  struct winsize size {};
  if (!::isatty(STDOUT_FILENO) || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_col == 0 || size.ws_row == 0) return;  // a terminal that does not say
  if (size.ws_col >= BOARD_COLUMNS_NEEDED && size.ws_row >= ROWS_NEEDED) return;
  std::fprintf(stderr,
               "zombie-city: this window is %d x %d; the board and census need at least "
               "%d columns and %d rows.\n",
               size.ws_col, size.ws_row, BOARD_COLUMNS_NEEDED, ROWS_NEEDED);
}

}  // namespace

Terminal::Terminal() {
  // Whole frames leave in one write; readKey and presentFrame flush. (Given no buffer of its
  // own, the C library would ignore the size and use a small one.)
  std::setvbuf(stdout, outputBuffer, _IOFBF, OUTPUT_BUFFER_BYTES);
  savedCoutBuffer = std::cout.rdbuf(&boxDrawingBuffer);
  warnIfWindowTooSmall();

  if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &savedTermios) == 0) {
    rawTermios = savedTermios;
    // Keys arrive one at a time and unechoed; Ctrl-C and Ctrl-Z keep working.
    rawTermios.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    rawTermios.c_cc[VMIN] = 1;
    rawTermios.c_cc[VTIME] = 0;
    stdinIsTerminal = 1;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios);
  }
  for (int signalNumber : FATAL_SIGNALS) installHandler(signalNumber, onFatalSignal);
  installHandler(SIGTSTP, onSuspend);
}

Terminal::~Terminal() {
  if (cursorHidden) showCursor();
  std::fflush(stdout);
  for (int signalNumber : FATAL_SIGNALS) std::signal(signalNumber, SIG_DFL);
  std::signal(SIGTSTP, SIG_DFL);
  if (stdinIsTerminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  stdinIsTerminal = 0;
  std::cout.rdbuf(savedCoutBuffer);
}

Handle standardOutput() { return Handle{}; }

void setTextAttribute(Handle, std::uint16_t attribute) { std::cout << sgrForAttribute(attribute); }

void setCursorPosition(Handle, int x, int y) {
  std::cout << "\x1b[" << (y + 1) << ';' << (x + 1) << 'H';
}

void clearWindow() { std::cout << "\x1b[H\x1b[2J\x1b[3J"; }

void hideCursor() {
  cursorHidden = 1;
  std::cout << HIDE_CURSOR;
}

void showCursor() {
  std::cout << SHOW_CURSOR;
  cursorHidden = 0;
}

void beginFrame() { std::cout << BEGIN_SYNCHRONIZED; }

void presentFrame() {
  std::cout << END_SYNCHRONIZED;
  std::fflush(stdout);
}

std::uint64_t tickCount() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

void sleepUntil(std::uint64_t tick) {
  for (std::uint64_t now = tickCount(); now < tick; now = tickCount()) {
    const std::uint64_t remaining = tick - now;
    struct timespec pause {};
    pause.tv_sec = static_cast<time_t>(remaining / 1000u);
    pause.tv_nsec = static_cast<long>((remaining % 1000u) * 1000000u);
    ::nanosleep(&pause, nullptr);
  }
}

int readKey() {
  std::fflush(stdout);
  return keyDecoder.next();
}

}  // namespace console
