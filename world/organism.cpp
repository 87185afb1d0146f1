#include "world/organism.h"

#include <cstdint>
#include <iostream>

#include "common/constants.h"
#include "world/city.h"
#include "world/human.h"
#include "world/setting_table.h"
#include "world/zombie.h"

// Every coordinate a city can have fits a candidate list.
static_assert(SettingTable::MAX_SIZE - 1 <= CandidateList::MAX_VALUE &&
                  GRID_SIZE - 1 <= CandidateList::MAX_VALUE,
              "a coordinate fits a candidate list");
// A day of a large city waits for its organisms' memory: each is one cache line to fetch.
static_assert(sizeof(Human) <= 64 && sizeof(Zombie) <= 64, "an organism fits a cache line");

Organism::Organism() { ++living_; }

Organism::Organism(City* city, int x, int y) : Organism() {
  this->city = city;
  console = &city->canvas();
  this->x = x;
  this->y = y;
}

Organism::Organism(OrganismKind kind, City* city, int x, int y) : Organism(city, x, y) {
  kind_ = kind;
}

Organism::~Organism() { --living_; }

void Organism::move() { std::cout << "Error superclass is moving."; }

// The target is taken by value, as every kind's lookAround takes it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Organism::lookAround(std::string) { std::cout << "Error superclass is looking around."; }

void Organism::output() { std::cout << "Error superlcass is outputting."; }

Organism::Target Organism::targetNamed(const std::string& name) {
  if (name.empty()) return Target::Free;
  return name == "human" ? Target::Human : Target::Nothing;
}

namespace {

// For each set of up to eight cells found, the number of cells and the place of each, lowest
// bit first: what the lists would hold, entry by entry.
struct FoundCells {
  std::uint8_t count = 0;
  std::uint8_t cell[8] = {};
};

struct FoundTable {
  FoundCells sets[256];
  constexpr FoundTable() {
    for (unsigned found = 0; found < 256; ++found) {
      for (unsigned cell = 0; cell < 8; ++cell) {
        if ((found >> cell & 1U) != 0) {
          sets[found].cell[sets[found].count] = static_cast<std::uint8_t>(cell);
          sets[found].count += 1;
        }
      }
    }
  }
};

constexpr FoundTable FOUND;

}  // namespace

void Organism::gather(Found found, const Offset* order) {
  const FoundCells& cells = FOUND.sets[found];
  for (int entry = 0; entry < cells.count; ++entry) {
    const Offset& offset = order[cells.cell[entry]];
    candidateXs.push_back(x + offset.dx);
    candidateYs.push_back(y + offset.dy);
  }
}

void Organism::pickTarget(Found found, const Offset* order) {
  const FoundCells& cells = FOUND.sets[found];
  const Offset& offset = order[cells.cell[city->random().pickIndex(cells.count)]];
  targetX = x + offset.dx;
  targetY = y + offset.dy;
}

void Organism::forgetCandidates() {
  candidateXs.clear();
  candidateYs.clear();
}

void Organism::stepToTarget() {
  Grid& grid = city->grid;
  const std::size_t from = grid.indexOf(x, y);
  const std::size_t to = grid.indexOf(targetX, targetY);
  if (grid.at(from) == this) {
    grid.moveOccupant(from, to);
  } else {
    // Not where it says it is (never so in a day of the rules): it is placed all the same.
    grid.place(to, this);
    grid.place(from, nullptr);
  }
  x = targetX;
  y = targetY;
}

void Organism::drawGlyph(char glyph, screen::Style style) {
  console->put(static_cast<unsigned char>(glyph), style);
}
