// Where the summary of an experiment goes, for a batch and for summarize alike: the text for
// its stream (the tables, and the text plot when that stream is a terminal), and the files
// asked for with --summary (CSV) and --report (HTML). The files are opened first, before any
// run, so that one that cannot be made is said at once; they are written at the end. Owns the
// files' outputs; called on one thread.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/experiment_summary.h"
#include "batch/row_output.h"

class SummaryWriter {
 public:
  // Opens the files whose paths are not empty; false, with the reason in why, when one cannot
  // be made.
  bool open(const std::string& summaryPath, const std::string& reportPath, std::string& why);
  bool wantsTrace() const { return report_ != nullptr; }
  // The files opened, with the option that named each, for the check that no two outputs of
  // an experiment are one file.
  std::vector<std::pair<RowOutput*, std::string>> files() const;
  // The option of the file that is the file at path (an input, say), or empty.
  std::string optionOfFileAt(const std::string& path) const;
  // Writes nothing: for an experiment that ends before it starts (a file made is removed).
  void abandon();

  // The tables for the summary's stream, then the text plot when `plot` (a terminal).
  static std::string text(const ExperimentSummary& summary, bool plot);
  // Writes and closes the files; the first failure, or empty.
  std::string writeFiles(const ExperimentSummary& summary);

 private:
  std::unique_ptr<RowOutput> summary_;
  std::unique_ptr<RowOutput> report_;
};
