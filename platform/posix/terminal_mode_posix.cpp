#include "platform/posix/terminal_mode_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "platform/vt/vt_sequences.h"

namespace console {
namespace {

// Signals whose default action ends the process. Each is caught to give the terminal back
// first; the process then dies of it all the same (a crash still dumps core).
const int ENDING_SIGNALS[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#if defined(SIGPOLL) && defined(__linux__)
    SIGPOLL,
#endif
};
// Faults may come from a stack overflow: their handler runs on a stack of its own.
const int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// Written before any handler is installed, and on a resume by a handler, which no other
// handler interrupts.
struct termios savedSettings;
struct termios rawSettings;
sigset_t handledSignals;
sigset_t handlerMask;  // the handled signals, and SIGTTOU: a handler never stops on its writes
struct sigaction previousActions[NSIG];
bool installed[NSIG];
bool entered = false;
alignas(16) char alternateStack[1 << 16];

volatile std::sig_atomic_t inputTerminal = 0;
volatile std::sig_atomic_t outputTerminal = 0;
volatile std::sig_atomic_t raw = 0;  // the terminal is in raw mode: give it back on the way out
volatile std::sig_atomic_t sizeChangeCount = 0;
volatile std::sig_atomic_t resumeCount = 0;

// Ends synchronized output, resets the colours, lets lines wrap again and shows the cursor,
// whatever was half drawn, and ends the line, so that the shell's message and prompt do not
// follow a half-typed answer. CAN first: a frame cut in the middle of an escape sequence would
// otherwise swallow the start of this one.
constexpr auto RESTORE_SCREEN = vt::join(vt::CANCEL, vt::RESTORE_TERMINAL, "\r\n");
// How long a handler waits, at most, for output that is held (Ctrl-S) or not being read.
constexpr int STUCK_OUTPUT_WAIT_MS = 1000;
// After this long, what the terminal has not taken yet is dropped to make room for the restore.
constexpr int STUCK_OUTPUT_FLUSH_MS = 100;

// The terminal's settings belong to whoever is in its foreground. A terminal that is not the
// controlling one (the program was started under setsid, or as a service given a terminal)
// has no foreground: its settings are the program's to give back.
bool inForeground() {
  const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
  if (foreground < 0) return errno == ENOTTY;
  return foreground == ::getpgrp();
}

bool isFault(int signalNumber) {
  for (int fault : FAULT_SIGNALS) {
    if (fault == signalNumber) return true;
  }
  return false;
}

long long nowMs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes the screen's restore within STUCK_OUTPUT_WAIT_MS, or gives up. Non-blocking, so that no
// write can hang on output that frees up a few bytes and stops again.
void writeRestore() {
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  const long long start = nowMs();
  bool flushed = false;
  const char* data = RESTORE_SCREEN.data();
  std::size_t left = RESTORE_SCREEN.size() - 1;
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, left);
    if (written > 0) {
      data += written;
      left -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
    const long long waited = nowMs() - start;
    if (waited >= STUCK_OUTPUT_WAIT_MS) break;
    if (!flushed && waited >= STUCK_OUTPUT_FLUSH_MS && outputTerminal) {
      // A picture of a program that is ending: drop what the terminal has not taken yet.
      ::tcflush(STDOUT_FILENO, TCOFLUSH);
      flushed = true;
    }
    struct pollfd output {
      STDOUT_FILENO, POLLOUT, 0
    };
    // Until the flush is due, then until the end of the wait.
    const long long until =
        !flushed && outputTerminal ? STUCK_OUTPUT_FLUSH_MS : STUCK_OUTPUT_WAIT_MS;
    ::poll(&output, 1, static_cast<int>(until > waited ? until - waited : 1));
  }
  if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(STDOUT_FILENO, F_SETFL, flags);
}

// Async-signal-safe. The settings first: they matter most, and tcsetattr never waits for
// output. Then the screen, written wherever the program's output goes (a pipe to tee carries
// the hidden cursor too). Output the user holds with Ctrl-S is let go for it: on Linux, turning
// IXON off restarts it (tcflow does not). The user's own settings go back right after.
void restoreFromHandler() {
  const bool ours = inputTerminal && inForeground();
  if (raw && ours) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
  struct termios userOutput {};
  const bool heldByUser = outputTerminal && ours && ::tcgetattr(STDOUT_FILENO, &userOutput) == 0 &&
                          (userOutput.c_iflag & IXON);
  if (heldByUser) {
    struct termios flowing = userOutput;
    flowing.c_iflag &= static_cast<tcflag_t>(~IXON);
    ::tcsetattr(STDOUT_FILENO, TCSANOW, &flowing);
  }
  writeRestore();
  if (heldByUser) ::tcsetattr(STDOUT_FILENO, TCSANOW, &userOutput);
}

void setDisposition(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signalNumber, &action, nullptr);
}

// Lets a raised signal through at once, with every other handled signal still held back.
void deliverNow(int signalNumber) {
  ::raise(signalNumber);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void onEndingSignal(int signalNumber) {
  const int savedErrno = errno;
  restoreFromHandler();
  setDisposition(signalNumber, SIG_DFL);
  deliverNow(signalNumber);
  // Still here: the signal did not end the process after all (a debugger took it).
  errno = savedErrno;
}

bool sameSettings(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Keys one at a time and unechoed; Ctrl-C and Ctrl-Z keep working, as the user set them.
void deriveRawSettings() {
  rawSettings = savedSettings;
  rawSettings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  rawSettings.c_cc[VMIN] = 1;
  rawSettings.c_cc[VTIME] = 0;
}

// However the program was stopped (Ctrl-Z, SIGSTOP, a read in the background), its raw mode
// is its own to take back, once it is the terminal's foreground again; the console layer
// repaints on the count. What the user set while it was stopped (stty) is the user's now,
// unless the terminal still shows the program's own raw mode (nobody took it meanwhile).
void takeTerminalBack() {
  if (raw && inputTerminal && inForeground()) {
    struct termios now {};
    if (::tcgetattr(STDIN_FILENO, &now) == 0 && !sameSettings(now, rawSettings)) {
      savedSettings = now;
      deriveRawSettings();
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings);
  }
  resumeCount = resumeCount + 1;
}

void onStop(int);

void installStopHandler() {
  struct sigaction action {};
  action.sa_handler = onStop;
  action.sa_mask = handlerMask;
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &action, nullptr);
}

// Ctrl-Z: the user's terminal back while stopped.
void onStop(int) {
  const int savedErrno = errno;
  restoreFromHandler();
  // A SIGCONT sent while this handler ran is held back, pending: raising the stop now would
  // discard it (a stop signal cancels a pending SIGCONT) and leave the program stopped for
  // ever. The user has already resumed it: do not stop.
  sigset_t pending;
  const bool continued = ::sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
  setDisposition(SIGTSTP, SIG_DFL);
  if (!continued) deliverNow(SIGTSTP);
  // Stopped until SIGCONT, or not at all where the kernel drops the stop (a process group
  // without a shell to resume it). Hold a second Ctrl-Z back until this handler has returned.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  installStopHandler();
  // Also where the stop was dropped and no SIGCONT comes; after a real stop the continue
  // handler counts the resume once more, which only repaints again.
  takeTerminalBack();
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  takeTerminalBack();
  errno = savedErrno;
}

void onWindowChange(int) { sizeChangeCount = sizeChangeCount + 1; }

void install(int signalNumber, void (*handler)(int), bool unlessIgnored) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = handlerMask;
  action.sa_flags = SA_RESTART | (isFault(signalNumber) ? SA_ONSTACK : 0);
  struct sigaction previous {};
  ::sigaction(signalNumber, nullptr, &previous);
  if (unlessIgnored && previous.sa_handler == SIG_IGN) return;
  ::sigaction(signalNumber, &action, &previousActions[signalNumber]);
  installed[signalNumber] = true;
}

template <class Visit>
void forEachEndingSignal(Visit visit) {
  for (int signalNumber : ENDING_SIGNALS) visit(signalNumber);
#ifdef SIGRTMIN
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) visit(signalNumber);
#endif
}

}  // namespace

void TerminalMode::enter() {
  if (entered) return;
  entered = true;
  outputTerminal = ::isatty(STDOUT_FILENO) ? 1 : 0;
  inputTerminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &savedSettings) == 0 ? 1 : 0;
  if (inputTerminal) deriveRawSettings();

  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  ::sigaltstack(&stack, nullptr);

  sigemptyset(&handledSignals);
  forEachEndingSignal([](int signalNumber) { sigaddset(&handledSignals, signalNumber); });
  for (int signalNumber : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&handledSignals, signalNumber);
  handlerMask = handledSignals;
  sigaddset(&handlerMask, SIGTTOU);

  // Handlers first, so that no signal finds the terminal raw without one.
  forEachEndingSignal([](int signalNumber) { install(signalNumber, onEndingSignal, true); });
  install(SIGTSTP, onStop, true);
  install(SIGCONT, onContinue, false);
  install(SIGWINCH, onWindowChange, false);

  if (inputTerminal) {
    raw = 1;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings);
  }
}

void TerminalMode::leave() {
  if (!entered) return;
  // No handler may run halfway through: hold the signals back until all is put back.
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &handledSignals, &before);
  if (raw && inputTerminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
  raw = 0;
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (!installed[signalNumber]) continue;
    ::sigaction(signalNumber, &previousActions[signalNumber], nullptr);
    installed[signalNumber] = false;
  }
  stack_t disabled{};
  disabled.ss_flags = SS_DISABLE;
  ::sigaltstack(&disabled, nullptr);
  entered = false;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

unsigned TerminalMode::sizeChanges() { return static_cast<unsigned>(sizeChangeCount); }

unsigned TerminalMode::resumes() { return static_cast<unsigned>(resumeCount); }

bool TerminalMode::inputIsTerminal() { return inputTerminal != 0; }

void TerminalMode::stopWhileInBackground() {
  if (!entered || !inputTerminal) return;
  while (!inForeground()) {
    struct sigaction current {};
    ::sigaction(SIGTTOU, nullptr, &current);
    // Ignored: the stop would not come.
    if (current.sa_handler != SIG_DFL) return;
    const std::sig_atomic_t before = resumeCount;
    ::raise(SIGTTOU);
    // Not stopped after all (a process group without a shell to resume it: the kernel drops
    // the stop); only a real stop and resume says to look again.
    if (resumeCount == before) return;
  }
}

void TerminalMode::endAsHangUp() {
  leave();
  struct sigaction current {};
  ::sigaction(SIGHUP, nullptr, &current);
  if (current.sa_handler == SIG_IGN) return;
  setDisposition(SIGHUP, SIG_DFL);
  deliverNow(SIGHUP);
}

}  // namespace console
