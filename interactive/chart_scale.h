// How a population chart maps the days of a run onto its columns and the counts onto its
// rows: one column per day while the days fit, then every column covering the same, smallest
// number of days that makes them fit, each showing the counts of its last day; counts up to a
// round top that moves seldom, so that a new highest count rarely moves every point.
// Plain values; the chart makes one for each drawing.
#pragma once

class ChartScale {
 public:
  // days: the days recorded so far (0 or more); columns: the chart's columns (1 or more).
  ChartScale(int days, int columns);

  int daysPerColumn() const { return daysPerColumn_; }
  int columnsUsed() const { return columnsUsed_; }
  // The days column covers, from 1; the chart shows the counts of the last one.
  int firstDayOf(int column) const;
  int lastDayOf(int column) const;

  // The top of the count axis for the highest count so far: rounded up to half a power of ten
  // below it (385 -> 400, 95 -> 95, 1234 -> 1500), at least 1.
  static int topFor(int highest);
  // The row of count among rows (row 0 the top), with top at row 0 and 0 at the last row.
  static int rowOf(int count, int top, int rows);

 private:
  int days_;
  int daysPerColumn_;
  int columnsUsed_;
};
