// A batch experiment from start to end: the runs of every combination of the sweep on the
// workers, the CSV rows in order, the trace, the progress line, and at the end the summary's
// tables and files. Touches no terminal mode: it works with no terminal at all. Ctrl-C or
// SIGTERM stops it within a moment, with every row written so far whole and the summary of
// those rows; the process then ends by that signal. Called once per process, on the main
// thread.
#pragma once

#include "batch/batch_options.h"

class Batch {
 public:
  // The exit status: 0, or 1 after a write or a file that failed (said in one line on
  // standard error). Does not return after a stop signal.
  static int run(const BatchOptions& options);
};
