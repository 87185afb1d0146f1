// The tables of a batch experiment: the CSV header and the row of a run, the trace's header
// and its rows (the counts of every day of a run), and the summary of a combination's runs
// (the share of each outcome, the mean and median days, the mean final counts). Text only:
// where it goes is the caller's business. A summary keeps a count per distinct number of days,
// not the runs, so it stays small over any number of runs.
#pragma once

#include <cstdint>
#include <map>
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

  // The runs of one combination, added one at a time.
  class Summary {
   public:
    void add(const RunResult& result);
    std::uint64_t runs() const { return runs_; }
    // One line: the settings, then the figures; its line end included. At least one run.
    std::string line(const Settings& settings) const;
    double medianDays() const;

   private:
    std::uint64_t runs_ = 0;
    std::uint64_t outcomes_[4] = {};
    double daysTotal_ = 0;
    double humansTotal_ = 0;
    double zombiesTotal_ = 0;
    std::map<int, std::uint64_t> runsByDays_;
  };
};
