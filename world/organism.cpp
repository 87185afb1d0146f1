#include "world/organism.h"

#include <iostream>

#include "world/city.h"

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

// found has at most eight bits; their count in three steps, without a call.
int cellsIn(unsigned found) {
  found = found - ((found >> 1U) & 0x55U);
  found = (found & 0x33U) + ((found >> 2U) & 0x33U);
  return static_cast<int>((found + (found >> 4U)) & 0x0FU);
}

// found is not 0.
int lowestCell(unsigned found) {
#if defined(__GNUC__)
  return __builtin_ctz(found);
#else
  int cell = 0;
  for (; (found & 1U) == 0; found >>= 1) ++cell;
  return cell;
#endif
}

}  // namespace

void Organism::gather(Found found, const Offset* order) {
  for (; found != 0; found &= found - 1) {
    const Offset& offset = order[lowestCell(found)];
    candidateXs.push_back(x + offset.dx);
    candidateYs.push_back(y + offset.dy);
  }
}

void Organism::pickTarget(Found found, const Offset* order) {
  // Entry i of the lists is the cell of the i-th bit set.
  for (int index = city->random().pickIndex(cellsIn(found)); index > 0; --index) {
    found &= found - 1;
  }
  const Offset& offset = order[lowestCell(found)];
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
