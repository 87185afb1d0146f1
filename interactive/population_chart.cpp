#include "interactive/population_chart.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <string>

#include "interactive/chart_scale.h"
#include "platform/console.h"
#include "world/human.h"
#include "world/zombie.h"

void PopulationChart::clear() {
  days_.clear();
  highest_ = 0;
}

void PopulationChart::record(int humans, int zombies) {
  days_.push_back({humans, zombies});
  highest_ = std::max({highest_, humans, zombies});
}

namespace {

constexpr std::uint16_t PLAIN = console::DEFAULT_ATTRIBUTE;

}  // namespace

void PopulationChart::put(int x, int y, const std::string& text, std::uint16_t attribute) const {
  Cell* row = &picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureColumns_)];
  for (const char glyph : text) {
    if (x >= 0 && x < pictureColumns_) row[x] = {glyph, attribute};
    ++x;
  }
}

void PopulationChart::writeRow(int y, int left, int top) const {
  const Cell* row =
      &picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureColumns_)];
  auto blank = [](const Cell& cell) { return cell.glyph == ' ' && cell.attribute == PLAIN; };
  int from = 0;
  int end = pictureColumns_;
  while (from < end && blank(row[from])) ++from;
  while (end > from && blank(row[end - 1])) --end;
  if (from == end) return;
  // From the first cell that is not blank to the last, blanks between included: the cells go
  // into the frame in order, and the colours change only where they do.
  const console::Handle output = console::standardOutput();
  std::streambuf& out = *std::cout.rdbuf();
  console::setCursorPosition(output, left + from, top + y);
  std::uint16_t attribute = PLAIN;
  for (int x = from; x < end;) {
    if (row[x].attribute != attribute) {
      attribute = row[x].attribute;
      console::setTextAttribute(output, attribute);
    }
    const int runStart = x;
    while (x < end && row[x].attribute == attribute) ++x;
    for (int i = runStart; i < x; ++i) out.sputc(row[i].glyph);
  }
  if (attribute != PLAIN) console::setTextAttribute(output, PLAIN);
}

void PopulationChart::draw(int left, int top, int columns, int rows) const {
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
                  Cell{' ', PLAIN});
  // The legend, and the highest count: spelt out where there is room.
  const std::string highest = std::to_string(highest_);
  const bool roomy = plotLeft + 30 + static_cast<int>(highest.size()) <= columns;
  const std::string humans = roomy ? " humans  " : " humans ";
  put(plotLeft, 0, "H", Human::ATTRIBUTE);
  put(plotLeft + 1, 0, humans, PLAIN);
  const int zombiesAt = plotLeft + 1 + static_cast<int>(humans.size());
  put(zombiesAt, 0, "Z", Zombie::ATTRIBUTE);
  put(zombiesAt + 1, 0, (roomy ? " zombies  highest " : " zombies max ") + highest, PLAIN);

  put(0, 1, topLabel, PLAIN);
  for (int y = 1; y <= plotRows; ++y) put(axis, y, "|", PLAIN);
  put(axis - 1, plotRows + 1, "0+", PLAIN);
  put(plotLeft, plotRows + 1, std::string(static_cast<std::size_t>(plotColumns), '-'), PLAIN);

  for (int column = 0; column < scale.columnsUsed(); ++column) {
    const Counts& counts = days_[static_cast<std::size_t>(scale.lastDayOf(column) - 1)];
    const int x = plotLeft + column;
    // A zombie point drawn over a human one on the same row: zombies are the fewer.
    put(x, 1 + ChartScale::rowOf(counts.humans, countTop, plotRows), "H", Human::ATTRIBUTE);
    put(x, 1 + ChartScale::rowOf(counts.zombies, countTop, plotRows), "Z", Zombie::ATTRIBUTE);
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
      lastAt = std::max(plotLeft + scale.columnsUsed() - static_cast<int>(last.size()),
                        firstEnd + 1);
      put(lastAt, range, last, PLAIN);
    }
    const std::string perColumn = std::to_string(scale.daysPerColumn()) + " days a column";
    if (scale.daysPerColumn() > 1 &&
        firstEnd + 2 + static_cast<int>(perColumn.size()) + 2 <= lastAt) {
      put(firstEnd + 2, range, perColumn, PLAIN);
    }
  }
  for (int y = 0; y < rows; ++y) writeRow(y, left, top);
}
