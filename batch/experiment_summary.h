// What an experiment found: for each combination of settings its runs' figures and, when the
// days were traced, their populations day by day; beside them the experiment's seed, how its
// picks drew and how many combinations and runs it was to have. Filled by a batch as its rows
// come, or from the CSVs of one (CsvReader); the summary's table, its CSV and the report read
// it. Combinations are kept in the order of their settings (the table's order, the size first),
// which is the order of a sweep's nested loops for values given in increasing order, so the
// same rows give the same summary in whatever order they were read.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "batch/combination_summary.h"
#include "batch/trace_summary.h"
#include "world/random.h"
#include "world/setting_table.h"
#include "world/settings.h"

class ExperimentSummary {
 public:
  struct Combination {
    Settings settings;
    CombinationSummary runs;
    TraceSummary trace;  // empty without a trace
  };

  ExperimentSummary(std::uint32_t seed, RandomPlan::Picks picks, std::uint64_t combinations,
                    std::uint64_t runsPerCombination);
  // For figures read before the plan is known: the plan is set once they are all in.
  ExperimentSummary() : ExperimentSummary(0, RandomPlan::Picks::Classic, 0, 0) {}
  void setPlan(std::uint32_t seed, RandomPlan::Picks picks, std::uint64_t combinations,
               std::uint64_t runsPerCombination);

  // One finished run of the combination with these settings.
  void addRun(const Settings& settings, int days, int humans, int zombies, Outcome outcome);
  // The counts of every day of one run, from day 0.
  void addTrace(const Settings& settings, const std::vector<DayCount>& days);

  std::uint32_t seed() const { return seed_; }
  RandomPlan::Picks picks() const { return picks_; }
  std::uint64_t plannedCombinations() const { return plannedCombinations_; }
  std::uint64_t runsPerCombination() const { return runsPerCombination_; }
  bool traced() const { return traced_; }

  // The combinations with at least one run, in the order of their settings.
  std::vector<const Combination*> combinations() const;
  // The settings that take more than one value among them, in the table's order.
  std::vector<SettingTable::Id> swept() const;
  // The combinations along one swept setting, in the order of its values, every other swept
  // setting held at its smallest value: the plots' and the text plot's slice.
  std::vector<const Combination*> along(SettingTable::Id setting) const;
  // Whether some combination had a run in which both kinds died out (only from an empty start).
  bool anyBothDiedOut() const;

 private:
  using Key = std::array<int, SettingTable::COUNT>;
  static Key keyOf(const Settings& settings);
  Combination& at(const Settings& settings);

  std::uint32_t seed_;
  RandomPlan::Picks picks_;
  std::uint64_t plannedCombinations_;
  std::uint64_t runsPerCombination_;
  bool traced_ = false;
  std::map<Key, Combination> combinations_;
};
