// The chart of both populations over the days of a run, drawn beside the board: a panel for
// each kind, humans above zombies, each with a count axis of its own up to a round top, each
// kind's counts as a connected line in its colour, and under both the range of days. It keeps
// the counts of every day of the run (a run has at most its day limit) and the picture it drew
// last, so that a day computes only the column it changes; the whole picture is composed anew
// only when its scale or its room changes. It puts its cells on the canvas it is given, inside
// the caller's day, into a rectangle the caller gives.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "common/canvas.h"

class PopulationChart {
 public:
  // The least room it is drawn in: narrower or lower, there is no chart.
  static constexpr int MIN_COLUMNS = 30;
  static constexpr int MIN_ROWS = 8;
  // The most columns it takes for a run of at most `days` days: a column a day beside the
  // widest count labels (ten digits) and their axis. A wider room leaves the rest blank.
  static int widestFor(int days) { return days > INT_MAX - 11 ? INT_MAX : days + 11; }

  // A new run: no days yet.
  void clear();
  // The counts at the end of the next day.
  void record(int humans, int zombies);
  int days() const { return static_cast<int>(days_.size()); }

  // Draws it on canvas from column left, row top, in columns x rows (at least the minimum).
  // The canvas's rows are taken to be blank there: every cell the chart shows is put.
  void draw(screen::Canvas& canvas, int left, int top, int columns, int rows);

  // How many times the picture was composed whole since the run began: a test's window on
  // what a day costs.
  int wholeCompositions() const { return wholeCompositions_; }

 private:
  struct Counts {
    int humans;
    int zombies;
  };
  // What decides where every cell goes: when any of it changes, the picture is composed anew.
  struct Scale {
    int columns = 0;
    int rows = 0;
    int humansTop = 0;
    int zombiesTop = 0;
    int daysPerColumn = 0;
    bool operator==(const Scale& other) const {
      return columns == other.columns && rows == other.rows && humansTop == other.humansTop &&
             zombiesTop == other.zombiesTop && daysPerColumn == other.daysPerColumn;
    }
  };
  // A kind's panel: its rows of the picture and its axis.
  struct Panel {
    int firstRow;
    int rows;
    int top;
    int Counts::*count;
    screen::Style style;
  };

  void composeWhole(const Scale& scale);
  void composeColumn(int column);
  void composeLabels();
  void composePanelAxis(const Panel& panel);
  Panel humansPanel() const;
  Panel zombiesPanel() const;
  // Puts text into the picture from (x, y), cut at its right edge.
  void put(int x, int y, const std::string& text, screen::Style style);
  void put(int x, int y, char32_t character, screen::Style style);
  void blankRow(int y, int from);

  std::vector<Counts> days_;
  int highestHumans_ = 0;
  int highestZombies_ = 0;
  int wholeCompositions_ = 0;

  // The picture, row after row, as last composed, and the scale it was composed for.
  std::vector<screen::Cell> picture_;
  Scale scale_;
  int plotLeft_ = 0;
  int plotColumns_ = 0;
  int columnsComposed_ = 0;  // the plot's columns that show their days
};
