#include "world/zombie.h"

#include <typeinfo>

#include "world/city.h"
#include "world/human.h"

Zombie::Zombie(City* city, int x, int y) : Organism(city, x, y) {}

void Zombie::move() {
  eat();
  if (!moved) walk();
  breedCounter += 1;
}

void Zombie::lookAround(std::string target) {
  const bool wantsHuman = target == "human";
  if (!wantsHuman && !target.empty()) return;
  const int neighbours[8][2] = {{x - 1, y - 1}, {x + 1, y + 1}, {x + 1, y - 1}, {x - 1, y + 1},
                                {x - 1, y},     {x + 1, y},     {x, y - 1},     {x, y + 1}};
  // A copy of the grid's handle: the kind test and the lists' growth could otherwise make the
  // compiler read the grid's size and cells anew for every neighbour.
  const Grid::View grid = city->grid.view();
  for (const auto& cell : neighbours) {
    if (!grid.isInside(cell[0], cell[1])) continue;
    const Organism* occupant = grid[cell[1]][cell[0]];
    if (wantsHuman ? isHuman(occupant) : occupant == nullptr) {
      candidateXs.push_back(cell[0]);
      candidateYs.push_back(cell[1]);
    }
  }
}

void Zombie::output() { drawGlyph('Z', STYLE); }

void Zombie::eat() {
  lookAround("human");
  if (candidateXs.empty()) return;
  pickTarget();
  stepToTarget();  // the eaten human leaves the grid
  forgetCandidates();
  starveCounter = 0;
  moved = true;
}

void Zombie::walk() {
  lookAround("");
  if (candidateXs.empty()) return;
  pickTarget();
  stepToTarget();
  forgetCandidates();
  moved = true;
  starveCounter += 1;
}

void Zombie::breed() {
  if (breedCounter <= city->settings().zombieBreed) return;
  lookAround("human");
  // With nobody to convert, the zombie tries again the next day.
  if (candidateXs.empty()) return;
  pickTarget();
  city->grid[targetY][targetX] = nullptr;  // the converted human leaves the grid
  city->spawn<Zombie>(targetX, targetY);
  forgetCandidates();
  breedCounter = 0;
}

void Zombie::starve() {
  if (starveCounter <= city->settings().starve) return;
  city->grid[y][x] = nullptr;
  city->spawn<Human>(x, y);
  forgetCandidates();
}

bool isZombie(const Organism* organism) {
  return organism != nullptr && typeid(*organism) == typeid(Zombie);
}
