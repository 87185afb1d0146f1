/*
 * Draws the shares of the outcomes as rows of characters, one row per value of the first swept
 * setting. The labels are built before anything is written, because the widest one sets the column
 * in which the bars start. A heading with the key to the marks comes next, then the bars.
 */
#include "batch/text_plot.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Each outcome's mark: the kind that is left, or what ended the run.
struct Mark {
  Outcome outcome;
  char mark;
  const char* meaning;
};
// This order is that of the key and of the pieces within each bar.
constexpr Mark MARKS[] = {{Outcome::HumansDiedOut, 'Z', "humans died out"},
                          {Outcome::ZombiesDiedOut, 'H', "zombies died out"},
                          {Outcome::BothDiedOut, 'x', "both died out"},
                          {Outcome::DayLimit, '.', "day limit"}};

}  // namespace

std::string TextPlot::of(const ExperimentSummary& summary) {
  const std::vector<SettingTable::Id> swept = summary.swept();
  if (swept.empty()) return std::string();
  const SettingTable::Entry& setting = SettingTable::of(swept.front());
  const std::vector<const ExperimentSummary::Combination*> bars = summary.along(swept.front());
  if (bars.size() > MAX_BARS) return std::string();

  std::vector<std::string> labels;
  std::size_t width = 0;
  for (const ExperimentSummary::Combination* bar : bars) {
    labels.push_back(std::string(setting.name) + ' ' + std::to_string(setting.of(bar->settings)));
    width = std::max(width, labels.back().size());
  }
  std::string text = "\noutcomes by " + std::string(setting.name);
  if (swept.size() > 1) text += " (the other settings at their smallest)";
  text += ":";
  const bool both = summary.anyBothDiedOut();
  for (const Mark& mark : MARKS) {
    // Only the key needs this test; in a bar, a share of zero appends nothing.
    if (mark.outcome == Outcome::BothDiedOut && !both) continue;
    text += std::string("  ") + mark.mark + ' ' + mark.meaning;
  }
  text += '\n';
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const CombinationSummary& runs = bars[i]->runs;
    std::string bar;
    // Cumulative rounding: the marks add up to the bar's width whatever the shares.
    double cumulative = 0;
    for (const Mark& mark : MARKS) {
      cumulative += runs.share(mark.outcome);
      // Shares of 0.25, 0.25, 0 and 0.5 end at 13, 25, 25 and 50, so the pieces are 13, 12, 0 and
      // 25 long; rounded one by one they would add up to 51.
      const auto end = static_cast<std::size_t>(std::lround(cumulative * BAR_WIDTH));
      if (end > bar.size()) bar.append(end - bar.size(), mark.mark);
    }
    text += std::string(width - labels[i].size(), ' ') + labels[i] + " |" + bar + "|\n";
  }
  return text;
}
