// What a program without a terminal needs of the process: whether standard error is a
// terminal and how wide (for a progress line), the machine's memory, Ctrl-C and the
// termination signals turned into a request to stop that the program reads when it suits it,
// and the end of the process by such a signal once the program has finished up. A write to a
// closed pipe then fails with an error rather than ending the process, and a write blocked
// on the main thread is broken off by a stop request. For a program that holds no
// console::Terminal (which owns the signals while it lives); catchStopRequests() is called
// once, on the main thread.
#pragma once

#include <cstdint>

namespace console {

bool standardErrorIsTerminal();
// For a summary on standard output: a plot for a person to read goes only to a terminal.
bool standardOutputIsTerminal();
// The columns of the terminal on standard error; 0 when it is none or cannot say.
int standardErrorColumns();
// The machine's physical memory in bytes; 0 when it cannot say.
std::uint64_t physicalMemory();

// Ctrl-C, SIGTERM and (on POSIX) SIGHUP set the stop request instead of ending the process;
// a signal ignored when the program started stays ignored. The request breaks off a write
// or a wait of the main thread that is blocked.
void catchStopRequests();
// The signal that asked to stop, or 0. Safe from any thread.
int stopRequest();
// Threads started between these two calls on the main thread never take a stop signal, so
// that it reaches the main thread, where a blocked write waits to be broken off.
void holdStopSignals();
void releaseStopSignals();
// Ends the process by that signal, with its default action, as if it had not been caught
// (on Windows, with the status of an interrupted program).
[[noreturn]] void endBySignal(int signalNumber);

}  // namespace console
