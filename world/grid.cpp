/*
 * Builds the grid and empties it, both ending in surround(), which marks the ring and sets the
 * counts that later writes only adjust.
 */
#include "world/grid.h"

#include <algorithm>

Grid::Grid(int size)
    : size_(size),
      cells_((static_cast<std::size_t>(size) + 2) * (static_cast<std::size_t>(size) + 2), nullptr),
      kinds_(cells_.size(), OrganismKind::None) {
  assert(size > 0);
  surround();
}

void Grid::clear() {
  std::fill(cells_.begin(), cells_.end(), nullptr);
  std::fill(kinds_.begin(), kinds_.end(), OrganismKind::None);
  surround();
}

void Grid::surround() {
  // For size 3 the stride is 5 and last is 4, so the row below starts at index 20.
  const std::size_t last = stride() - 1;
  for (std::size_t i = 0; i < stride(); ++i) {
    kinds_[i] = OrganismKind::Outside;                // the row above
    kinds_[last * stride() + i] = OrganismKind::Outside;  // the row below
    kinds_[i * stride()] = OrganismKind::Outside;     // left of each row
    kinds_[i * stride() + last] = OrganismKind::Outside;  // right of each row
  }
  // Holds only while every inside cell is None, so kinds_ is filled before this runs; ring cells
  // are not counted.
  std::fill(std::begin(counts_), std::end(counts_), 0);
  counts_[static_cast<std::size_t>(OrganismKind::None)] = size_ * size_;
}
