#include <io.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/stop_request.h"

namespace console {
namespace {

// The C runtime calls the handler on a thread of its own.
volatile std::sig_atomic_t requested = 0;

void onStopSignal(int signalNumber) {
  requested = signalNumber;
  // The runtime resets the handler before the call: take the next one too.
  std::signal(signalNumber, onStopSignal);
}

}  // namespace

bool standardErrorIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }
bool standardOutputIsTerminal() { return ::_isatty(::_fileno(stdout)) != 0; }

void catchStopRequests() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGBREAK}) {
    if (std::signal(signalNumber, onStopSignal) == SIG_IGN) std::signal(signalNumber, SIG_IGN);
  }
}

int stopRequest() { return requested; }

void endBySignal(int signalNumber) {
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
  std::_Exit(3);  // what the runtime's default action for these signals does
}

}  // namespace console
