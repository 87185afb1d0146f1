#include "world/human.h"

#include <typeinfo>

#include "world/city.h"

Human::Human(City* city, int x, int y) : Organism(city, x, y) {}

void Human::move() {
  walk();
  breedCounter += 1;
}

void Human::lookAround(std::string) {
  const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
  // A copy of the grid's handle: the lists' growth could otherwise make the compiler read the
  // grid's size and cells anew for every neighbour.
  const Grid::View grid = city->grid.view();
  for (const auto& cell : neighbours) {
    if (grid.isInside(cell[0], cell[1]) && grid[cell[1]][cell[0]] == nullptr) {
      candidateXs.push_back(cell[0]);
      candidateYs.push_back(cell[1]);
    }
  }
}

void Human::output() { drawGlyph('H', STYLE); }

void Human::walk() {
  // Acting counts even when there is nowhere to go.
  moved = true;
  lookAround("");
  if (candidateXs.empty()) return;
  pickTarget();
  stepToTarget();
  forgetCandidates();
}

void Human::breed() {
  if (breedCounter <= city->settings().humanBreed) return;
  lookAround("");
  if (!candidateXs.empty()) {
    pickTarget();
    city->spawn<Human>(targetX, targetY);
    forgetCandidates();
  }
  // A chance with no free neighbour is lost.
  breedCounter = 0;
}

bool isHuman(const Organism* organism) {
  return organism != nullptr && typeid(*organism) == typeid(Human);
}
