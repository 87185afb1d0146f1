#include "world/human.h"

#include <cstddef>

#include "world/city.h"

Human::Human(City* city, int x, int y) : Organism(OrganismKind::Human, city, x, y) {}

void Human::move() {
  walk();
  breedCounter += 1;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Human::lookAround(std::string) { gatherFree(); }

void Human::gatherFree() {
  const Grid& grid = city->grid;
  const int last = grid.size() - 1;
  const OrganismKind* here = grid.kinds() + grid.indexOf(x, y);
  const auto row = static_cast<std::ptrdiff_t>(grid.size());
  // Left, right, up, down; a cell qualifies when it lies inside and is empty. Which cells
  // qualify follows no pattern, so each is offered rather than branched on; a cell outside is
  // never read.
  const bool left = x > 0 && here[x > 0 ? -1 : 0] == OrganismKind::None;
  const bool right = x < last && here[x < last ? 1 : 0] == OrganismKind::None;
  const bool up = y > 0 && here[y > 0 ? -row : 0] == OrganismKind::None;
  const bool down = y < last && here[y < last ? row : 0] == OrganismKind::None;
  candidateXs.offer(x - 1, left);
  candidateYs.offer(y, left);
  candidateXs.offer(x + 1, right);
  candidateYs.offer(y, right);
  candidateXs.offer(x, up);
  candidateYs.offer(y - 1, up);
  candidateXs.offer(x, down);
  candidateYs.offer(y + 1, down);
}

void Human::output() { drawGlyph('H', STYLE); }

void Human::walk() {
  // Acting counts even when there is nowhere to go.
  moved = true;
  gatherFree();
  if (candidateXs.empty()) return;
  pickTarget();
  stepToTarget();
  forgetCandidates();
}

void Human::breed() {
  if (breedCounter <= city->settings().humanBreed) return;
  gatherFree();
  if (!candidateXs.empty()) {
    pickTarget();
    city->spawn<Human>(targetX, targetY);
    forgetCandidates();
  }
  // A chance with no free neighbour is lost.
  breedCounter = 0;
}
