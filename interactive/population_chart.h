// The chart of both populations over the days of a run, drawn beside the board: humans and
// zombies as their board glyphs in their board colours, one point each per column, the count
// axis up to a round top, the highest count, and the range of days. It keeps the counts of
// every day of the run (a run has at most DAY_LIMIT). It draws with the console's calls
// inside the caller's frame, into a rectangle the caller gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

  // Draws it from column left, row top, in columns x rows (at least the minimum), each row
  // written from its first column; leaves the default attribute in force.
  void draw(int left, int top, int columns, int rows) const;

 private:
  struct Counts {
    int humans;
    int zombies;
  };
  struct Cell {
    char glyph;
    std::uint16_t attribute;
  };
  // Puts text into the picture from (x, y), cut at its right edge.
  void put(int x, int y, const std::string& text, std::uint16_t attribute) const;
  // Writes the cells of row y that are not blank, moving over the blank ones.
  void writeRow(int y, int left, int top) const;

  std::vector<Counts> days_;
  int highest_ = 0;
  // The picture being drawn, row after row; kept from one drawing to the next, so that a day
  // allocates nothing.
  mutable std::vector<Cell> picture_;
  mutable int pictureColumns_ = 0;
};
