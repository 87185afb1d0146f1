// A tiny job-control shell for tests that suspend a program with Ctrl-Z: run inside a
// PtySession's child, it makes the job the terminal's foreground process group (so a stop is
// real, not discarded as for an orphaned group), prints "stopped" when the job stops, waits for
// one line as the user's `fg`, resumes the job and returns its exit status (or 100 + a fault).
// With continueInBackgroundFirst it first continues the stopped job while keeping the terminal
// (as `bg` or `kill -CONT` do), and prints "stopped again" when the job stops once more.
#pragma once

#include <functional>

int runAsForegroundJob(const std::function<int()>& job, bool continueInBackgroundFirst = false);
