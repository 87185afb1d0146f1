// The rows of a batch experiment: the CSV header and the row of a run, the trace's header and
// its rows (the counts of every day of a run, in columns of their own names beside the
// settings'). Text only: where it goes is the caller's business; the summary of the runs is
// CombinationSummary's and SummaryTable's.
#pragma once

#include <cstdint>
#include <string>

#include "batch/batch_runner.h"
#include "world/random.h"
#include "world/settings.h"

class BatchReport {
 public:
  static const char* nameOf(RandomPlan::Picks picks);
  static const char* nameOf(Outcome outcome);

  static std::string csvHeader();
  // Appends the run's row, its line end included.
  static void appendCsvRow(std::string& out, const Settings& settings, RandomPlan::Picks picks,
                           const RunResult& result);
  static std::string traceHeader();
  // Appends a row for every day of the result's trace held in memory (from its
  // traceFirstDay on).
  static void appendTraceRows(std::string& out, const Settings& settings, RandomPlan::Picks picks,
                              const RunResult& result);
};
