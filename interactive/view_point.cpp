#include "interactive/view_point.h"

#include <algorithm>

namespace {

// The first of `shown` cells out of `size` around `middle`, the whole of them inside.
int firstAround(int middle, int shown, int size) {
  return std::max(0, std::min(middle - shown / 2, size - shown));
}

}  // namespace

BoardView ViewPoint::partOf(int size, int columns, int rows) {
  if (!placed_) {
    x_ = size / 2;
    y_ = size / 2;
    placed_ = true;
  }
  columns = std::max(1, std::min(columns, size));
  rows = std::max(1, std::min(rows, size));
  return {firstAround(x_, columns, size), firstAround(y_, rows, size), columns, rows};
}

bool ViewPoint::move(Arrow arrow, int size, int columns, int rows) {
  const BoardView before = partOf(size, columns, rows);
  const int across = std::max(1, before.columns / 4);
  const int down = std::max(1, before.rows / 4);
  // From the middle of the part as shown: a point past the edge, where the part cannot
  // follow it, would take arrows the other way that move nothing.
  x_ = before.left + before.columns / 2;
  y_ = before.top + before.rows / 2;
  switch (arrow) {
    case Arrow::Up: y_ -= down; break;
    case Arrow::Down: y_ += down; break;
    case Arrow::Left: x_ -= across; break;
    case Arrow::Right: x_ += across; break;
  }
  const BoardView after = partOf(size, columns, rows);
  x_ = after.left + after.columns / 2;
  y_ = after.top + after.rows / 2;
  return !(after == before);
}
