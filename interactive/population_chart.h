// The chart of both populations over the days of a run, drawn beside the board: a panel for
// each kind, humans above zombies, each with a count axis of its own up to a round top, each
// kind's counts as a connected line in its colour, and under both the range of days. It keeps
// the counts of every day of the run (a run has at most its day limit) and the picture it drew
// last, so that a day composes only the column it changes, and on a canvas that keeps its rows
// from one day to the next puts only the cells that changed; the whole picture is composed and
// put anew only when its scale, its room or its place changes. It puts its cells on the canvas
// it is given, inside the caller's day, into a rectangle the caller gives.
#pragma once

#include <climits>
#include <initializer_list>
#include <string>
#include <string_view>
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
  // A row the canvas keeps from the day before (keepRow) gets the cells that changed since the
  // last drawing; any other row, every cell the chart shows there.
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
  // Text of a label row, from column `from` to the picture's edge: blank but for the labels.
  struct Label {
    int x;
    std::string_view text;
    screen::Style style;
  };
  void composeLine(int y, int from, std::initializer_list<Label> labels);
  // The label rows as last composed into the picture: a row whose labels read the same is
  // left as it is.
  struct ComposedLabel {
    int x;
    std::string text;
    screen::Style style;
  };
  struct ComposedLine {
    int y;
    int from;
    std::vector<ComposedLabel> labels;
  };
  static bool sameLabels(const std::vector<ComposedLabel>& composed,
                         std::initializer_list<Label> labels);
  // The labels' words, spelt anew each day into the same strings: a day allocates nothing.
  std::string humansTitle_;
  std::string zombiesTitle_;
  std::string lastDay_;
  std::string perColumn_;
  std::string range_;
  std::vector<ComposedLine> composedLines_;

  std::vector<Counts> days_;
  int highestHumans_ = 0;
  int highestZombies_ = 0;
  int wholeCompositions_ = 0;

  // The picture, row after row, as last composed, and the scale it was composed for.
  std::vector<screen::Cell> picture_;
  Scale scale_;
  // The columns of each row that changed since the last drawing, and where that was.
  struct Changed {
    int from;
    int to;
  };
  std::vector<Changed> changed_;
  std::vector<screen::Cell> line_;  // a label row being composed
  bool allChanged_ = true;
  const screen::Canvas* drawnOn_ = nullptr;
  int drawnLeft_ = -1;
  int drawnTop_ = -1;
  int plotLeft_ = 0;
  int plotColumns_ = 0;
  int columnsComposed_ = 0;  // the plot's columns that show their days
};
