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
void Zombie::lookAround(std::string target) { gather(targetNamed(target)); }

void Zombie::gather(Target target) {
  if (target == Target::Nothing) return;
  const OrganismKind wanted = target == Target::Human ? Human::KIND : OrganismKind::None;
  const Grid& grid = city->grid;
  const int last = grid.size() - 1;
  const int neighbours[8][2] = {{x - 1, y - 1}, {x + 1, y + 1}, {x + 1, y - 1}, {x - 1, y + 1},
                                {x - 1, y},     {x + 1, y},     {x, y - 1},     {x, y + 1}};
  if (x > 0 && x < last && y > 0 && y < last) {
    // Away from the edges every neighbour lies inside: only the kinds are read, in the order
    // of the list above.
    const OrganismKind* here = grid.kinds() + grid.indexOf(x, y);
    const auto row = static_cast<std::ptrdiff_t>(grid.size());
    const std::ptrdiff_t offsets[8] = {-row - 1, row + 1, -row + 1, row - 1, -1, 1, -row, row};
    for (int i = 0; i < 8; ++i) {
      const bool taken = here[offsets[i]] == wanted;
      candidateXs.offer(neighbours[i][0], taken);
      candidateYs.offer(neighbours[i][1], taken);
    }
    return;
  }
  for (const auto& cell : neighbours) {
    if (grid.isInside(cell[0], cell[1]) && grid.kindAt(cell[0], cell[1]) == wanted) {
      candidateXs.push_back(cell[0]);
      candidateYs.push_back(cell[1]);
    }
  }
}

void Zombie::output() { drawGlyph('Z', STYLE); }

void Zombie::eat() {
  gather(Target::Human);
  if (candidateXs.empty()) return;
  pickTarget();
  city->leaves(city->grid[targetY][targetX]);
  stepToTarget();  // the eaten human leaves the grid
  forgetCandidates();
  starveCounter = 0;
  moved = true;
}

void Zombie::walk() {
  gather(Target::Free);
  if (candidateXs.empty()) return;
  pickTarget();
  stepToTarget();
  forgetCandidates();
  moved = true;
  starveCounter += 1;
}

void Zombie::breed() {
  if (breedCounter <= city->settings().zombieBreed) return;
  gather(Target::Human);
  // With nobody to convert, the zombie tries again the next day.
  if (candidateXs.empty()) return;
  pickTarget();
  city->leaves(city->grid[targetY][targetX]);
  city->grid[targetY][targetX] = nullptr;  // the converted human leaves the grid
  city->spawn<Zombie>(targetX, targetY);
  forgetCandidates();
  breedCounter = 0;
}

void Zombie::starve() {
  if (starveCounter <= city->settings().starve) return;
  city->leaves(this);
  city->grid[y][x] = nullptr;
  city->spawn<Human>(x, y);
  forgetCandidates();
}
