// A creature on the city grid: its position, its City (not owned), its counters, and the
// neighbourhood protocol every rule follows: look around, pick one candidate at random, act on
// it, forget the candidates. The City owns every organism; while one is on the grid,
// city->grid[y][x] refers to it and no other cell does.
#pragma once

#include <string>
#include <vector>

#include "common/canvas.h"

class City;

class Organism {
 public:
  Organism();
  // Base construction, then the city and the position; the organism is not placed on the grid.
  Organism(City* city, int x, int y);
  virtual ~Organism();
  Organism(const Organism&) = delete;
  Organism& operator=(const Organism&) = delete;

  // The day's action; the City calls it after testing the organism's kind.
  virtual void move() = 0;
  // Gathers the neighbouring cells that match target into the candidate lists (which are empty
  // when it is called), in the kind's own direction order.
  virtual void lookAround(std::string target);
  // Draws the organism's one-character glyph at the pen of its console, the canvas its city
  // is shown on.
  virtual void output() = 0;

  void resetMoved() { moved = false; }

  // Organisms constructed and not yet destroyed by this thread (a city's organisms are made
  // and freed on the thread that runs it). The City frees all it owns when it is destroyed, so
  // only this count, taken while a City lives, shows whether it releases the organisms that
  // have left its grid. One count per thread: the batch's workers share no write.
  static int living() { return living_; }

  // Shared with the City and the rules, which read and write them directly.
  int x = 0;
  int y = 0;
  std::vector<int> candidateXs;
  std::vector<int> candidateYs;
  int targetX = 0;
  int targetY = 0;
  City* city = nullptr;
  // The canvas the organism draws itself on: its city's, taken when it is made. Not owned.
  screen::Canvas* console = nullptr;
  int breedCounter = 0;
  bool moved = false;

 protected:
  // Picks one gathered candidate at random into (targetX, targetY); needs at least one.
  void pickTarget();
  void forgetCandidates();
  // Moves this organism from its cell to (targetX, targetY), whatever that cell held.
  void stepToTarget();
  // Draws glyph in the style of its kind; the next cell drawn takes a style of its own.
  void drawGlyph(char glyph, screen::Style style);

 private:
  static inline thread_local int living_ = 0;
};
