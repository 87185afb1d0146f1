#include "world/city.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/box_drawing.h"
#include "platform/console.h"
#include "world/human.h"
#include "world/organism.h"
#include "world/random.h"
#include "world/zombie.h"

namespace {

// The board's code page 437 line-drawing bytes.
namespace box = console::box;

constexpr std::uint16_t EMPTY_CELL_ATTRIBUTE = 0x0C;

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
int titleColumns(const char* title) {
  return static_cast<int>(2 * RULE.size() + std::string(title).size()) + digitsOf(DAY_LIMIT) + 1;
}

char ruling(int row, int column) {
  const int last = BOARD_SIZE - 1;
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
void drawCell(Organism* organism, console::Handle handle) {
  if (organism != nullptr) {
    organism->output();
    return;
  }
  console::setTextAttribute(handle, EMPTY_CELL_ATTRIBUTE);
  std::cout.rdbuf()->sputc(' ');
  console::setTextAttribute(handle, console::DEFAULT_ATTRIBUTE);
}

// The colours a cell is shown in.
std::uint16_t attributeOf(Organism* organism) {
  if (isHuman(organism)) return Human::ATTRIBUTE;
  if (isZombie(organism)) return Zombie::ATTRIBUTE;
  return EMPTY_CELL_ATTRIBUTE;
}

template <class Visit>
void forEachCell(Visit visit) {
  for (int y = 0; y < GRID_SIZE; ++y) {
    for (int x = 0; x < GRID_SIZE; ++x) visit(x, y);
  }
}

}  // namespace

City::City() = default;

City::~City() = default;

void City::setOrganism(Organism* organism, int x, int y) { grid[y][x] = organism; }

void City::countOrganisms() {
  humanCount = 0;
  zombieCount = 0;
  forEachCell([this](int x, int y) {
    if (isHuman(grid[y][x])) humanCount += 1;
    if (isZombie(grid[y][x])) zombieCount += 1;
  });
}

void City::clear() {
  forEachCell([this](int x, int y) { grid[y][x] = nullptr; });
  humanCount = 0;
  zombieCount = 0;
  day = 0;
  releaseDeparted();
}

void City::populate() {
  Random::seedFromClock();
  if (START_HUMANS + START_ZOMBIES > GRID_SIZE * GRID_SIZE) {
    std::cout << "ERROR: There is not enough room in the city for everyone. Population failed."
              << '\n';
    return;
  }
  while (humanCount < START_HUMANS) tryToPlaceAtRandom<Human>();
  while (zombieCount < START_ZOMBIES) tryToPlaceAtRandom<Zombie>();
}

template <class Kind>
void City::tryToPlaceAtRandom() {
  const int x = Random::draw() % GRID_SIZE;  // x from the first draw, y from the second
  const int y = Random::draw() % GRID_SIZE;
  if (grid[y][x] == nullptr) spawn<Kind>(x, y);
  countOrganisms();  // after every attempt, placed or not
}

void City::step() {
  // Each pass reads a cell as it is when visited, so a move forward along the scan is met
  // again; the moved flag keeps such an organism from acting twice.
  forEachCell([this](int x, int y) {
    if (isZombie(grid[y][x]) && !grid[y][x]->moved) grid[y][x]->move();
  });
  forEachCell([this](int x, int y) {
    if (isZombie(grid[y][x])) static_cast<Zombie*>(grid[y][x])->breed();
  });
  forEachCell([this](int x, int y) {
    if (isZombie(grid[y][x])) static_cast<Zombie*>(grid[y][x])->starve();
  });
  forEachCell([this](int x, int y) {
    if (isHuman(grid[y][x]) && !grid[y][x]->moved) grid[y][x]->move();
  });
  forEachCell([this](int x, int y) {
    if (isHuman(grid[y][x])) static_cast<Human*>(grid[y][x])->breed();
  });
  forEachCell([this](int x, int y) {
    if (grid[y][x] != nullptr) grid[y][x]->resetMoved();
  });
  countOrganisms();
  day += 1;
  releaseDeparted();
}

void City::display(BoardForm form) {
  const console::Handle handle = console::standardOutput();
  std::cout << RULE << DAY_TITLE << day << " " << RULE << '\n';
  // The board's bytes go straight into the stream's buffer: a day is some two thousand of
  // them, and none needs formatting.
  std::streambuf& out = *std::cout.rdbuf();
  if (form == BoardForm::Compact) {
    // Two columns a cell, so that the city looks square: the glyph, then a blank in its
    // colours.
    for (const auto& row : grid) {
      for (Organism* cell : row) {
        drawCell(cell, handle);
        console::setTextAttribute(handle, attributeOf(cell));
        out.sputc(' ');
        console::setTextAttribute(handle, console::DEFAULT_ATTRIBUTE);
      }
      out.sputc('\n');
    }
    return;
  }
  for (int row = 0; row < BOARD_SIZE; ++row) {
    for (int column = 0; column < BOARD_SIZE; ++column) {
      if (row % 2 == 0 || column % 2 == 0) {
        out.sputc(ruling(row, column));
      } else {
        drawCell(grid[(row - 1) / 2][(column - 1) / 2], handle);
      }
    }
    out.sputc('\n');
  }
}

int City::displayColumns(BoardForm form) {
  return std::max(titleColumns(DAY_TITLE),
                  form == BoardForm::Ruled ? BOARD_SIZE : COMPACT_CELL_COLUMNS * GRID_SIZE);
}

int City::displayRows(BoardForm form) {
  return 1 + (form == BoardForm::Ruled ? BOARD_SIZE : GRID_SIZE);
}

int City::censusColumns() {
  const int counts = static_cast<int>(std::string(ZOMBIE_COUNT).size()) +
                     digitsOf(GRID_SIZE * GRID_SIZE);
  return std::max(titleColumns(CENSUS_TITLE), counts);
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
