/*
 * Turns an ExperimentSummary into tables of strings, aligned plain text and CSV. outcomeTable()
 * and daysTable() settle the columns and cells; text() lays them out here and the HTML report
 * draws the same tables, so a changed column shows in both. csv() works apart from them: it writes
 * each setting and all four outcomes whatever was swept or happened, with six decimals instead of
 * one. Headers and cells are built by separate loops that must keep the same order.
 */
#include "batch/summary_table.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "batch/batch_report.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// This order is the column order of the tables and the CSV, for headers and cells alike. Moving an
// entry moves columns in the CSV that readers may find by position.
constexpr Outcome OUTCOMES[] = {Outcome::HumansDiedOut, Outcome::ZombiesDiedOut,
                                Outcome::BothDiedOut, Outcome::DayLimit};

// The outcomes a table shows: both dying out only where it happened.
std::vector<Outcome> shownOutcomes(const ExperimentSummary& summary) {
  std::vector<Outcome> outcomes;
  for (Outcome outcome : OUTCOMES) {
    // The other three stay even when no run ended that way.
    if (outcome != Outcome::BothDiedOut || summary.anyBothDiedOut()) outcomes.push_back(outcome);
  }
  return outcomes;
}

// Columns right-aligned to their widest cell, two blanks apart; the first row is the header.
std::string aligned(const Rows& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Grows to the longest row, with new widths starting at 0, so rows may differ in length.
    // Widths are counted in bytes: a cell with multi-byte characters would get too little padding.
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      // The gap goes before a cell rather than after it, so no line ends in blanks.
      if (i > 0) line += "  ";
      line += std::string(widths[i] - row[i].size(), ' ') + row[i];
    }
    text += line + '\n';
  }
  return text;
}

// Gives the number without a sign: 0.125 becomes "12.5". The titles and axis labels say that it is
// a percentage.
std::string percent(double share) { return SummaryTable::decimal(100 * share); }

// A share with digits enough to tell 10,000 runs apart.
std::string fraction(double value) {
  // One run in 10,000 is 0.000100. csv() also writes days and mean counts this way; the buffer has
  // room for 24 digits before the point, and snprintf cuts off what is longer.
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// The first cells of a row: the swept settings' values.
std::vector<std::string> settingCells(const ExperimentSummary::Combination& combination,
                                      const std::vector<SettingTable::Id>& swept) {
  std::vector<std::string> cells;
  cells.reserve(swept.size());
  for (SettingTable::Id id : swept) {
    cells.push_back(std::to_string(SettingTable::of(id).of(combination.settings)));
  }
  return cells;
}

// The headings over settingCells(): both walk swept in its order, so a name stands above its
// value.
std::vector<std::string> settingNames(const std::vector<SettingTable::Id>& swept) {
  std::vector<std::string> names;
  names.reserve(swept.size());
  for (SettingTable::Id id : swept) names.emplace_back(SettingTable::of(id).name);
  return names;
}

}  // namespace

// Without a default case a compiler can warn when an outcome is added but not named here. The
// empty string is no harmless heading: htmlTable() takes an empty header cell for the second
// column of the one before.
const char* SummaryTable::wordsOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::HumansDiedOut: return "humans died out";
    case Outcome::ZombiesDiedOut: return "zombies died out";
    case Outcome::BothDiedOut: return "both died out";
    case Outcome::DayLimit: return "day limit";
  }
  return "";
}

// Rounds to one decimal, so the percentages of a row need not add up to 100: three outcomes with a
// third each show as 33.3 and make 99.9.
std::string SummaryTable::decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// For seed 7, one combination and 20 runs the line starts "seed 7 (run i of each combination: seed
// 7 + i)" and ends "1 combination x 20 runs". It has no full stop or line break, as each caller
// adds its own ending.
std::string SummaryTable::opening(std::uint32_t seed, RandomPlan::Picks picks,
                                  std::uint64_t combinations, std::uint64_t runs) {
  return "seed " + std::to_string(seed) + " (run i of each combination: seed " +
         std::to_string(seed) + " + i), rng " + BatchReport::nameOf(picks) + ", " +
         std::to_string(combinations) +
         (combinations == 1 ? " combination x " : " combinations x ") + std::to_string(runs) +
         (runs == 1 ? " run" : " runs");
}

const char* const SummaryTable::OUTCOMES_TITLE =
    "outcomes: % of the runs, with the 95 % interval (Wilson)";
// The line break splits the title in the plain text; in the report's caption HTML shows it as a
// blank.
const char* const SummaryTable::DAYS_TITLE =
    "days: mean, standard deviation, quartiles; cut off: % of the runs that reached the day "
    "limit;\nend H, end Z: the mean final counts of humans and zombies";

// A setting that is not swept has the same value in each combination, so the first one speaks for
// all. The result is empty when there are no combinations or when no setting was held.
std::string SummaryTable::held(const ExperimentSummary& summary) {
  const std::vector<const ExperimentSummary::Combination*> combinations = summary.combinations();
  if (combinations.empty()) return std::string();
  const std::vector<SettingTable::Id> swept = summary.swept();
  std::string text;
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    if (std::find(swept.begin(), swept.end(), entry.id) != swept.end()) continue;
    if (!text.empty()) text += ", ";
    text += std::string(entry.name) + ' ' + std::to_string(entry.of(combinations[0]->settings));
  }
  return text;
}

// Each outcome takes two columns, its share and its interval, the second under an empty heading.
// text() and the report's htmlTable() both depend on these pairs, and text() also on their being
// the last columns.
SummaryTable::Table SummaryTable::outcomeTable(const ExperimentSummary& summary) {
  const std::vector<SettingTable::Id> swept = summary.swept();
  const std::vector<Outcome> outcomes = shownOutcomes(summary);
  Table table{settingNames(swept), {}};
  table.header.emplace_back("runs");
  for (Outcome outcome : outcomes) {
    table.header.emplace_back(wordsOf(outcome));
    table.header.emplace_back("");
  }
  for (const ExperimentSummary::Combination* combination : summary.combinations()) {
    const CombinationSummary& runs = combination->runs;
    std::vector<std::string> row = settingCells(*combination, swept);
    row.push_back(std::to_string(runs.runs()));
    for (Outcome outcome : outcomes) {
      const CombinationSummary::Interval interval = runs.interval(outcome);
      row.push_back(percent(runs.share(outcome)));
      // An interval from 0.18 to 0.342 becomes "18.0-34.2", in one cell.
      row.push_back(percent(interval.low) + '-' + percent(interval.high));
    }
    table.rows.push_back(row);
  }
  return table;
}

SummaryTable::Table SummaryTable::daysTable(const ExperimentSummary& summary) {
  const std::vector<SettingTable::Id> swept = summary.swept();
  Table table{settingNames(swept), {}};
  // These eight names must match the cells pushed below: five from the list of values, then the
  // cut off share and the two final counts.
  for (const char* name : {"mean", "sd", "q1", "median", "q3", "cut off", "end H", "end Z"}) {
    table.header.emplace_back(name);
  }
  for (const ExperimentSummary::Combination* combination : summary.combinations()) {
    const CombinationSummary& runs = combination->runs;
    std::vector<std::string> row = settingCells(*combination, swept);
    for (double value : {runs.meanDays(), runs.sdDays(), runs.daysAt(0.25), runs.daysAt(0.5),
                         runs.daysAt(0.75)}) {
      row.push_back(decimal(value));
    }
    row.push_back(percent(runs.share(Outcome::DayLimit)));
    row.push_back(decimal(runs.meanHumans()));
    row.push_back(decimal(runs.meanZombies()));
    table.rows.push_back(row);
  }
  return table;
}

std::string SummaryTable::text(const ExperimentSummary& summary) {
  if (summary.combinations().empty()) return "no run finished\n";
  const std::string heldSettings = held(summary);
  std::string text = heldSettings.empty() ? std::string() : "held: " + heldSettings + "\n";
  text += std::string("\n") + OUTCOMES_TITLE + '\n';
  // Each outcome's share and interval make one column of the text, each aligned within it.
  const Table outcomes = outcomeTable(summary);
  // The index of the first outcome column, counted back from the end. Two swept settings, "runs"
  // and three outcomes make 2 + 1 + 6 = 9 columns, so first is 9 - 6 = 3.
  const auto first =
      static_cast<std::ptrdiff_t>(outcomes.header.size() - 2 * shownOutcomes(summary).size());
  // Measured over the rows only: an outcome's name is to span share and interval together, so it
  // must not widen the share alone. aligned() makes room for the name afterwards.
  std::vector<std::size_t> widths(outcomes.header.size(), 0);
  for (const auto& row : outcomes.rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  Rows merged{std::vector<std::string>(outcomes.header.begin(), outcomes.header.begin() + first)};
  // Steps over the empty heading of each pair, so the merged header has as many cells as the
  // merged rows.
  for (auto i = static_cast<std::size_t>(first); i < outcomes.header.size(); i += 2) {
    merged[0].push_back(outcomes.header[i]);
  }
  for (const auto& row : outcomes.rows) {
    std::vector<std::string> cells(row.begin(), row.begin() + first);
    for (auto i = static_cast<std::size_t>(first); i < row.size(); i += 2) {
      // With widths 5 and 10, "5.0" and "2.2-11.2" are each padded by two blanks and joined by two
      // more, giving a cell of 17 characters. All cells of the column then have the same length,
      // and shares and intervals line up.
      cells.push_back(std::string(widths[i] - row[i].size(), ' ') + row[i] + "  " +
                      std::string(widths[i + 1] - row[i + 1].size(), ' ') + row[i + 1]);
    }
    merged.push_back(cells);
  }
  text += aligned(merged);
  const Table days = daysTable(summary);
  // aligned() expects the header as the first row, while Table keeps it apart.
  Rows daysRows{days.header};
  daysRows.insert(daysRows.end(), days.rows.begin(), days.rows.end());
  text += std::string("\n") + DAYS_TITLE + '\n' + aligned(daysRows);
  return text;
}

// Must match csv() cell for cell: the settings, two columns, three for each of the four outcomes,
// then seven more, which makes 21 after the settings.
std::string SummaryTable::csvHeader() {
  std::string header;
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    header += entry.column;
    header += ',';
  }
  header += "rng,runs";
  for (Outcome outcome : OUTCOMES) {
    const std::string name = BatchReport::nameOf(outcome);
    for (const char* part : {"_share", "_low", "_high"}) {
      header += ',';
      header += name;
      header += part;
    }
  }
  return header +
         ",days_mean,days_sd,days_q1,days_median,days_q3,final_humans_mean,"
         "final_zombies_mean\n";
}

// Held settings are written too, so a row can be read without the lines around it. With no
// combinations the result is the header alone.
std::string SummaryTable::csv(const ExperimentSummary& summary) {
  std::string text = csvHeader();
  for (const ExperimentSummary::Combination* combination : summary.combinations()) {
    const CombinationSummary& runs = combination->runs;
    for (const SettingTable::Entry& entry : SettingTable::entries()) {
      text += std::to_string(entry.of(combination->settings)) + ',';
    }
    text += std::string(BatchReport::nameOf(summary.picks())) + ',' + std::to_string(runs.runs());
    // Goes through OUTCOMES rather than shownOutcomes(), so the columns do not depend on how the
    // runs ended and still fit the header.
    for (Outcome outcome : OUTCOMES) {
      const CombinationSummary::Interval interval = runs.interval(outcome);
      text += ',' + fraction(runs.share(outcome)) + ',' + fraction(interval.low) + ',' +
              fraction(interval.high);
    }
    // The order of the header's last seven names. The cut off share of daysTable() is not
    // repeated, as the day limit's share is already among the outcomes.
    for (double value : {runs.meanDays(), runs.sdDays(), runs.daysAt(0.25), runs.daysAt(0.5),
                         runs.daysAt(0.75), runs.meanHumans(), runs.meanZombies()}) {
      text += ',' + fraction(value);
    }
    text += '\n';
  }
  return text;
}
