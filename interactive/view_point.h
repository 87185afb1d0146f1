// The point of a big city that the window shows the part around, when even the dense board of
// the whole city does not fit: the arrow keys move it a quarter of the part shown at a time,
// and it always stays where the part around it lies inside the city. Plain state, owned by the
// run control; it keeps the point over a resize (the part grows or shrinks around it) and from
// one run to the next.
#pragma once

#include "world/city.h"

class ViewPoint {
 public:
  enum class Arrow { Up, Down, Left, Right };

  // The part of a city of `size` cells a side, `columns` x `rows` cells (cut to the city),
  // around the point; at first the point is the city's middle.
  BoardView partOf(int size, int columns, int rows);
  // Moves the point a quarter of that part (at least a cell) the arrow's way, then back as far
  // as the part would leave the city. True when the part shown moved.
  bool move(Arrow arrow, int size, int columns, int rows);

 private:
  bool placed_ = false;
  // The middle cell of the part, column x and row y.
  int x_ = 0;
  int y_ = 0;
};
