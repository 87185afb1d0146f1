/*
 * Sorts runs and traces into one entry per distinct set of settings, keyed by the values of all
 * settings in the order of their ids. Runs and traces arrive separately and in any order, and
 * whichever comes first creates the entry. Every query starts from combinations(), which leaves
 * out entries without a run, so a trace alone does not make a combination appear in the results.
 */
#include "batch/experiment_summary.h"

#include <algorithm>
#include <set>

ExperimentSummary::ExperimentSummary(std::uint32_t seed, RandomPlan::Picks picks,
                                     std::uint64_t combinations, std::uint64_t runsPerCombination)
    : seed_(seed),
      picks_(picks),
      plannedCombinations_(combinations),
      runsPerCombination_(runsPerCombination) {}

void ExperimentSummary::setPlan(std::uint32_t seed, RandomPlan::Picks picks,
                                std::uint64_t combinations, std::uint64_t runsPerCombination) {
  seed_ = seed;
  picks_ = picks;
  plannedCombinations_ = combinations;
  runsPerCombination_ = runsPerCombination;
}

ExperimentSummary::Key ExperimentSummary::keyOf(const Settings& settings) {
  Key key{};
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    key[static_cast<std::size_t>(entry.id)] = entry.of(settings);
  }
  return key;
}

// Finds or creates the entry. The settings are written each time, which changes nothing in the
// key's values for an entry that exists.
ExperimentSummary::Combination& ExperimentSummary::at(const Settings& settings) {
  Combination& combination = combinations_[keyOf(settings)];
  combination.settings = settings;
  return combination;
}

void ExperimentSummary::addRun(const Settings& settings, int days, int humans, int zombies,
                               Outcome outcome) {
  at(settings).runs.add(days, humans, zombies, outcome);
}

void ExperimentSummary::addTrace(const Settings& settings, const std::vector<DayCount>& days) {
  traced_ = true;
  at(settings).trace.addRun(days);
}

// The pointers lead into the map, whose nodes stay in place when others are added; they must not
// be used once the summary is gone.
std::vector<const ExperimentSummary::Combination*> ExperimentSummary::combinations() const {
  std::vector<const Combination*> found;
  for (const auto& [key, combination] : combinations_) {
    if (combination.runs.runs() > 0) found.push_back(&combination);
  }
  return found;
}

std::vector<SettingTable::Id> ExperimentSummary::swept() const {
  std::vector<SettingTable::Id> settings;
  const std::vector<const Combination*> found = combinations();
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    // A set drops repeats, so more than one element means that the setting really varies among the
    // runs found.
    std::set<int> values;
    for (const Combination* combination : found) values.insert(entry.of(combination->settings));
    if (values.size() > 1) settings.push_back(entry.id);
  }
  return settings;
}

std::vector<const ExperimentSummary::Combination*> ExperimentSummary::along(
    SettingTable::Id setting) const {
  const std::vector<const Combination*> found = combinations();
  if (found.empty()) return {};
  // The smallest value of each setting; the combinations are in the order of their settings,
  // so those that hold every other setting there come in the order of the one that varies.
  Settings smallest = found.front()->settings;
  // Each minimum is taken on its own, so no combination need have all of them. With only (1, 2)
  // and (2, 1) present, the slice along the first setting holds the second at 1 and contains just
  // (2, 1).
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    for (const Combination* combination : found) {
      entry.of(smallest) = std::min(entry.of(smallest), entry.of(combination->settings));
    }
  }
  std::vector<const Combination*> slice;
  for (const Combination* combination : found) {
    bool held = true;
    for (const SettingTable::Entry& entry : SettingTable::entries()) {
      // The varying setting is exempt; one that has a single value everywhere equals its minimum
      // and so excludes nothing.
      if (entry.id != setting && entry.of(combination->settings) != entry.of(smallest)) {
        held = false;
      }
    }
    if (held) slice.push_back(combination);
  }
  return slice;
}

bool ExperimentSummary::anyBothDiedOut() const {
  for (const Combination* combination : combinations()) {
    if (combination->runs.count(Outcome::BothDiedOut) > 0) return true;
  }
  return false;
}
