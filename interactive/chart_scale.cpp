/*
 * Integer arithmetic for both chart axes: the constructor settles the days per column that the
 * column queries rely on, while the row functions keep no state.
 */
#include "interactive/chart_scale.h"

#include <algorithm>
#include <cassert>

ChartScale::ChartScale(int days, int columns) : days_(days) {
  assert(days >= 0 && columns >= 1);
  // Rounded up so that the days fit: 100 days in 30 columns give 129 / 30 = 4. At least 1, as the
  // next line divides by it.
  daysPerColumn_ = std::max(1, (days + columns - 1) / columns);
  columnsUsed_ = (days + daysPerColumn_ - 1) / daysPerColumn_;
}

int ChartScale::firstDayOf(int column) const {
  assert(column >= 0 && column < columnsUsed_);
  return column * daysPerColumn_ + 1;
}

int ChartScale::lastDayOf(int column) const {
  assert(column >= 0 && column < columnsUsed_);
  // The last column may be partly filled: 10 days at 4 a column end at 10, not 12.
  return std::min((column + 1) * daysPerColumn_, days_);
}

int ChartScale::topFor(int highest) {
  if (highest <= 1) return 1;
  // Ends at the largest power of ten not above highest; dividing highest keeps power from
  // overflowing.
  int power = 1;
  while (power <= highest / 10) power *= 10;
  const int step = std::max(1, power / 2);
  return (highest + step - 1) / step * step;
}

int ChartScale::rowOf(int count, int top, int rows) {
  assert(top >= 1 && rows >= 1);
  const int clamped = std::min(std::max(count, 0), top);
  // Rounded to the nearest row.
  const int fromBottom = (clamped * (rows - 1) * 2 + top) / (2 * top);
  // Turned over, as row 0 is the top: 50 of 100 in 8 rows is 800 / 200 = 4 up, so row 3.
  return rows - 1 - fromBottom;
}
