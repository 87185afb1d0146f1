// A creature on the city grid: its position, its City (not owned), its counters, its kind, and
// the neighbourhood protocol every rule follows: look around, pick one candidate at random, act
// on it, forget the candidates. The City owns every organism it or a rule creates, in its pool;
// while one is on the grid, city->grid[y][x] refers to it and no other cell does.
#pragma once

#include <cstdint>
#include <string>

#include "common/canvas.h"
#include "world/candidate_list.h"

class City;

// What a cell holds, as the grid keeps it beside its references: nothing, or the exact kind of
// its organism. Other is any kind but the two of the rules, which passes neither kind test;
// Outside marks the ring of cells around the grid, which no organism ever holds.
enum class OrganismKind : std::uint8_t { None, Human, Zombie, Other, Outside };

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

  // The organism's exact kind, fixed by the class that made it.
  OrganismKind kind() const { return kind_; }

  // Organisms constructed and not yet destroyed by this thread (a city's organisms are made
  // and freed on the thread that runs it). The City frees all it owns when it is destroyed, so
  // only this count, taken while a City lives, shows whether it releases the organisms that
  // have left its grid. One count per thread: the batch's workers share no write.
  static int living() { return living_; }

  // Shared with the City and the rules, which read and write them directly. They are laid out
  // widest first, so that with the kind and the flags below they fill one cache line (64
  // bytes) and a Zombie's counter takes the four bytes left (the pool's slots are lines).
  City* city = nullptr;
  // The canvas the organism draws itself on: its city's, taken when it is made. Not owned.
  screen::Canvas* console = nullptr;
  int x = 0;
  int y = 0;
  int targetX = 0;
  int targetY = 0;
  int breedCounter = 0;
  CandidateList candidateXs;
  CandidateList candidateYs;
  bool moved = false;

 protected:
  // What a look around gathers: the free cells, the cells holding a Human, or nothing.
  enum class Target : std::uint8_t { Free, Human, Nothing };
  // The target a rule names with "human" or the empty string; any other name gathers nothing.
  static Target targetNamed(const std::string& name);

  // Construction by a kind of the rules, which names itself.
  Organism(OrganismKind kind, City* city, int x, int y);

  // A cell next to the organism, as an offset from its own.
  struct Offset {
    int dx;
    int dy;
  };
  // The neighbours a look finds, as bits: bit i stands for cell i of the kind's direction
  // order. The rules pick among them without writing the lists, which lookAround fills with
  // the very same cells in the same order.
  using Found = unsigned;
  // Appends the cells found to the candidate lists, in the direction order.
  void gather(Found found, const Offset* order);
  // Picks one of the cells found at random into (targetX, targetY), the one the same pick
  // would choose in the lists that gather would fill; needs at least one cell.
  void pickTarget(Found found, const Offset* order);
  void forgetCandidates();
  // Moves this organism from its cell to (targetX, targetY), whatever that cell held.
  void stepToTarget();
  // Draws glyph in the style of its kind; the next cell drawn takes a style of its own.
  void drawGlyph(char glyph, screen::Style style);

 private:
  friend class OrganismPool;
  friend class City;

  OrganismKind kind_ = OrganismKind::Other;
  // Made in its city's pool, which releases it, rather than by whoever declared it.
  bool pooled_ = false;
  // Taken off the grid by a rule and not yet released by its city.
  bool leaving_ = false;

  static inline thread_local int living_ = 0;
};
