// The figures of one combination's runs, added one run at a time: how many runs ended each
// way (with the 95 % Wilson interval of each share), the days' mean, standard deviation,
// median and quartiles, and the mean final counts. It keeps a count per distinct number of
// days, not the runs, so it stays small over any number of runs. Plain values; a caller asks
// for figures only once at least one run was added.
#pragma once

#include <cstdint>
#include <map>

#include "world/run.h"

class CombinationSummary {
 public:
  static constexpr int OUTCOMES = 4;  // the values of Outcome

  struct Interval {
    double low;
    double high;
  };
  // The 95 % Wilson score interval of the share `successes` of `trials` (trials > 0).
  static Interval wilson(std::uint64_t successes, std::uint64_t trials);

  void add(int days, int humans, int zombies, Outcome outcome);

  std::uint64_t runs() const { return runs_; }
  std::uint64_t count(Outcome outcome) const { return outcomes_[static_cast<int>(outcome)]; }
  double share(Outcome outcome) const;
  Interval interval(Outcome outcome) const { return wilson(count(outcome), runs_); }

  double meanDays() const;
  // The sample standard deviation (n - 1); 0 for a single run.
  double sdDays() const;
  // The days at quantile p in [0, 1], interpolated between the two nearest runs in the order of
  // days (position p x (runs - 1)): p = 0.5 is the median, the mean of the middle two for an even
  // number of runs.
  double daysAt(double p) const;
  double meanHumans() const;
  double meanZombies() const;

 private:
  std::uint64_t runs_ = 0;
  std::uint64_t outcomes_[OUTCOMES] = {};
  double humansTotal_ = 0;
  double zombiesTotal_ = 0;
  std::map<int, std::uint64_t> runsByDays_;
};
