// A zombie: each day eats a neighbouring human (any of the eight neighbours) or else walks
// into a free one; converts a neighbouring human once enough days have passed; and turns back
// into a human after too many walks without a meal. Owned by the City like every organism.
#pragma once

#include <string>

#include "world/organism.h"

class Zombie final : public Organism {
 public:
  // How its glyph is shown (red on green on a colour console), wherever it is drawn.
  static constexpr screen::Style STYLE = screen::Style::Zombie;
  // What the grid records for a cell holding one.
  static constexpr OrganismKind KIND = OrganismKind::Zombie;

  Zombie(City* city, int x, int y);

  void move() override;
  // Neighbours inside the grid, in the order up-left, down-right, up-right, down-left, left,
  // right, up, down: those holding a Human for target "human", the empty ones for "", none
  // for any other target.
  void lookAround(std::string target) override;
  void output() override;

  void eat();
  void walk();
  void breed();
  // Leaves the grid, replaced by a new human in the same cell, once starveCounter is past the
  // limit. The City releases this zombie only after the call has returned.
  void starve();

  int starveCounter = 0;

 private:
  // Up-left, down-right, up-right, down-left, left, right, up, down.
  static constexpr Offset ORDER[8] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1},
                                      {-1, 0},  {1, 0}, {0, -1}, {0, 1}};
  // The neighbours inside the grid that match target: what lookAround gathers.
  Found around(Target target) const;
};

// True when organism is exactly a Zombie (not null, not some other kind).
inline bool isZombie(const Organism* organism) {
  return organism != nullptr && organism->kind() == Zombie::KIND;
}
