#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <io.h>
#include <windows.h>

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

int standardErrorColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

std::uint64_t physicalMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status)) return 0;
  return status.ullTotalPhys;
}

void catchStopRequests() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGBREAK}) {
    if (std::signal(signalNumber, onStopSignal) == SIG_IGN) std::signal(signalNumber, SIG_IGN);
  }
}

int stopRequest() { return requested; }

// The runtime delivers the signals on a thread of its own, never on a worker.
void holdStopSignals() {}
void releaseStopSignals() {}

void endBySignal(int signalNumber) {
  (void)signalNumber;
  // What a console program ended by Ctrl-C or Ctrl-Break ends with.
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  std::_Exit(3);  // not reached
}

}  // namespace console
