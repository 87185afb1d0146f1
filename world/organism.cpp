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

Organism::~Organism() { --living_; }

void Organism::move() { std::cout << "Error superclass is moving."; }

// The target is taken by value, as every kind's lookAround takes it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Organism::lookAround(std::string) { std::cout << "Error superclass is looking around."; }

void Organism::output() { std::cout << "Error superlcass is outputting."; }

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
  city->grid[targetY][targetX] = this;
  city->grid[y][x] = nullptr;
  x = targetX;
  y = targetY;
}

void Organism::drawGlyph(char glyph, screen::Style style) {
  console->put(static_cast<unsigned char>(glyph), style);
}
