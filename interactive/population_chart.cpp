#include "interactive/population_chart.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "interactive/chart_scale.h"

void PopulationChart::clear() {
  days_.clear();
  highest_ = 0;
}

void PopulationChart::record(int humans, int zombies) {
  days_.push_back({humans, zombies});
  highest_ = std::max({highest_, humans, zombies});
}

namespace {

using screen::Style;
constexpr Style PLAIN = Style::Text;

}  // namespace

void PopulationChart::put(int x, int y, const std::string& text, Style style) const {
  screen::Cell* row =
      &picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureColumns_)];
  for (const char glyph : text) {
    if (x >= 0 && x < pictureColumns_) row[x] = {static_cast<unsigned char>(glyph), style};
    ++x;
  }
}

void PopulationChart::draw(screen::Canvas& canvas, int left, int top, int columns, int rows) const {
  assert(columns >= MIN_COLUMNS && rows >= MIN_ROWS);
  const int countTop = ChartScale::topFor(highest_);
  const std::string topLabel = std::to_string(countTop);
  // The count labels to the left of the axis, the points to its right.
  const int axis = static_cast<int>(topLabel.size());
  const int plotLeft = axis + 1;
  const int plotColumns = columns - plotLeft;
  const int plotRows = rows - 3;  // below them the axis and the days; above them the legend
  const ChartScale scale(days(), plotColumns);

  pictureColumns_ = columns;
  picture_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns),
                  screen::BLANK);
  // The legend, and the highest count: spelt out where there is room.
  const std::string highest = std::to_string(highest_);
  const bool roomy = plotLeft + 30 + static_cast<int>(highest.size()) <= columns;
  const std::string humans = roomy ? " humans  " : " humans ";
  put(plotLeft, 0, "H", Style::HumanSeries);
  put(plotLeft + 1, 0, humans, PLAIN);
  const int zombiesAt = plotLeft + 1 + static_cast<int>(humans.size());
  put(zombiesAt, 0, "Z", Style::ZombieSeries);
  put(zombiesAt + 1, 0, (roomy ? " zombies  highest " : " zombies max ") + highest, PLAIN);

  put(0, 1, topLabel, PLAIN);
  for (int y = 1; y <= plotRows; ++y) put(axis, y, "|", PLAIN);
  put(axis - 1, plotRows + 1, "0+", PLAIN);
  put(plotLeft, plotRows + 1, std::string(static_cast<std::size_t>(plotColumns), '-'), PLAIN);

  for (int column = 0; column < scale.columnsUsed(); ++column) {
    const Counts& counts = days_[static_cast<std::size_t>(scale.lastDayOf(column) - 1)];
    const int x = plotLeft + column;
    // A zombie point drawn over a human one on the same row: zombies are the fewer.
    put(x, 1 + ChartScale::rowOf(counts.humans, countTop, plotRows), "H", Style::HumanSeries);
    put(x, 1 + ChartScale::rowOf(counts.zombies, countTop, plotRows), "Z", Style::ZombieSeries);
  }

  // The days: the first under the axis's start, the last under the last point, and how many
  // days a column covers between them where that fits.
  if (days() > 0) {
    const int range = rows - 1;
    const std::string first = "day 1";
    put(plotLeft, range, first, PLAIN);
    const int firstEnd = plotLeft + static_cast<int>(first.size());
    int lastAt = firstEnd;
    if (days() > 1) {
      const std::string last = "day " + std::to_string(days());
      lastAt =
          std::max(plotLeft + scale.columnsUsed() - static_cast<int>(last.size()), firstEnd + 1);
      put(lastAt, range, last, PLAIN);
    }
    const std::string perColumn = std::to_string(scale.daysPerColumn()) + " days a column";
    if (scale.daysPerColumn() > 1 &&
        firstEnd + 2 + static_cast<int>(perColumn.size()) + 2 <= lastAt) {
      put(firstEnd + 2, range, perColumn, PLAIN);
    }
  }
  // Each row from its first cell that is not blank to its last: what lies around them is
  // blank on a day's row anyway.
  for (int y = 0; y < rows; ++y) {
    const screen::Cell* row =
        &picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns)];
    int from = 0;
    int end = columns;
    while (from < end && row[from] == screen::BLANK) ++from;
    while (end > from && row[end - 1] == screen::BLANK) --end;
    if (from == end) continue;
    canvas.moveTo(left + from, top + y);
    for (int x = from; x < end; ++x) canvas.put(row[x].character, row[x].style);
  }
}
