// A human: walks into a free orthogonal neighbour every day and gives birth to a new human in
// one every fourth day. Created and owned by the City like every organism; the City calls
// move() in the human pass of a day and breed() in the birth pass.
#pragma once

#include <string>

#include "world/organism.h"

class Human final : public Organism {
 public:
  // How its glyph is shown (bright white on blue on a colour console), wherever it is drawn.
  static constexpr screen::Style STYLE = screen::Style::Human;
  // What the grid records for a cell holding one.
  static constexpr OrganismKind KIND = OrganismKind::Human;

  Human(City* city, int x, int y);

  void move() override;
  // Free orthogonal neighbours inside the grid: left, right, up, down. The target is ignored.
  void lookAround(std::string target) override;
  void output() override;

  void walk();
  void breed();

 private:
  // Left, right, up, down.
  static constexpr Offset ORDER[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  // The free orthogonal neighbours inside the grid: what lookAround gathers.
  Found freeAround() const;
};

// True when organism is exactly a Human (not null, not some other kind).
inline bool isHuman(const Organism* organism) {
  return organism != nullptr && organism->kind() == Human::KIND;
}
