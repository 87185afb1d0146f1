// zombie-city summarize: the summary of an experiment from its CSVs (the whole CSV, or the
// parts of a sharded one, and their traces), exactly as the batch that wrote them prints it,
// on standard output; with --summary and --report the same files as the batch's. Nothing is
// written when the files are not of one experiment: one line on standard error names the file
// and line. Called once per process, on the main thread.
#pragma once

#include <string>
#include <vector>

class Summarize {
 public:
  struct Options {
    std::vector<std::string> files;  // at least one
    std::string summaryPath;         // empty: none
    std::string reportPath;          // empty: none
    bool quiet = false;              // no summary on standard output
  };

  // The exit status: 0, or 1 when the files are refused or an output failed (said in one line
  // on standard error).
  static int run(const Options& options);
};
