/*
 * Turns settings and run results into comma-separated lines, appended to a string the caller owns
 * and empties. Headers and rows walk the same setting table in the same order, followed by the rng
 * name and the seed, which keeps values under their columns. A field added to a row therefore
 * needs its name at the same place in the matching header.
 */
#include "batch/batch_report.h"

#include "world/setting_table.h"

namespace {

// Leaves a comma after the last value too, so the caller appends its next field directly.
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
  // Reached only by a value outside the four outcomes; the row then ends with an empty field.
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

// The day's counts have names of their own: a reader that keys columns by name (Python's
// csv.DictReader, sqlite's .import) would otherwise lose the start population to them.
std::string BatchReport::traceHeader() {
  return settingColumns() + "seed,day,day_humans,day_zombies\n";
}

void BatchReport::appendTraceRows(std::string& out, const Settings& settings,
                                  RandomPlan::Picks picks, const RunResult& result) {
  // The settings and seed are the same for every day of a run, so their text is made once.
  std::string prefix;
  appendSettings(prefix, settings, picks);
  prefix += std::to_string(result.seed);
  prefix += ',';
  for (std::size_t day = 0; day < result.trace.size(); ++day) {
    out += prefix;
    // The index counts from the first day still in memory: with traceFirstDay 1000, trace[0] is
    // day 1000. In a run that never spilled, trace[0] is day 0, the population before any step.
    out += std::to_string(result.traceFirstDay + day);
    out += ',';
    out += std::to_string(result.trace[day].humans);
    out += ',';
    out += std::to_string(result.trace[day].zombies);
    out += '\n';
  }
}
