/*
 * Builds the whole report page as one string. ReportHtml::of() writes the head, the opening line
 * and the held settings, then an outcomes plot and a days plot for each swept setting, the two
 * tables of SummaryTable, and the daily traces. The plot helpers work alike: each turns
 * combinations or days into the points of SvgPlot series, then wraps plot.svg() in a figure with a
 * caption. Captions and table cells pass through escaped(), while the SVG goes in as the markup it
 * is.
 */
#include "batch/report_html.h"

#include <algorithm>

#include "batch/batch_report.h"
#include "batch/summary_table.h"
#include "batch/svg_plot.h"

namespace {

// The board's colours: humans on blue, zombies on green (their cells' backgrounds).
const char HUMAN_COLOUR[] = "#0000aa";
// tracePlot() spells both colours out again, in the hatch pattern and as rgba(0,0,170,0.18) for
// the humans' band (0xaa is 170), so a change here has to be made there too.
const char ZOMBIE_COLOUR[] = "#00aa00";
const char OTHER_COLOUR[] = "#666666";

// Pairs an outcome with the look of its line. The dash differs in each row of the table below,
// while the circle serves two rows, so without colour it is the dash that tells those two apart.
struct OutcomeStyle {
  Outcome outcome;
  const char* colour;
  const char* dash;
  SvgPlot::Marker marker;
  // The same words as SummaryTable::wordsOf(), so that a plot and a table name an outcome alike;
  // change both together.
  const char* legend;
};
// Each outcome in the colour of the kind that is left.
const OutcomeStyle OUTCOME_STYLES[] = {
    {Outcome::HumansDiedOut, ZOMBIE_COLOUR, "", SvgPlot::Marker::Square,
     "humans died out"},
    {Outcome::ZombiesDiedOut, HUMAN_COLOUR, "7 4", SvgPlot::Marker::Circle,
     "zombies died out"},
    {Outcome::BothDiedOut, "#aa0000", "1 3", SvgPlot::Marker::Circle, "both died out"},
    {Outcome::DayLimit, OTHER_COLOUR, "2 2", SvgPlot::Marker::Triangle, "day limit"},
};

std::string escaped(const std::string& text) { return SvgPlot::escaped(text); }

// Names the values at which the other swept settings stand in this slice. They are read from the
// first combination alone, which relies on along() giving combinations that differ only in the
// given setting. With two others the note reads like " (the other swept settings held: a 3, b
// 40)".
std::string heldNote(const ExperimentSummary& summary, SettingTable::Id setting) {
  const std::vector<SettingTable::Id> swept = summary.swept();
  const std::vector<const ExperimentSummary::Combination*> slice = summary.along(setting);
  std::string note;
  for (SettingTable::Id other : swept) {
    if (other == setting) continue;
    const SettingTable::Entry& entry = SettingTable::of(other);
    note += (note.empty() ? "" : ", ") + std::string(entry.name) + ' ' +
            std::to_string(entry.of(slice.front()->settings));
  }
  // The leading blank belongs to the note, so a caption can append it directly and gains nothing
  // when only one setting is swept.
  return note.empty() ? std::string() : " (the other swept settings held: " + note + ")";
}

std::vector<double> valuesOf(const std::vector<const ExperimentSummary::Combination*>& slice,
                             const SettingTable::Entry& entry) {
  std::vector<double> values;
  values.reserve(slice.size());
  for (const ExperimentSummary::Combination* combination : slice) {
    values.push_back(entry.of(combination->settings));
  }
  return values;
}

std::string outcomesPlot(const ExperimentSummary& summary, SettingTable::Id setting) {
  const SettingTable::Entry& entry = SettingTable::of(setting);
  const std::vector<const ExperimentSummary::Combination*> slice = summary.along(setting);
  SvgPlot plot(std::string("outcomes-") + entry.column, entry.name,
               "% of the runs (95 % interval)");
  // The shares are multiplied by 100 below, so the axis spans all a percentage can be, and the
  // plots of different settings can be compared by eye.
  plot.setYRange(0, 100);
  // Up to 12 combinations each get a tick at their own value; from 13 on the ticks are left to
  // SvgPlot.
  if (slice.size() <= 12) plot.setXTicks(valuesOf(slice, entry));
  for (const OutcomeStyle& style : OUTCOME_STYLES) {
    // The same rule as the summary's outcome table, so plot and table show the same outcomes. The
    // other three are drawn even when their share is 0 throughout.
    if (style.outcome == Outcome::BothDiedOut && !summary.anyBothDiedOut()) continue;
    // The empty string stands where tracePlot() gives the fill of a band: whiskers need none.
    SvgPlot::Series series{BatchReport::nameOf(style.outcome), style.legend, style.colour,
                           style.dash, style.marker, SvgPlot::Range::Whiskers, "", {}};
    for (const ExperimentSummary::Combination* combination : slice) {
      const CombinationSummary::Interval interval = combination->runs.interval(style.outcome);
      // A share of 0.25 with an interval from 0.18 to 0.34 becomes a point at 25 with whiskers
      // from 18 to 34.
      series.points.push_back({static_cast<double>(entry.of(combination->settings)),
                               100 * combination->runs.share(style.outcome), 100 * interval.low,
                               100 * interval.high});
    }
    plot.add(std::move(series));
  }
  return "<figure>\n" + plot.svg() + "<figcaption>Outcomes against " + escaped(entry.name) +
         escaped(heldNote(summary, setting)) + "</figcaption>\n</figure>\n";
}

// Draws one series, the mean, with whiskers at the quartiles. The whiskers need not enclose the
// point: nine runs of 1 day and one of 101 have a mean of 11 while both quartiles are 1. The y
// range is not set here, since days have no fixed top as percentages do.
std::string daysPlot(const ExperimentSummary& summary, SettingTable::Id setting) {
  const SettingTable::Entry& entry = SettingTable::of(setting);
  const std::vector<const ExperimentSummary::Combination*> slice = summary.along(setting);
  SvgPlot plot(std::string("days-") + entry.column, entry.name, "days a run lasted");
  if (slice.size() <= 12) plot.setXTicks(valuesOf(slice, entry));
  SvgPlot::Series series{"days_mean", "mean, with the quartiles", "#000000", "", SvgPlot::Marker::Circle,
                         SvgPlot::Range::Whiskers, "", {}};
  for (const ExperimentSummary::Combination* combination : slice) {
    const CombinationSummary& runs = combination->runs;
    series.points.push_back({static_cast<double>(entry.of(combination->settings)),
                             runs.meanDays(), runs.daysAt(0.25), runs.daysAt(0.75)});
  }
  plot.add(std::move(series));
  // Days are cut off there: the line says where.
  if (setting != SettingTable::Id::Days) {
    // One level can stand for the slice because its combinations share a day limit, so the first
    // one's will do. Against the day limit itself each point would have its own, hence the test
    // above.
    plot.addLevel(slice.front()->settings.dayLimit, "the day limit");
  }
  return "<figure>\n" + plot.svg() + "<figcaption>Days against " + escaped(entry.name) +
         escaped(heldNote(summary, setting)) + "</figcaption>\n</figure>\n";
}

std::string combinationName(const ExperimentSummary& summary,
                            const ExperimentSummary::Combination& combination) {
  std::string name;
  for (SettingTable::Id id : summary.swept()) {
    const SettingTable::Entry& entry = SettingTable::of(id);
    name += (name.empty() ? "" : ", ") + std::string(entry.name) + ' ' +
            std::to_string(entry.of(combination.settings));
  }
  // With nothing swept there is no value to tell combinations apart by.
  return name.empty() ? "every run" : name;
}

std::string tracePlot(const ExperimentSummary& summary,
                      const ExperimentSummary::Combination& combination, std::size_t index) {
  const std::vector<TraceSummary::Day> days = combination.trace.days();
  // Ids are shared by the whole HTML page, inline SVGs included. Without the index, url(#...) in a
  // later plot would find the pattern of an earlier one.
  const std::string hatch = "zombie-hatch-" + std::to_string(index);
  SvgPlot plot("trace-" + std::to_string(index), "day", "creatures (mean, 10th to 90th percentile)");
  plot.setDefinitions("<pattern id=\"" + hatch +
                      "\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
                      "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" "
                      "fill=\"#00aa00\" fill-opacity=\"0.12\"/><line x1=\"0\" y1=\"0\" x2=\"0\" "
                      "y2=\"6\" stroke=\"#00aa00\" stroke-width=\"2\" stroke-opacity=\"0.45\"/>"
                      "</pattern>");
  SvgPlot::Series humans{"day_humans", "humans (mean)", HUMAN_COLOUR, "", SvgPlot::Marker::None,
                         SvgPlot::Range::Band, "rgba(0,0,170,0.18)", {}};
  SvgPlot::Series zombies{"day_zombies", "zombies (mean)", ZOMBIE_COLOUR, "7 4", SvgPlot::Marker::None,
                          SvgPlot::Range::Band, "url(#" + hatch + ")", {}};
  // A day's place in the vector is its x, so the first entry stands at 0, and both series get a
  // point for the same days.
  for (std::size_t day = 0; day < days.size(); ++day) {
    const auto x = static_cast<double>(day);
    humans.points.push_back({x, days[day].humans.mean, static_cast<double>(days[day].humans.low),
                             static_cast<double>(days[day].humans.high)});
    zombies.points.push_back({x, days[day].zombies.mean,
                              static_cast<double>(days[day].zombies.low),
                              static_cast<double>(days[day].zombies.high)});
  }
  plot.add(std::move(humans));
  plot.add(std::move(zombies));
  return "<figure>\n" + plot.svg() + "<figcaption>Humans and zombies by day: " +
         escaped(combinationName(summary, combination)) + ", " +
         std::to_string(combination.trace.runs()) +
         " runs (a run that ended counts with its final census)</figcaption>\n</figure>\n";
}

// Relies on the layout of SummaryTable's tables: an empty header cell belongs to the heading
// before it. Only the headings are joined; the rows keep a cell for each column.
std::string htmlTable(const SummaryTable::Table& table, const std::string& title) {
  std::string html = "<table>\n<caption>" + escaped(title) + "</caption>\n<tr>";
  for (std::size_t i = 0; i < table.header.size(); ++i) {
    // An outcome's name stands over its share and its interval.
    if (table.header[i].empty()) continue;
    // The header "runs", "day limit", "" becomes one plain heading and one across two columns,
    // which matches three cells in a row. A second empty cell in succession would leave the
    // heading row a column short.
    const bool pair = i + 1 < table.header.size() && table.header[i + 1].empty();
    html += std::string(pair ? "<th colspan=\"2\">" : "<th>") + escaped(table.header[i]) + "</th>";
  }
  html += "</tr>\n";
  for (const auto& row : table.rows) {
    html += "<tr>";
    for (const std::string& cell : row) html += "<td>" + escaped(cell) + "</td>";
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// Written into the page's head, so the page needs no style sheet beside it. The print rule keeps a
// plot and its caption on one page.
const char STYLE[] =
    "body{font-family:sans-serif;margin:2em;color:#000;background:#fff;max-width:60em}"
    "table{border-collapse:collapse;margin:1em 0}caption{text-align:left;font-weight:bold;"
    "padding:.3em 0}th,td{border:1px solid #999;padding:.15em .5em;text-align:right}"
    "figure{margin:1.5em 0}figcaption{font-size:90%}svg{max-width:100%;height:auto}"
    "@media print{figure{break-inside:avoid}}";

}  // namespace

// Once the body is open, each return closes body and html itself; a new early return has to do the
// same.
std::string ReportHtml::of(const ExperimentSummary& summary) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>zombie-city experiment, seed " +
      std::to_string(summary.seed()) + "</title>\n<style>" + STYLE +
      "</style>\n</head>\n<body>\n<h1>zombie-city experiment</h1>\n<p>" +
      escaped(SummaryTable::opening(summary.seed(), summary.picks(),
                                    summary.plannedCombinations(),
                                    summary.runsPerCombination())) +
      ".</p>\n";
  const std::string held = SummaryTable::held(summary);
  if (!held.empty()) html += "<p>Held: " + escaped(held) + ".</p>\n";
  // The plots below read the front of a slice without testing it, so a summary with no
  // combinations must not get that far.
  if (summary.combinations().empty()) return html + "<p>No run finished.</p>\n</body>\n</html>\n";

  const std::vector<SettingTable::Id> swept = summary.swept();
  if (!swept.empty()) html += "<h2>Outcomes and days against the swept settings</h2>\n";
  for (SettingTable::Id setting : swept) {
    html += outcomesPlot(summary, setting) + daysPlot(summary, setting);
  }
  html += "<h2>Summary</h2>\n";
  html += htmlTable(SummaryTable::outcomeTable(summary), SummaryTable::OUTCOMES_TITLE);
  html += htmlTable(SummaryTable::daysTable(summary), SummaryTable::DAYS_TITLE);
  if (summary.traced()) {
    html += "<h2>Populations by day</h2>\n";
    std::size_t index = 0;
    for (const ExperimentSummary::Combination* combination : summary.combinations()) {
      // Skipped before the limit is tested, so combinations without a trace neither use up a
      // number nor bring on the note below.
      if (combination->trace.runs() == 0) continue;
      // index counts the plots drawn, not the combinations. With a limit of 12, indexes 0 to 11
      // are drawn and the thirteenth traced combination writes the note; exactly 12 leave no note.
      if (index == MAX_TRACE_PLOTS) {
        html += "<p>The traces of the other combinations are in the trace file, not drawn.</p>\n";
        break;
      }
      html += tracePlot(summary, *combination, index++);
    }
  }
  return html + "</body>\n</html>\n";
}
