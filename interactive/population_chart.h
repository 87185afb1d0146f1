// The chart of both populations over the days of a run, drawn beside the board: humans and
// zombies as their board glyphs in their board colours, one point each per column, the count
// axis up to a round top, the highest count, and the range of days. It keeps the counts of
// every day of the run (a run has at most its day limit). It puts its cells on the canvas it
// is given, inside the caller's day, into a rectangle the caller gives.
#pragma once

#include <string>
#include <vector>

#include "common/canvas.h"

class PopulationChart {
 public:
  // The least room it is drawn in: narrower or lower, there is no chart.
  static constexpr int MIN_COLUMNS = 30;
  static constexpr int MIN_ROWS = 6;

  // A new run: no days yet.
  void clear();
  // The counts at the end of the next day.
  void record(int humans, int zombies);
  int days() const { return static_cast<int>(days_.size()); }
  int highest() const { return highest_; }

  // Draws it on canvas from column left, row top, in columns x rows (at least the minimum).
  void draw(screen::Canvas& canvas, int left, int top, int columns, int rows) const;

 private:
  struct Counts {
    int humans;
    int zombies;
  };
  // Puts text into the picture from (x, y), cut at its right edge.
  void put(int x, int y, const std::string& text, screen::Style style) const;

  std::vector<Counts> days_;
  int highest_ = 0;
  // The picture being drawn, row after row, so that points drawn over the axes and labels
  // take their place; kept from one drawing to the next, so that a day allocates nothing.
  mutable std::vector<screen::Cell> picture_;
  mutable int pictureColumns_ = 0;
};
