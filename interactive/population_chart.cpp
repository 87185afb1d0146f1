#include "interactive/population_chart.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <string>
#include <string_view>

#include "interactive/chart_scale.h"

namespace {

using screen::Style;
constexpr Style PLAIN = Style::Text;
// A row of the picture holds two steps of a line's height: its upper and its lower half.
constexpr int STEPS_A_ROW = 2;
// Above each panel its title; under the two the day axis and the days.
constexpr int TITLE_ROWS = 2;
constexpr int DAY_ROWS = 2;

}  // namespace

void PopulationChart::clear() {
  days_.clear();
  highestHumans_ = 0;
  highestZombies_ = 0;
  wholeCompositions_ = 0;
  scale_ = Scale();
  allChanged_ = true;
}

void PopulationChart::record(int humans, int zombies) {
  days_.push_back({humans, zombies});
  highestHumans_ = std::max(highestHumans_, humans);
  highestZombies_ = std::max(highestZombies_, zombies);
}

void PopulationChart::put(int x, int y, char32_t character, Style style) {
  if (x < 0 || x >= scale_.columns) return;
  screen::Cell& cell = picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(scale_.columns) +
                                static_cast<std::size_t>(x)];
  const screen::Cell now{character, style};
  if (cell == now) return;
  cell = now;
  Changed& changed = changed_[static_cast<std::size_t>(y)];
  changed.from = std::min(changed.from, x);
  changed.to = std::max(changed.to, x + 1);
}

void PopulationChart::put(int x, int y, const std::string& text, Style style) {
  for (const char glyph : text) put(x++, y, static_cast<unsigned char>(glyph), style);
}

// Humans above, zombies below; the humans take the odd row.
PopulationChart::Panel PopulationChart::humansPanel() const {
  const int plotRows = scale_.rows - TITLE_ROWS - DAY_ROWS;
  return {1, plotRows - plotRows / 2, scale_.humansTop, &Counts::humans, Style::HumanSeries};
}

PopulationChart::Panel PopulationChart::zombiesPanel() const {
  const Panel humans = humansPanel();
  const int plotRows = scale_.rows - TITLE_ROWS - DAY_ROWS;
  return {humans.firstRow + humans.rows + 1, plotRows / 2, scale_.zombiesTop, &Counts::zombies,
          Style::ZombieSeries};
}

void PopulationChart::draw(screen::Canvas& canvas, int left, int top, int columns, int rows) {
  assert(columns >= MIN_COLUMNS && rows >= MIN_ROWS);
  Scale scale;
  scale.columns = columns;
  scale.rows = rows;
  scale.humansTop = ChartScale::topFor(highestHumans_);
  scale.zombiesTop = ChartScale::topFor(highestZombies_);
  // The count labels to the left of the axes, the lines to their right.
  const int labels = static_cast<int>(
      std::max(std::to_string(scale.humansTop).size(), std::to_string(scale.zombiesTop).size()));
  scale.daysPerColumn = ChartScale(days(), columns - labels - 1).daysPerColumn();

  if (!(scale == scale_)) {
    plotLeft_ = labels + 1;
    plotColumns_ = columns - plotLeft_;
    composeWhole(scale);
  } else {
    // The same scale: only the columns of the days since the last drawing change.
    const ChartScale days(this->days(), plotColumns_);
    if (days.columnsUsed() > 0) {
      const int from = columnsComposed_ > 0 ? columnsComposed_ - 1 : 0;
      for (int column = from; column < days.columnsUsed(); ++column) composeColumn(column);
      columnsComposed_ = days.columnsUsed();
    }
  }
  composeLabels();

  const bool samePlace =
      !allChanged_ && drawnOn_ == &canvas && drawnLeft_ == left && drawnTop_ == top;
  for (int y = 0; y < rows; ++y) {
    const screen::Cell* row =
        &picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns)];
    Changed& changed = changed_[static_cast<std::size_t>(y)];
    if (samePlace && canvas.keepRow(top + y, left, left + columns)) {
      // The row shows the last drawing: only what changed since.
      if (changed.from < changed.to) {
        canvas.moveTo(left + changed.from, top + y);
        for (int x = changed.from; x < changed.to; ++x) canvas.put(row[x].character, row[x].style);
      }
    } else {
      // Each run of cells that are not blank: the rest of a row written anew is blank.
      int x = 0;
      while (x < columns) {
        while (x < columns && row[x] == screen::BLANK) ++x;
        if (x == columns) break;
        canvas.moveTo(left + x, top + y);
        for (; x < columns && row[x] != screen::BLANK; ++x) {
          canvas.put(row[x].character, row[x].style);
        }
      }
    }
    changed = {columns, 0};
  }
  allChanged_ = false;
  drawnOn_ = &canvas;
  drawnLeft_ = left;
  drawnTop_ = top;
}

void PopulationChart::composeWhole(const Scale& scale) {
  ++wholeCompositions_;
  scale_ = scale;
  picture_.assign(static_cast<std::size_t>(scale.rows) * static_cast<std::size_t>(scale.columns),
                  screen::BLANK);
  changed_.assign(static_cast<std::size_t>(scale.rows), Changed{scale.columns, 0});
  allChanged_ = true;
  // The picture is blank: every label row is composed again (its places are kept).
  for (ComposedLine& line : composedLines_) line.y = -1;
  composePanelAxis(humansPanel());
  composePanelAxis(zombiesPanel());
  // The day axis under both panels.
  const int axisRow = scale.rows - DAY_ROWS;
  put(plotLeft_ - 1, axisRow, screen::box::BOTTOM_LEFT, PLAIN);
  for (int x = plotLeft_; x < scale.columns; ++x) put(x, axisRow, screen::box::HORIZONTAL, PLAIN);
  const ChartScale days(this->days(), plotColumns_);
  for (int column = 0; column < days.columnsUsed(); ++column) composeColumn(column);
  columnsComposed_ = days.columnsUsed();
}

void PopulationChart::composePanelAxis(const Panel& panel) {
  const int axis = plotLeft_ - 1;
  for (int y = panel.firstRow; y < panel.firstRow + panel.rows; ++y) {
    put(axis, y, screen::box::VERTICAL, PLAIN);
  }
  // The top on the panel's first row, 0 on its last, each against a tick on the axis; a
  // panel has two rows at least, so they never meet.
  const std::string top = std::to_string(panel.top);
  put(axis - static_cast<int>(top.size()), panel.firstRow, top, PLAIN);
  put(axis, panel.firstRow, screen::box::RIGHT_TEE, PLAIN);
  const int zeroRow = panel.firstRow + panel.rows - 1;
  put(axis - 1, zeroRow, "0", PLAIN);
  put(axis, zeroRow, screen::box::RIGHT_TEE, PLAIN);
}

void PopulationChart::composeColumn(int column) {
  const ChartScale days(this->days(), plotColumns_);
  // The days the column covers, and the last one before them: so the line joins the column
  // before it.
  const int first = std::max(1, days.firstDayOf(column) - 1);
  const int last = days.lastDayOf(column);
  const int x = plotLeft_ + column;
  for (const Panel& panel : {humansPanel(), zombiesPanel()}) {
    int lowest = days_[static_cast<std::size_t>(first - 1)].*panel.count;
    int highest = lowest;
    for (int day = first + 1; day <= last; ++day) {
      const int count = days_[static_cast<std::size_t>(day - 1)].*panel.count;
      lowest = std::min(lowest, count);
      highest = std::max(highest, count);
    }
    const int steps = panel.rows * STEPS_A_ROW;
    const int from = ChartScale::rowOf(highest, panel.top, steps);
    const int to = ChartScale::rowOf(lowest, panel.top, steps);
    for (int y = 0; y < panel.rows; ++y) {
      const bool upper = from <= 2 * y && 2 * y <= to;
      const bool lower = from <= 2 * y + 1 && 2 * y + 1 <= to;
      const char32_t glyph = upper && lower ? screen::block::FULL
                             : upper        ? screen::block::UPPER_HALF
                             : lower        ? screen::block::LOWER_HALF
                                            : U' ';
      put(x, panel.firstRow + y, glyph, glyph == U' ' ? PLAIN : panel.style);
    }
  }
}

void PopulationChart::composeLine(int y, int from, std::initializer_list<Label> labels) {
  auto composed = std::find_if(composedLines_.begin(), composedLines_.end(),
                               [y](const ComposedLine& line) { return line.y == y; });
  if (composed == composedLines_.end()) {
    // A place left by a picture composed before, or a new one.
    composed = std::find_if(composedLines_.begin(), composedLines_.end(),
                            [](const ComposedLine& line) { return line.y < 0; });
    if (composed == composedLines_.end()) {
      composed = composedLines_.insert(composedLines_.end(), ComposedLine{-1, from, {}});
    }
    composed->y = y;
  } else if (composed->from == from && sameLabels(composed->labels, labels)) {
    return;
  }
  composed->from = from;
  composed->labels.resize(labels.size());
  auto into = composed->labels.begin();
  for (const Label& label : labels) {
    into->x = label.x;
    into->text.assign(label.text);
    into->style = label.style;
    ++into;
  }
  // Composed apart, then laid over the row: a cell that reads as before is not changed.
  line_.assign(static_cast<std::size_t>(scale_.columns - from), screen::BLANK);
  for (const Label& label : labels) {
    int x = label.x - from;
    for (const char glyph : label.text) {
      if (x >= 0 && x < static_cast<int>(line_.size())) {
        line_[static_cast<std::size_t>(x)] = {static_cast<unsigned char>(glyph), label.style};
      }
      ++x;
    }
  }
  for (std::size_t x = 0; x < line_.size(); ++x) {
    put(from + static_cast<int>(x), y, line_[x].character, line_[x].style);
  }
}

bool PopulationChart::sameLabels(const std::vector<ComposedLabel>& composed,
                                 std::initializer_list<Label> labels) {
  if (composed.size() != labels.size()) return false;
  auto label = labels.begin();
  for (const ComposedLabel& was : composed) {
    if (was.x != label->x || was.text != label->text || was.style != label->style) return false;
    ++label;
  }
  return true;
}

namespace {

// Spells words around a number into text, in the room text already has.
void spell(std::string& text, std::string_view before, int number, std::string_view after) {
  text.assign(before);
  text += std::to_string(number);  // short enough to need no room of its own
  text.append(after);
}

}  // namespace

void PopulationChart::composeLabels() {
  // Each panel's title: its board glyph in its board colours, and the highest count so far.
  const Panel humans = humansPanel();
  const Panel zombies = zombiesPanel();
  spell(humansTitle_, " humans  highest ", highestHumans_, "");
  spell(zombiesTitle_, " zombies  highest ", highestZombies_, "");
  composeLine(humans.firstRow - 1, plotLeft_,
              {{plotLeft_, "H", Style::Human}, {plotLeft_ + 1, humansTitle_, PLAIN}});
  composeLine(zombies.firstRow - 1, plotLeft_,
              {{plotLeft_, "Z", Style::Zombie}, {plotLeft_ + 1, zombiesTitle_, PLAIN}});

  // The days: the first under the axis's start and the last under the last column, or the
  // two as one range while they would stand too close to read apart; between them how many
  // days a column covers, where that fits.
  const int row = scale_.rows - 1;
  if (days() == 0) {
    composeLine(row, 0, {});
    return;
  }
  const ChartScale scale(days(), plotColumns_);
  const std::string_view first = "day 1";
  const int firstEnd = plotLeft_ + static_cast<int>(first.size());
  spell(lastDay_, "day ", days(), "");
  const int lastAt = plotLeft_ + scale.columnsUsed() - static_cast<int>(lastDay_.size());
  spell(perColumn_, "", scale.daysPerColumn(), " days a column");
  const bool perColumnFits =
      scale.daysPerColumn() > 1 && firstEnd + 2 + static_cast<int>(perColumn_.size()) + 2 <= lastAt;
  if (days() == 1) {
    composeLine(row, 0, {{plotLeft_, first, PLAIN}});
  } else if (lastAt < firstEnd + 3) {
    spell(range_, "days 1-", days(), "");
    composeLine(row, 0, {{plotLeft_, range_, PLAIN}});
  } else {
    composeLine(
        row, 0,
        {{plotLeft_, first, PLAIN},
         {lastAt, lastDay_, PLAIN},
         {firstEnd + 2, perColumnFits ? std::string_view(perColumn_) : std::string_view(), PLAIN}});
  }
}
