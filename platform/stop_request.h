// What a program without a terminal needs of the process: whether standard error is a
// terminal (for a progress line), Ctrl-C and the termination signals turned into a request to
// stop that the program reads when it suits it, and the end of the process by such a signal
// once the program has finished up. A write to a closed pipe then fails with an error rather
// than ending the process. For a program that holds no console::Terminal (which owns the
// signals while it lives); catchStopRequests() is called once, on the main thread.
#pragma once

namespace console {

bool standardErrorIsTerminal();
// For a summary on standard output: a plot for a person to read goes only to a terminal.
bool standardOutputIsTerminal();

// Ctrl-C, SIGTERM and (on POSIX) SIGHUP set the stop request instead of ending the process;
// a signal ignored when the program started stays ignored.
void catchStopRequests();
// The signal that asked to stop, or 0. Safe from any thread.
int stopRequest();
// Ends the process by that signal, with its default action, as if it had not been caught.
[[noreturn]] void endBySignal(int signalNumber);

}  // namespace console
