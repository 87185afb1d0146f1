// A tiny job-control shell for tests that suspend a program with Ctrl-Z: run inside a
// PtySession's child, it makes the job the terminal's foreground process group (so a stop is
// real, not discarded as for an orphaned group), prints "stopped" when the job stops, waits for
// one line as the user's `fg`, resumes the job and returns its exit status (or 100 + a fault).
// It may first continue the stopped job while keeping the terminal (as `bg` or `kill -CONT`
// do), continuesInBackground times, printing "stopped again by N" each time the job stops.
#pragma once

#include <functional>

int runAsForegroundJob(const std::function<int()>& job, int continuesInBackground = 0);
