#include "world/zombie.h"

#include <cstddef>

#include "world/city.h"
#include "world/human.h"

Zombie::Zombie(City* city, int x, int y) : Organism(OrganismKind::Zombie, city, x, y) {}

void Zombie::move() {
  eat();
  if (!moved) walk();
  breedCounter += 1;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Zombie::lookAround(std::string target) { gather(around(targetNamed(target)), ORDER); }

Zombie::Found Zombie::around(Target target) const {
  if (target == Target::Nothing) return 0;
  const OrganismKind wanted = target == Target::Human ? Human::KIND : OrganismKind::None;
  const Grid& grid = city->grid;
  // The ring around the grid matches neither target, so no edge needs a test of its own.
  const OrganismKind* here = grid.kinds() + grid.indexOf(x, y);
  const auto row = static_cast<std::ptrdiff_t>(grid.stride());
  Found found = 0;
  for (unsigned cell = 0; cell < 8; ++cell) {
    const bool match = here[ORDER[cell].dy * row + ORDER[cell].dx] == wanted;
    found |= static_cast<Found>(match) << cell;
  }
  return found;
}

void Zombie::output() { drawGlyph('Z', STYLE); }

void Zombie::eat() {
  const Found found = around(Target::Human);
  if (found == 0) return;
  pickTarget(found, ORDER);
  city->leaves(city->grid[targetY][targetX]);
  stepToTarget();  // the eaten human leaves the grid
  starveCounter = 0;
  moved = true;
}

void Zombie::walk() {
  const Found found = around(Target::Free);
  if (found == 0) return;
  pickTarget(found, ORDER);
  stepToTarget();
  moved = true;
  starveCounter += 1;
}

void Zombie::breed() {
  if (breedCounter <= city->settings().zombieBreed) return;
  const Found found = around(Target::Human);
  // With nobody to convert, the zombie tries again the next day.
  if (found == 0) return;
  pickTarget(found, ORDER);
  city->leaves(city->grid[targetY][targetX]);
  city->grid[targetY][targetX] = nullptr;  // the converted human leaves the grid
  city->spawn<Zombie>(targetX, targetY);
  breedCounter = 0;
}

void Zombie::starve() {
  if (starveCounter <= city->settings().starve) return;
  city->leaves(this);
  city->grid[y][x] = nullptr;
  city->spawn<Human>(x, y);
  forgetCandidates();
}
