// Where a run's picture goes in a window: the largest form of the board that fits without ever
// scrolling the window (the ruled board, the compact one, the whole city a character per two
// cells, or per cell in letters, then the part of it around a view point, or, below the
// smallest window that shows any of these, a line on the size needed), what each form needs,
// and where the chart goes beside the board. Pure functions of the window's size, the city's
// settings and how the window shows the cells (`cells`: BoardForm::Dense where it shows half
// blocks, BoardForm::Letters where not).
#pragma once

#include <string>

#include "platform/console.h"
#include "world/city.h"
#include "world/settings.h"

class BoardLayout {
 public:
  // The row the day is drawn from; row 0 stays blank.
  static constexpr int FIRST_ROW = 1;
  // The fewest character rows of the city a part shows: fewer say too little to be worth
  // drawing, and the size notice says how much more is needed.
  static constexpr int SMALLEST_PART_ROWS = 4;

  // Whole: the whole city in `cells` form; Part: a part of it in that form.
  enum class Board { Ruled, Compact, Whole, Part, SizeNotice };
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
  // and the questions below it too (the status line stands where the census will), the other
  // forms for themselves and the status line, where the cursor rests.
  static Board boardFor(console::WindowSize window, const Settings& settings = Settings(),
                        BoardForm cells = BoardForm::Dense);
  // What a form needs; for a part, the smallest part.
  static Size needs(Board board, const Settings& settings = Settings(),
                    BoardForm cells = BoardForm::Dense);
  // The smallest window that shows any board: below it, only the size notice.
  static Size smallest(const Settings& settings = Settings(), BoardForm cells = BoardForm::Dense);
  // How a form is drawn.
  static BoardForm formOf(Board board, BoardForm cells = BoardForm::Dense);
  // The cells across and down the window has room for in a part (the city's whole width or
  // height at most).
  static Size partCells(console::WindowSize window, const Settings& settings = Settings(),
                        BoardForm cells = BoardForm::Dense);
  static std::string sizeNotice(int day, console::WindowSize window,
                                const Settings& settings = Settings(),
                                BoardForm cells = BoardForm::Dense);
  // Beside the ruled, the compact and the whole board; a part takes the window's width.
  static Area chartArea(Board board, console::WindowSize window,
                        const Settings& settings = Settings(), BoardForm cells = BoardForm::Dense);
  // The row of the status line under a board of that form (showing `view`, for a part).
  static int statusRow(Board board, const Settings& settings = Settings(),
                       BoardForm cells = BoardForm::Dense, BoardView view = BoardView());
};
