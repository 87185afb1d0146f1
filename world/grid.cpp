#include "world/grid.h"

#include <algorithm>

Grid::Grid(int size)
    : size_(size),
      cells_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), nullptr),
      kinds_(cells_.size(), OrganismKind::None) {
  assert(size > 0);
  counts_[static_cast<std::size_t>(OrganismKind::None)] = static_cast<int>(cells_.size());
}

void Grid::clear() {
  std::fill(cells_.begin(), cells_.end(), nullptr);
  std::fill(kinds_.begin(), kinds_.end(), OrganismKind::None);
  std::fill(std::begin(counts_), std::end(counts_), 0);
  counts_[static_cast<std::size_t>(OrganismKind::None)] = static_cast<int>(cells_.size());
}
