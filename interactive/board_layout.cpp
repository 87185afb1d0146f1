#include "interactive/board_layout.h"

#include <algorithm>

#include "interactive/population_chart.h"
#include "interactive/session.h"

namespace {

// Under the board while a run goes; the census takes its place.
constexpr int STATUS_ROWS = 1;

bool fits(console::WindowSize window, BoardLayout::Size size) {
  return window.columns >= size.columns && window.rows >= size.rows;
}

}  // namespace

BoardForm BoardLayout::formOf(Board board, BoardForm cells) {
  switch (board) {
    case Board::Ruled: return BoardForm::Ruled;
    case Board::Compact: return BoardForm::Compact;
    case Board::Whole:
    case Board::Part:
    case Board::SizeNotice: break;
  }
  return cells;
}

BoardLayout::Size BoardLayout::needs(Board board, const Settings& settings, BoardForm cells) {
  switch (board) {
    case Board::Ruled:
      return {
          std::max({City::displayColumns(BoardForm::Ruled, settings), City::censusColumns(settings),
                    Session::questionColumns()}),
          // The day, the census (in the status line's place), the question, and the line
          // the answer's Enter leads to.
          FIRST_ROW + City::displayRows(BoardForm::Ruled, settings) + City::CENSUS_ROWS + 1 + 1};
    case Board::Compact:
    case Board::Whole:
      // The status line, where the cursor rests.
      return {City::displayColumns(formOf(board, cells), settings),
              FIRST_ROW + City::displayRows(formOf(board, cells), settings) + STATUS_ROWS};
    case Board::Part: {
      // The day's header is as wide as ever; one cell across is a part already.
      const BoardView smallest{0, 0, 1, SMALLEST_PART_ROWS * City::cellsDown(cells)};
      return {City::displayColumns(cells, settings, smallest),
              FIRST_ROW + City::displayRows(cells, settings, smallest) + STATUS_ROWS};
    }
    case Board::SizeNotice: break;
  }
  return {1, FIRST_ROW + 2};
}

BoardLayout::Size BoardLayout::smallest(const Settings& settings, BoardForm cells) {
  // A small city whole takes less than the smallest part.
  const Size whole = needs(Board::Whole, settings, cells);
  const Size part = needs(Board::Part, settings, cells);
  return whole.rows <= part.rows && whole.columns <= part.columns ? whole : part;
}

BoardLayout::Board BoardLayout::boardFor(console::WindowSize window, const Settings& settings,
                                         BoardForm cells) {
  if (!window.isKnown()) return Board::Ruled;
  for (Board board : {Board::Ruled, Board::Compact, Board::Whole}) {
    if (fits(window, needs(board, settings, cells))) return board;
  }
  return fits(window, smallest(settings, cells)) ? Board::Part : Board::SizeNotice;
}

BoardLayout::Size BoardLayout::partCells(console::WindowSize window, const Settings& settings,
                                         BoardForm cells) {
  const int rows = std::max(0, window.rows - FIRST_ROW - 1 - STATUS_ROWS);
  return {std::min(settings.size, window.columns),
          std::min(settings.size, rows * City::cellsDown(cells))};
}

std::string BoardLayout::sizeNotice(int day, console::WindowSize window, const Settings& settings,
                                    BoardForm cells) {
  const Size least = smallest(settings, cells);
  // The sizes first: a narrow window cuts the line short.
  return "Window " + std::to_string(window.columns) + " x " + std::to_string(window.rows) +
         ", needs " + std::to_string(least.columns) + " x " + std::to_string(least.rows) +
         ". DAY " + std::to_string(day);
}

BoardLayout::Area BoardLayout::chartArea(Board board, console::WindowSize window,
                                         const Settings& settings, BoardForm cells) {
  if (board == Board::SizeNotice || board == Board::Part || !window.isKnown()) {
    return {0, 0, 0, 0};
  }
  const BoardForm form = formOf(board, cells);
  // After one blank column, beside the board's rows (not its header).
  const int left = City::displayColumns(form, settings) + 1;
  const int rows = City::displayRows(form, settings) - 1;
  // Never wider than a column a day, so that a huge window costs no more than its days; but a
  // short run still gets the least chart where the window has room for it, with blank columns
  // after its days.
  const int columns = std::min(
      window.columns - left,
      std::max(PopulationChart::MIN_COLUMNS, PopulationChart::widestFor(settings.dayLimit)));
  if (columns < PopulationChart::MIN_COLUMNS || rows < PopulationChart::MIN_ROWS) {
    return {0, 0, 0, 0};
  }
  return {left, FIRST_ROW + 1, columns, rows};
}

int BoardLayout::statusRow(Board board, const Settings& settings, BoardForm cells, BoardView view) {
  const BoardForm form = formOf(board, cells);
  return FIRST_ROW + City::displayRows(form, settings, board == Board::Part ? view : BoardView());
}
