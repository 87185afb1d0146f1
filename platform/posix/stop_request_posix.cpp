/*
 * A stop signal leaves only its number in one process-wide flag, which stopRequest() reads back,
 * so the work of stopping happens outside the handler. catchStopRequests() installs that handler.
 * The hold and release calls change the calling thread's mask, which threads it starts in between
 * inherit.
 */
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

#include "platform/stop_request.h"

namespace console {
namespace {

// A later signal overwrites an earlier one, and nothing sets this back to 0.
volatile std::sig_atomic_t requested = 0;

void onStopSignal(int signalNumber) { requested = signalNumber; }

// Keep these the same three signals that catchStopRequests() handles.
sigset_t stopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signalNumber);
  return signals;
}

}  // namespace

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

int standardErrorColumns() {
  struct winsize size {};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

std::uint64_t physicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying: 2,000,000 pages of 4096 bytes make 8,192,000,000, too much for a
  // 32-bit long.
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

void catchStopRequests() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    ::sigaction(signalNumber, nullptr, &previous);
    // Under nohup, a handler for SIGHUP would turn the hang-up into a stop request.
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // No SA_RESTART: a write or a wait that blocks ends with EINTR, and the program, told to
    // stop, gives it up instead of waiting it out.
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

int stopRequest() { return requested; }

void holdStopSignals() {
  const sigset_t signals = stopSignals();
  ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void releaseStopSignals() {
  const sigset_t signals = stopSignals();
  ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void endBySignal(int signalNumber) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signalNumber, &standard, nullptr);
  // While blocked, the raised signal would only stay pending, and _exit would report a plain
  // status, 130 for SIGINT (2), instead of a death by signal.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);  // not reached: the default action of these signals ends it
}

}  // namespace console
