/*
 * Keeps the human and zombie counts of each recorded day and draws them as a text chart in the
 * console. Recording also raises a running maximum, which sets the scale of the count axis at the
 * next drawing. Drawing composes legend, axes, points and day labels as rows of cells in memory,
 * where later text overwrites earlier, and only then sends the rows out.
 */
#include "control/population_chart.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <string>

#include "control/chart_scale.h"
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

// Characters outside the row are skipped while x still advances, so text that is too long loses
// its end and the row never grows.
void PopulationChart::put(Row& row, int x, const std::string& text, std::uint16_t attribute) {
  for (const char glyph : text) {
    if (x >= 0 && x < static_cast<int>(row.size())) {
      row[static_cast<std::size_t>(x)] = {glyph, attribute};
    }
    ++x;
  }
}

// Trailing plain blanks are not sent, so whatever the window already shows there stays.
void PopulationChart::writeRow(const Row& row, int left, int y) {
  const console::Handle output = console::standardOutput();
  std::size_t end = row.size();
  while (end > 0 && row[end - 1].glyph == ' ' &&
         row[end - 1].attribute == console::DEFAULT_ATTRIBUTE) {
    --end;
  }
  if (end == 0) return;
  console::setCursorPosition(output, left, y);
  std::string run;
  std::uint16_t attribute = console::DEFAULT_ATTRIBUTE;
  for (std::size_t x = 0; x < end; ++x) {
    if (row[x].attribute != attribute) {
      // The pending run goes out before the attribute changes, or it would take the next run's
      // colour.
      std::cout << run;
      run.clear();
      attribute = row[x].attribute;
      console::setTextAttribute(output, attribute);
    }
    run += row[x].glyph;
  }
  std::cout << run;
  if (attribute != console::DEFAULT_ATTRIBUTE) {
    console::setTextAttribute(output, console::DEFAULT_ATTRIBUTE);
  }
}

void PopulationChart::draw(int left, int top, int columns, int rows) const {
  assert(columns >= MIN_COLUMNS && rows >= MIN_ROWS);
  const std::uint16_t plain = console::DEFAULT_ATTRIBUTE;
  const int countTop = ChartScale::topFor(highest_);
  const std::string topLabel = std::to_string(countTop);
  // The count labels to the left of the axis, the points to its right.
  const int axis = static_cast<int>(topLabel.size());
  const int plotLeft = axis + 1;
  const int plotColumns = columns - plotLeft;
  // With 12 rows, the legend is row 0, the plot rows 1 to 9, the axis row 10 and the days row 11.
  const int plotRows = rows - 3;  // below them the axis and the days; above them the legend
  const ChartScale scale(days(), plotColumns);

  std::vector<Row> lines(static_cast<std::size_t>(rows), Row(columns, Cell{' ', plain}));
  // The legend, and the highest count: spelt out where there is room.
  Row& legend = lines[0];
  const std::string highest = std::to_string(highest_);
  // The spelt-out legend takes 29 columns before the number. With plotLeft 4 and a highest of 105
  // it needs 4 + 30 + 3 = 37 columns.
  const bool roomy = plotLeft + 30 + static_cast<int>(highest.size()) <= columns;
  const std::string humans = roomy ? " humans  " : " humans ";
  put(legend, plotLeft, "H", Human::ATTRIBUTE);
  put(legend, plotLeft + 1, humans, plain);
  const int zombiesAt = plotLeft + 1 + static_cast<int>(humans.size());
  put(legend, zombiesAt, "Z", Zombie::ATTRIBUTE);
  put(legend, zombiesAt + 1, (roomy ? " zombies  highest " : " zombies max ") + highest, plain);

  put(lines[1], 0, topLabel, plain);
  for (int y = 1; y <= plotRows; ++y) put(lines[static_cast<std::size_t>(y)], axis, "|", plain);
  Row& zeroLine = lines[static_cast<std::size_t>(plotRows + 1)];
  put(zeroLine, axis - 1, "0+", plain);
  put(zeroLine, plotLeft, std::string(static_cast<std::size_t>(plotColumns), '-'), plain);

  for (int column = 0; column < scale.columnsUsed(); ++column) {
    // Days count from 1 and days_ from 0; a column covering several days shows the counts of its
    // last day alone.
    const Counts& counts = days_[static_cast<std::size_t>(scale.lastDayOf(column) - 1)];
    const int x = plotLeft + column;
    // A zombie point drawn over a human one on the same row: zombies are the fewer.
    put(lines[static_cast<std::size_t>(1 + ChartScale::rowOf(counts.humans, countTop, plotRows))],
        x, "H", Human::ATTRIBUTE);
    put(lines[static_cast<std::size_t>(1 + ChartScale::rowOf(counts.zombies, countTop, plotRows))],
        x, "Z", Zombie::ATTRIBUTE);
  }

  // The days: the first under the axis's start, the last under the last point, and how many
  // days a column covers between them where that fits.
  if (days() > 0) {
    Row& range = lines[static_cast<std::size_t>(rows - 1)];
    const std::string first = "day 1";
    put(range, plotLeft, first, plain);
    const int firstEnd = plotLeft + static_cast<int>(first.size());
    int lastAt = firstEnd;
    if (days() > 1) {
      const std::string last = "day " + std::to_string(days());
      // Ends under the last point, but starts at least one blank after the first label. With
      // plotLeft 4, 40 columns used and 120 days, "day 120" starts at 4 + 40 - 7 = 37 and ends at
      // 43.
      lastAt = std::max(plotLeft + scale.columnsUsed() - static_cast<int>(last.size()),
                        firstEnd + 1);
      put(range, lastAt, last, plain);
    }
    const std::string perColumn = std::to_string(scale.daysPerColumn()) + " days a column";
    // Needs two blanks on each side; with a single day lastAt equals firstEnd, so it cannot fit.
    if (scale.daysPerColumn() > 1 &&
        firstEnd + 2 + static_cast<int>(perColumn.size()) + 2 <= lastAt) {
      put(range, firstEnd + 2, perColumn, plain);
    }
  }
  for (int y = 0; y < rows; ++y) writeRow(lines[static_cast<std::size_t>(y)], left, top + y);
}
