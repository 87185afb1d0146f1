// Where a run's picture goes in a window: the largest form of the board that fits without ever
// scrolling the window (the ruled board, the compact one, or a line on the size needed), what
// each form needs, and where the chart goes beside the board. Pure functions of the window's
// size and the city's settings.
#pragma once

#include <string>

#include "platform/console.h"
#include "world/settings.h"

class BoardLayout {
 public:
  // The row the day is drawn from; row 0 stays blank.
  static constexpr int FIRST_ROW = 1;

  enum class Board { Ruled, Compact, SizeNotice };
  struct Size {
    int columns;
    int rows;
  };
  // A rectangle of the window; 0 columns where there is no room.
  struct Area {
    int left;
    int top;
    int columns;
    int rows;
  };

  // A window of unknown size takes the ruled board. The ruled board needs room for the census
  // and the questions below it too (the status line stands where the census will), the compact
  // one for itself and the status line, where the cursor rests.
  static Board boardFor(console::WindowSize window, const Settings& settings = Settings());
  static Size needs(Board board, const Settings& settings = Settings());
  static std::string sizeNotice(int day, console::WindowSize window,
                                const Settings& settings = Settings());
  static Area chartArea(Board board, console::WindowSize window,
                        const Settings& settings = Settings());
  // The row of the status line under a board of that form.
  static int statusRow(Board board, const Settings& settings = Settings());
};
