// The populations of one combination's runs day by day, for the report's plot: on each day
// the mean humans and zombies and their 10th and 90th percentiles. A run that ended before a
// day counts on it with the counts it ended with, so every day speaks of all the runs. It
// keeps a count per distinct value and day, not the runs. Plain values.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "batch/batch_runner.h"

class TraceSummary {
 public:
  struct Band {
    double mean;
    int low;   // the 10th percentile
    int high;  // the 90th percentile
  };
  struct Day {
    Band humans;
    Band zombies;
  };

  // The counts of a run from day 0 to its last day; at least one day.
  void addRun(const std::vector<DayCount>& days);
  std::uint64_t runs() const { return runs_; }
  // The figures of every day from 0 to the last day of the longest run.
  std::vector<Day> days() const;

 private:
  using Counts = std::map<int, std::uint64_t>;  // runs by count
  std::uint64_t runs_ = 0;
  // On day d: the runs that reached day d; and the final counts of the runs whose last day was
  // d, which count on every later day.
  std::vector<Counts> humans_, zombies_;
  std::vector<Counts> endHumans_, endZombies_;
};
