#include "batch/trace_summary.h"

#include <cassert>

namespace {

using Counts = std::map<int, std::uint64_t>;

// The smallest value v of both count tables together such that more than `rank` runs hold a
// value of at most v (rank from 0).
int valueOfRank(const Counts& first, const Counts& second, std::uint64_t rank) {
  auto a = first.begin();
  auto b = second.begin();
  std::uint64_t seen = 0;
  while (a != first.end() || b != second.end()) {
    const bool takeA = b == second.end() || (a != first.end() && a->first <= b->first);
    const auto& entry = takeA ? *a++ : *b++;
    seen += entry.second;
    if (seen > rank) return entry.first;
  }
  return 0;
}

// The percentile p of the runs (the nearest rank: the value of the ceil(p x n)-th run).
int percentile(const Counts& going, const Counts& ended, std::uint64_t runs, double p) {
  auto rank = static_cast<std::uint64_t>(p * static_cast<double>(runs) + 0.999999999);
  rank = rank == 0 ? 0 : rank - 1;
  return valueOfRank(going, ended, rank);
}

double sumOf(const Counts& counts) {
  double sum = 0;
  for (const auto& [value, runs] : counts) sum += static_cast<double>(value) * static_cast<double>(runs);
  return sum;
}

TraceSummary::Band bandOf(const Counts& going, const Counts& ended, std::uint64_t runs) {
  return {(sumOf(going) + sumOf(ended)) / static_cast<double>(runs),
          percentile(going, ended, runs, 0.1), percentile(going, ended, runs, 0.9)};
}

}  // namespace

void TraceSummary::addRun(const std::vector<DayCount>& days) {
  assert(!days.empty());
  ++runs_;
  if (humans_.size() < days.size()) {
    humans_.resize(days.size());
    zombies_.resize(days.size());
    endHumans_.resize(days.size());
    endZombies_.resize(days.size());
  }
  for (std::size_t day = 0; day < days.size(); ++day) {
    ++humans_[day][days[day].humans];
    ++zombies_[day][days[day].zombies];
  }
  ++endHumans_[days.size() - 1][days.back().humans];
  ++endZombies_[days.size() - 1][days.back().zombies];
}

std::vector<TraceSummary::Day> TraceSummary::days() const {
  std::vector<Day> figures;
  figures.reserve(humans_.size());
  Counts endedHumans, endedZombies;  // of the runs that ended before the day
  for (std::size_t day = 0; day < humans_.size(); ++day) {
    if (day > 0) {
      for (const auto& [value, runs] : endHumans_[day - 1]) endedHumans[value] += runs;
      for (const auto& [value, runs] : endZombies_[day - 1]) endedZombies[value] += runs;
    }
    figures.push_back({bandOf(humans_[day], endedHumans, runs_),
                       bandOf(zombies_[day], endedZombies, runs_)});
  }
  return figures;
}
