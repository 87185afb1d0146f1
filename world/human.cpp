#include "world/human.h"

#include <cstddef>

#include "world/city.h"

Human::Human(City* city, int x, int y) : Organism(OrganismKind::Human, city, x, y) {}

void Human::move() {
  walk();
  breedCounter += 1;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Human::lookAround(std::string) { gather(freeAround(), ORDER); }

Human::Found Human::freeAround() const {
  const Grid& grid = city->grid;
  const OrganismKind* here = grid.kinds() + grid.indexOf(x, y);
  const auto row = static_cast<std::ptrdiff_t>(grid.stride());
  // A cell qualifies when it is empty, which the ring around the grid never is. Which cells
  // qualify follows no pattern, so the tests are combined rather than branched on.
  const auto free = [here](std::ptrdiff_t offset) {
    return static_cast<Found>(here[offset] == OrganismKind::None);
  };
  return free(-1) | free(1) << 1U | free(-row) << 2U | free(row) << 3U;
}

void Human::output() { drawGlyph('H', STYLE); }

void Human::walk() {
  // Acting counts even when there is nowhere to go.
  moved = true;
  const Found found = freeAround();
  if (found == 0) return;
  pickTarget(found, ORDER);
  stepToTarget();
}

void Human::breed() {
  if (breedCounter <= city->settings().humanBreed) return;
  const Found found = freeAround();
  if (found != 0) {
    pickTarget(found, ORDER);
    city->spawn<Human>(targetX, targetY);
  }
  // A chance with no free neighbour is lost.
  breedCounter = 0;
}
