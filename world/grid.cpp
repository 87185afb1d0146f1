/*
 * Allocates the square of null cells and empties it again, freeing no organism.
 */
#include "world/grid.h"

#include <algorithm>

Grid::Grid(int size)
    : size_(size),
      cells_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), nullptr) {
  assert(size > 0);
}

void Grid::clear() { std::fill(cells_.begin(), cells_.end(), nullptr); }
