#include "world/city.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <string>

#include "world/human.h"
#include "world/organism.h"
#include "world/random.h"
#include "world/zombie.h"

namespace {

namespace box = screen::box;
using screen::Style;

const std::string RULE(15, '*');
const char DAY_TITLE[] = " DAY ";
const char CENSUS_TITLE[] = " CENSUS for DAY ";
const char HUMAN_COUNT[] = "Human Count: ";
const char ZOMBIE_COUNT[] = "Zombie Count: ";

int digitsOf(int value) {
  int digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// A title between two rules, with the day at its widest.
int titleColumns(const char* title, const Settings& settings) {
  return static_cast<int>(2 * RULE.size() + std::string(title).size()) +
         digitsOf(settings.dayLimit) + 1;
}

// Character rows and columns of the ruled board: a ruled line around every cell.
int boardSize(int gridSize) { return 2 * gridSize + 1; }

char32_t ruling(int row, int column, int last) {
  const bool rowEven = row % 2 == 0;
  const bool columnEven = column % 2 == 0;
  if (row == 0 && column == 0) return box::TOP_LEFT;
  if (row == 0 && column == last) return box::TOP_RIGHT;
  if (row == 0 && columnEven) return box::TOP_TEE;
  if (row == last && column == last) return box::BOTTOM_RIGHT;
  if (row == last && column == 0) return box::BOTTOM_LEFT;
  if (rowEven && column == 0) return box::LEFT_TEE;
  if (rowEven && column == last) return box::RIGHT_TEE;
  if (row == last && columnEven) return box::BOTTOM_TEE;
  if (rowEven && columnEven) return box::CROSS;
  if (!rowEven && columnEven) return box::VERTICAL;
  return box::HORIZONTAL;  // row even, column odd
}

// A cell of the board: its organism's glyph, or a blank.
void drawCell(Organism* organism, screen::Canvas& canvas) {
  if (organism != nullptr) {
    organism->output();
    return;
  }
  canvas.put(U' ', Style::EmptyCell);
}

// How a cell is shown.
Style styleOf(const Organism* organism) {
  if (isHuman(organism)) return Human::STYLE;
  if (isZombie(organism)) return Zombie::STYLE;
  return Style::EmptyCell;
}

// Visits every cell in row order (y from 0, and within a row x from 0), giving the cell
// itself: a visit reads what the cell holds at that moment.
template <class Visit>
void forEachCell(Grid& grid, Visit visit) {
  for (Organism** cell = grid.cellsBegin(); cell != grid.cellsEnd(); ++cell) visit(*cell);
}

}  // namespace

City::City() : City(Settings()) {}

City::City(const Settings& settings, Random::Plan plan)
    : grid(settings.size), settings_(settings), random_(plan) {
  assert(settings.humans >= 0 && settings.zombies >= 0 && settings.dayLimit >= 0);
}

City::~City() = default;

void City::setOrganism(Organism* organism, int x, int y) { grid[y][x] = organism; }

void City::countOrganisms() {
  humanCount = 0;
  zombieCount = 0;
  forEachCell(grid, [this](const Organism* cell) {
    if (isHuman(cell)) humanCount += 1;
    if (isZombie(cell)) zombieCount += 1;
  });
}

void City::clear() {
  grid.clear();
  humanCount = 0;
  zombieCount = 0;
  day = 0;
  releaseDeparted();
}

void City::populate() {
  random_.startRun();
  const long long cells = static_cast<long long>(size()) * size();
  if (static_cast<long long>(settings_.humans) + settings_.zombies > cells) {
    std::cout << "ERROR: There is not enough room in the city for everyone. Population failed."
              << '\n';
    return;
  }
  // The counters are to be exact after every attempt, as a recount would leave them: the first
  // attempt recounts (the counters may lag behind the grid before it), every later one counts
  // what it placed, so the start costs the population and not the population times the cells.
  bool counted = false;
  auto afterAttempt = [this, &counted](bool placed, int& counter) {
    if (!counted) {
      countOrganisms();
      counted = true;
    } else if (placed) {
      counter += 1;
    }
  };
  // A crowded city takes millions of attempts: a stop is looked for every few thousand.
  unsigned attempts = 0;
  auto going = [this, &attempts] { return ++attempts % 4096 != 0 || !stopped(); };
  while (humanCount < settings_.humans && going()) {
    afterAttempt(tryToPlaceAtRandom<Human>(), humanCount);
  }
  if (stopped()) return;
  while (zombieCount < settings_.zombies && going()) {
    afterAttempt(tryToPlaceAtRandom<Zombie>(), zombieCount);
  }
}

template <class Kind>
bool City::tryToPlaceAtRandom() {
  const int x = random_.draw() % size();  // x from the first draw, y from the second
  const int y = random_.draw() % size();
  if (grid[y][x] != nullptr) return false;
  spawn<Kind>(x, y);
  return true;
}

void City::step() {
  // Each pass reads a cell as it is when visited, so a move forward along the scan is met
  // again; the moved flag keeps such an organism from acting twice.
  random_.startDay(day + 1);
  // Between the passes a stop is looked for: a day of a big city takes a while.
  forEachCell(grid, [](Organism*& cell) {
    if (isZombie(cell) && !cell->moved) cell->move();
  });
  if (stopped()) return;
  forEachCell(grid, [](Organism*& cell) {
    if (isZombie(cell)) static_cast<Zombie*>(cell)->breed();
  });
  forEachCell(grid, [](Organism*& cell) {
    if (isZombie(cell)) static_cast<Zombie*>(cell)->starve();
  });
  if (stopped()) return;
  forEachCell(grid, [](Organism*& cell) {
    if (isHuman(cell) && !cell->moved) cell->move();
  });
  if (stopped()) return;
  forEachCell(grid, [](Organism*& cell) {
    if (isHuman(cell)) static_cast<Human*>(cell)->breed();
  });
  forEachCell(grid, [](Organism*& cell) {
    if (cell != nullptr) cell->resetMoved();
  });
  countOrganisms();
  day += 1;
  releaseDeparted();
}

void City::display(BoardForm form) {
  screen::Canvas& canvas = *canvas_;
  // The board is drawn from the pen, the header first and every row under the one before.
  const int left = canvas.penX();
  const int top = canvas.penY();
  canvas.putText(RULE + DAY_TITLE + std::to_string(day) + " " + RULE, Style::Text);
  int row = top + 1;
  if (form == BoardForm::Compact) {
    // Two columns a cell, so that the city looks square: the glyph, then a blank in its
    // colours.
    for (const auto& cells : grid) {
      canvas.moveTo(left, row++);
      for (Organism* cell : cells) {
        drawCell(cell, canvas);
        canvas.put(U' ', styleOf(cell));
      }
    }
  } else {
    const int board = boardSize(size());
    for (int line = 0; line < board; ++line) {
      canvas.moveTo(left, row++);
      for (int column = 0; column < board; ++column) {
        if (line % 2 == 0 || column % 2 == 0) {
          canvas.put(ruling(line, column, board - 1), Style::Frame);
        } else {
          drawCell(grid[(line - 1) / 2][(column - 1) / 2], canvas);
        }
      }
    }
  }
  // Where a line end after the last row would leave it.
  canvas.moveTo(left, row);
}

void City::drawOn(screen::Canvas& canvas) {
  canvas_ = &canvas;
  // The organisms already made draw where their city now does.
  for (const auto& organism : owned_) organism->console = canvas_;
}

int City::displayColumns(BoardForm form, const Settings& settings) {
  return std::max(titleColumns(DAY_TITLE, settings), form == BoardForm::Ruled
                                                         ? boardSize(settings.size)
                                                         : COMPACT_CELL_COLUMNS * settings.size);
}

int City::displayRows(BoardForm form, const Settings& settings) {
  return 1 + (form == BoardForm::Ruled ? boardSize(settings.size) : settings.size);
}

int City::censusColumns(const Settings& settings) {
  const int counts =
      static_cast<int>(std::string(ZOMBIE_COUNT).size()) + digitsOf(settings.size * settings.size);
  return std::max(titleColumns(CENSUS_TITLE, settings), counts);
}

void City::census() {
  std::cout << RULE << CENSUS_TITLE << day << " " << RULE << '\n';
  std::cout << HUMAN_COUNT << humanCount << '\n';
  std::cout << ZOMBIE_COUNT << zombieCount << '\n';
}

void City::releaseDeparted() {
  auto offGrid = [this](const std::unique_ptr<Organism>& organism) {
    return grid[organism->y][organism->x] != organism.get();
  };
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(), offGrid), owned_.end());
}
