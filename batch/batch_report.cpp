#include "batch/batch_report.h"

#include <cassert>
#include <cstdio>

#include "world/setting_table.h"

namespace {

constexpr Outcome OUTCOMES[] = {Outcome::HumansDiedOut, Outcome::ZombiesDiedOut,
                                Outcome::BothDiedOut, Outcome::DayLimit};

void appendSettings(std::string& out, const Settings& settings, RandomPlan::Picks picks) {
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    out += std::to_string(entry.of(settings));
    out += ',';
  }
  out += BatchReport::nameOf(picks);
  out += ',';
}

std::string settingColumns() {
  std::string columns;
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    columns += entry.column;
    columns += ',';
  }
  return columns + "rng,";
}

// A number with one decimal.
std::string decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The outcome as the summary words it.
const char* wordsOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::HumansDiedOut: return "humans died out";
    case Outcome::ZombiesDiedOut: return "zombies died out";
    case Outcome::BothDiedOut: return "both died out";
    case Outcome::DayLimit: return "day limit";
  }
  return "";
}

}  // namespace

const char* BatchReport::nameOf(RandomPlan::Picks picks) {
  return picks == RandomPlan::Picks::Stream ? "stream" : "classic";
}

const char* BatchReport::nameOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::HumansDiedOut: return "humans_died_out";
    case Outcome::ZombiesDiedOut: return "zombies_died_out";
    case Outcome::BothDiedOut: return "both_died_out";
    case Outcome::DayLimit: return "day_limit";
  }
  return "";
}

std::string BatchReport::csvHeader() {
  return settingColumns() + "seed,days,final_humans,final_zombies,outcome\n";
}

void BatchReport::appendCsvRow(std::string& out, const Settings& settings, RandomPlan::Picks picks,
                               const RunResult& result) {
  appendSettings(out, settings, picks);
  out += std::to_string(result.seed);
  out += ',';
  out += std::to_string(result.days);
  out += ',';
  out += std::to_string(result.humans);
  out += ',';
  out += std::to_string(result.zombies);
  out += ',';
  out += nameOf(result.outcome);
  out += '\n';
}

std::string BatchReport::traceHeader() { return settingColumns() + "seed,day,humans,zombies\n"; }

void BatchReport::appendTraceRows(std::string& out, const Settings& settings,
                                  RandomPlan::Picks picks, const RunResult& result) {
  std::string prefix;
  appendSettings(prefix, settings, picks);
  prefix += std::to_string(result.seed);
  prefix += ',';
  for (std::size_t day = 0; day < result.trace.size(); ++day) {
    out += prefix;
    out += std::to_string(result.traceFirstDay + day);
    out += ',';
    out += std::to_string(result.trace[day].humans);
    out += ',';
    out += std::to_string(result.trace[day].zombies);
    out += '\n';
  }
}

void BatchReport::Summary::add(const RunResult& result) {
  ++runs_;
  ++outcomes_[static_cast<int>(result.outcome)];
  daysTotal_ += result.days;
  humansTotal_ += result.humans;
  zombiesTotal_ += result.zombies;
  ++runsByDays_[result.days];
}

double BatchReport::Summary::medianDays() const {
  assert(runs_ > 0);
  // The middle run in the order of days, or the mean of the middle two.
  const std::uint64_t lower = (runs_ - 1) / 2;
  const std::uint64_t upper = runs_ / 2;
  std::uint64_t seen = 0;
  double lowerDays = 0;
  for (const auto& [days, runs] : runsByDays_) {
    if (seen <= lower && lower < seen + runs) lowerDays = days;
    if (seen <= upper && upper < seen + runs) return (lowerDays + days) / 2;
    seen += runs;
  }
  return lowerDays;
}

std::string BatchReport::Summary::line(const Settings& settings) const {
  assert(runs_ > 0);
  std::string text;
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    if (!text.empty()) text += ", ";
    text += entry.name;
    text += ' ';
    text += std::to_string(entry.of(settings));
  }
  const double runs = static_cast<double>(runs_);
  text += ": " + std::to_string(runs_) + (runs_ == 1 ? " run; " : " runs; ");
  bool first = true;
  for (Outcome outcome : OUTCOMES) {
    const std::uint64_t count = outcomes_[static_cast<int>(outcome)];
    // Both kinds die out only in a city that starts empty: named only then.
    if (outcome == Outcome::BothDiedOut && count == 0) continue;
    if (!first) text += ", ";
    first = false;
    text += wordsOf(outcome);
    text += ' ' + decimal(100.0 * static_cast<double>(count) / runs) + " %";
  }
  text += "; days mean " + decimal(daysTotal_ / runs) + ", median " + decimal(medianDays());
  text += "; final humans mean " + decimal(humansTotal_ / runs) + ", zombies mean " +
          decimal(zombiesTotal_ / runs) + '\n';
  return text;
}
