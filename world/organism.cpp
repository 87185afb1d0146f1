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

void Organism::pickTarget() {
  const int index = city->random().pickIndex(static_cast<int>(candidateXs.size()));
  targetX = candidateXs[static_cast<std::size_t>(index)];
  targetY = candidateYs[static_cast<std::size_t>(index)];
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
