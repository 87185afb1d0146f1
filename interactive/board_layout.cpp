#include "interactive/board_layout.h"

#include <algorithm>

#include "interactive/population_chart.h"
#include "interactive/session.h"
#include "world/city.h"

namespace {

// Under the board while a run goes; the census takes its place.
constexpr int STATUS_ROWS = 1;

BoardForm formOf(BoardLayout::Board board) {
  return board == BoardLayout::Board::Ruled ? BoardForm::Ruled : BoardForm::Compact;
}

}  // namespace

BoardLayout::Size BoardLayout::needs(Board board, const Settings& settings) {
  switch (board) {
    case Board::Ruled:
      return {
          std::max({City::displayColumns(BoardForm::Ruled, settings), City::censusColumns(settings),
                    Session::questionColumns()}),
          // The day, the census (in the status line's place), the question, and the line
          // the answer's Enter leads to.
          FIRST_ROW + City::displayRows(BoardForm::Ruled, settings) + City::CENSUS_ROWS + 1 + 1};
    case Board::Compact:
      // The status line, where the cursor rests.
      return {City::displayColumns(BoardForm::Compact, settings),
              FIRST_ROW + City::displayRows(BoardForm::Compact, settings) + STATUS_ROWS};
    case Board::SizeNotice: break;
  }
  return {1, FIRST_ROW + 2};
}

BoardLayout::Board BoardLayout::boardFor(console::WindowSize window, const Settings& settings) {
  if (!window.isKnown()) return Board::Ruled;
  for (Board board : {Board::Ruled, Board::Compact}) {
    const Size size = needs(board, settings);
    if (window.columns >= size.columns && window.rows >= size.rows) return board;
  }
  return Board::SizeNotice;
}

std::string BoardLayout::sizeNotice(int day, console::WindowSize window, const Settings& settings) {
  const Size compact = needs(Board::Compact, settings);
  // The sizes first: a narrow window cuts the line short.
  return "Window " + std::to_string(window.columns) + " x " + std::to_string(window.rows) +
         ", needs " + std::to_string(compact.columns) + " x " + std::to_string(compact.rows) +
         ". DAY " + std::to_string(day);
}

BoardLayout::Area BoardLayout::chartArea(Board board, console::WindowSize window,
                                         const Settings& settings) {
  if (board == Board::SizeNotice || !window.isKnown()) return {0, 0, 0, 0};
  // After one blank column, beside the board's rows (not its header).
  const int left = City::displayColumns(formOf(board), settings) + 1;
  const int rows = City::displayRows(formOf(board), settings) - 1;
  // Never wider than a column a day: a huge window costs no more than its days.
  const int columns = std::min(window.columns - left, PopulationChart::widestFor(settings.dayLimit));
  if (columns < PopulationChart::MIN_COLUMNS || rows < PopulationChart::MIN_ROWS) {
    return {0, 0, 0, 0};
  }
  return {left, FIRST_ROW + 1, columns, rows};
}

int BoardLayout::statusRow(Board board, const Settings& settings) {
  return FIRST_ROW + City::displayRows(formOf(board), settings);
}
