/*
 * Folds the runs of one combination into running totals and a map from days to how many runs
 * lasted that long, then derives every figure from these on request. Adding a run touches only the
 * counters, so the order in which runs come does not matter to the quantiles. The map's ascending
 * keys let a quantile be found in one walk, without a list of the runs. The figures divide by the
 * number of runs, so at least one must have been added.
 */
#include "batch/combination_summary.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// The standard normal quantile of 0.975: a two-sided 95 % interval.
constexpr double Z95 = 1.959963984540054;

}  // namespace

CombinationSummary::Interval CombinationSummary::wilson(std::uint64_t successes,
                                                        std::uint64_t trials) {
  assert(trials > 0 && successes <= trials);
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z2 = Z95 * Z95;
  // For 0 successes of 10, centre and half both come to about 0.139, so the interval is 0 to about
  // 0.28.
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = Z95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // All or none: the bound at that end is exact, not a rounding away from it.
  const double low = successes == 0 ? 0.0 : std::max(0.0, centre - half);
  const double high = successes == trials ? 1.0 : std::min(1.0, centre + half);
  return {low, high};
}

void CombinationSummary::add(int days, int humans, int zombies, Outcome outcome) {
  ++runs_;
  // The outcome's value is the index, so it must stay below OUTCOMES.
  ++outcomes_[static_cast<int>(outcome)];
  humansTotal_ += humans;
  zombiesTotal_ += zombies;
  ++runsByDays_[days];
}

double CombinationSummary::share(Outcome outcome) const {
  assert(runs_ > 0);
  return static_cast<double>(count(outcome)) / static_cast<double>(runs_);
}

double CombinationSummary::meanDays() const {
  assert(runs_ > 0);
  double total = 0;
  for (const auto& [days, runs] : runsByDays_) total += static_cast<double>(days) * static_cast<double>(runs);
  return total / static_cast<double>(runs_);
}

double CombinationSummary::sdDays() const {
  assert(runs_ > 0);
  // The divisor below is one less than the runs, which would be zero here.
  if (runs_ == 1) return 0;
  // Two passes over the distinct days: no loss of precision from large sums of squares.
  const double mean = meanDays();
  double squares = 0;
  for (const auto& [days, runs] : runsByDays_) {
    const double off = days - mean;
    squares += off * off * static_cast<double>(runs);
  }
  return std::sqrt(squares / static_cast<double>(runs_ - 1));
}

double CombinationSummary::daysAt(double p) const {
  assert(runs_ > 0 && p >= 0 && p <= 1);
  const double position = p * static_cast<double>(runs_ - 1);
  const auto lower = static_cast<std::uint64_t>(std::floor(position));
  // At p = 1, or with a single run, there is no next run, so upper falls back to lower.
  const std::uint64_t upper = lower + 1 < runs_ ? lower + 1 : lower;
  const double fraction = position - static_cast<double>(lower);
  double lowerDays = 0;
  std::uint64_t seen = 0;
  for (const auto& [days, runs] : runsByDays_) {
    // This entry covers the ranks seen to seen + runs - 1. For runs of 10, 20, 30 and 40 days and
    // p = 0.5, position is 1.5, the ranks are 1 and 2, and the result is 20 + 0.5 x 10 = 25.
    if (seen <= lower && lower < seen + runs) lowerDays = days;
    if (seen <= upper && upper < seen + runs) return lowerDays + fraction * (days - lowerDays);
    seen += runs;
  }
  return lowerDays;
}

double CombinationSummary::meanHumans() const {
  assert(runs_ > 0);
  return humansTotal_ / static_cast<double>(runs_);
}

double CombinationSummary::meanZombies() const {
  assert(runs_ > 0);
  return zombiesTotal_ / static_cast<double>(runs_);
}
