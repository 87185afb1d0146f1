// The City: counting, clearing, the start population, one day's passes, the board and census.
#include "world/city.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "test_support.h"
#include "world/human.h"
#include "world/zombie.h"

namespace {

int cellsHolding(const City& city, bool (*kind)(const Organism*)) {
  int count = 0;
  for (const auto& row : city.grid) {
    for (const Organism* cell : row) count += kind(cell) ? 1 : 0;
  }
  return count;
}

bool occupied(const Organism* organism) { return organism != nullptr; }

TEST(CityCountTest, CountsEachKindAndIgnoresEmptyCells) {
  City city;
  city.countOrganisms();
  EXPECT_EQ(city.humanCount, 0);
  EXPECT_EQ(city.zombieCount, 0);

  city.spawn<Human>(0, 0);
  city.spawn<Human>(GRID_SIZE - 1, GRID_SIZE - 1);
  city.spawn<Zombie>(3, 7);
  EXPECT_EQ(city.humanCount, 0);  // counters lag until the next count
  city.countOrganisms();
  EXPECT_EQ(city.humanCount, 2);
  EXPECT_EQ(city.zombieCount, 1);
}

TEST(CityClearTest, EmptiesEveryCellResetsTheCountersAndFreesTheOrganisms) {
  const int livingBefore = Organism::living();
  City city;
  city.populate();
  city.countOrganisms();
  city.step();
  city.clear();
  EXPECT_EQ(cellsHolding(city, occupied), 0);
  EXPECT_EQ(city.humanCount, 0);
  EXPECT_EQ(city.zombieCount, 0);
  EXPECT_EQ(city.day, 0);
  EXPECT_EQ(Organism::living(), livingBefore);
}

TEST(CityPopulateTest, PlacesHumansThenZombiesAtTheDrawnCells) {
  // Replays the generator: x from the first draw, y from the second, a taken cell skipped,
  // all humans before the first zombie.
  const unsigned seed = 4242;
  Random::Source previous =
      Random::setSource({[]() -> std::int64_t { return 4242; }, std::srand, std::rand});
  City city;
  city.populate();
  Random::setSource(previous);

  std::srand(seed);
  std::set<std::pair<int, int>> taken;
  std::vector<std::pair<int, int>> expectedHumans, expectedZombies;
  while (expectedHumans.size() < static_cast<std::size_t>(START_HUMANS)) {
    const int x = std::rand() % GRID_SIZE;
    const int y = std::rand() % GRID_SIZE;
    if (taken.insert({x, y}).second) expectedHumans.emplace_back(x, y);
  }
  while (expectedZombies.size() < static_cast<std::size_t>(START_ZOMBIES)) {
    const int x = std::rand() % GRID_SIZE;
    const int y = std::rand() % GRID_SIZE;
    if (taken.insert({x, y}).second) expectedZombies.emplace_back(x, y);
  }
  for (auto [x, y] : expectedHumans) EXPECT_TRUE(isHuman(city.grid[y][x])) << x << "," << y;
  for (auto [x, y] : expectedZombies) EXPECT_TRUE(isZombie(city.grid[y][x])) << x << "," << y;
  EXPECT_EQ(city.humanCount, START_HUMANS);
  EXPECT_EQ(city.zombieCount, START_ZOMBIES);
  EXPECT_EQ(cellsHolding(city, isHuman), START_HUMANS);
  EXPECT_EQ(cellsHolding(city, isZombie), START_ZOMBIES);
}

// The start population as it was first written: a recount of the whole grid after every
// attempt, placed or not.
void populateByRecounting(City& city) {
  city.random().startRun();
  const Settings& settings = city.settings();
  while (city.humanCount < settings.humans) {
    const int x = city.random().draw() % city.size();
    const int y = city.random().draw() % city.size();
    if (city.grid[y][x] == nullptr) city.spawn<Human>(x, y);
    city.countOrganisms();
  }
  while (city.zombieCount < settings.zombies) {
    const int x = city.random().draw() % city.size();
    const int y = city.random().draw() % city.size();
    if (city.grid[y][x] == nullptr) city.spawn<Zombie>(x, y);
    city.countOrganisms();
  }
}

// Keeping the counts while placing draws the same cells, places the same kinds and leaves the
// same counters and generator as the recount after every attempt, whatever the city held and
// however stale its counters were when it began.
TEST(CityPopulateTest, CountingWhilePlacingEqualsRecountingAfterEveryAttempt) {
  struct Before {
    const char* name;
    void (*prepare)(City&);
  };
  const Before befores[] = {
      {"empty", [](City&) {}},
      {"some placed and counted",
       [](City& city) {
         city.spawn<Human>(0, 0);
         city.spawn<Zombie>(1, 0);
         city.countOrganisms();
       }},
      {"some placed, not counted", [](City& city) { city.spawn<Human>(2, 2); }},
      {"counters past the start population", [](City& city) {
         city.spawn<Zombie>(2, 1);
         city.humanCount = 1000;
       }}};
  // The smaller cities end up full, or nearly.
  const Settings settings[] = {Settings(), Settings{7, 30, 12, 3, 8, 3, 1000},
                               Settings{3, 4, 3, 3, 8, 3, 1000}, Settings{3, 0, 7, 3, 8, 3, 1000}};
  for (const Settings& setting : settings) {
    for (const Before& before : befores) {
      for (std::uint32_t seed : {7u, 4242u}) {
        City counting(setting, {Random::Picks::Classic, seed});
        City recounting(setting, {Random::Picks::Classic, seed});
        before.prepare(counting);
        before.prepare(recounting);
        counting.populate();
        populateByRecounting(recounting);
        const std::string where = std::string(before.name) + ", size " +
                                  std::to_string(setting.size) + ", seed " + std::to_string(seed);
        ASSERT_EQ(counting.humanCount, recounting.humanCount) << where;
        ASSERT_EQ(counting.zombieCount, recounting.zombieCount) << where;
        for (int y = 0; y < setting.size; ++y) {
          for (int x = 0; x < setting.size; ++x) {
            const Organism* mine = counting.grid[y][x];
            const Organism* plain = recounting.grid[y][x];
            ASSERT_EQ(isHuman(mine), isHuman(plain)) << where << " at " << x << "," << y;
            ASSERT_EQ(isZombie(mine), isZombie(plain)) << where << " at " << x << "," << y;
          }
        }
        ASSERT_EQ(counting.random().draw(), recounting.random().draw()) << where;
      }
    }
  }
}

TEST(CityPopulateTest, EveryRunStartsFromTheSamePopulation) {
  City city;
  for (int run = 0; run < 3; ++run) {
    city.populate();
    city.countOrganisms();
    EXPECT_EQ(city.humanCount, START_HUMANS);
    EXPECT_EQ(city.zombieCount, START_ZOMBIES);
    EXPECT_EQ(city.day, 0);
    for (int day = 0; day < 60; ++day) city.step();
    city.clear();
  }
}

// Checks, after every day of long runs, that each organism's position names its cell, that no
// organism stands in two cells, that the counters equal a recount, and that every organism
// still alive is on the grid: the City frees the eaten, converted and starved as it goes.
TEST(CityStepTest, InvariantsHoldEveryDayOfLongRuns) {
  const int livingBefore = Organism::living();
  for (std::int64_t second : {1000, 77, 123456}) {
    static std::int64_t fixedSecond;
    fixedSecond = second;
    Random::Source previous =
        Random::setSource({[] { return fixedSecond; }, std::srand, std::rand});
    City city;
    city.populate();
    city.countOrganisms();
    for (int day = 1; day <= 300; ++day) {
      city.step();
      std::set<const Organism*> seen;
      for (int y = 0; y < GRID_SIZE; ++y) {
        for (int x = 0; x < GRID_SIZE; ++x) {
          const Organism* organism = city.grid[y][x];
          if (organism == nullptr) continue;
          ASSERT_EQ(organism->x, x) << "day " << day;
          ASSERT_EQ(organism->y, y) << "day " << day;
          ASSERT_TRUE(seen.insert(organism).second) << "day " << day;
          ASSERT_TRUE(organism->candidateXs.empty() && organism->candidateYs.empty());
        }
      }
      ASSERT_EQ(city.humanCount, cellsHolding(city, isHuman)) << "day " << day;
      ASSERT_EQ(city.zombieCount, cellsHolding(city, isZombie)) << "day " << day;
      ASSERT_EQ(city.day, day);
      ASSERT_EQ(Organism::living() - livingBefore, cellsHolding(city, occupied)) << "day " << day;
      ASSERT_EQ(city.organismsHeld(), cellsHolding(city, occupied)) << "day " << day;
    }
    Random::setSource(previous);
  }
}

// A stop flag that is set ends the placing within a few thousand attempts and the day
// before its end (the day is not counted); cleared, the city starts and steps as before.
TEST(CityStepTest, AStopEndsThePlacingAndTheDayEarly) {
  Settings settings;
  settings.size = 100;
  settings.humans = 9000;
  settings.zombies = 10;
  RandomPlan plan;
  plan.seed = 1;
  City city(settings, plan);
  std::atomic<bool> stop{true};
  city.stopWhen(&stop);
  EXPECT_TRUE(city.stopped());
  city.clear();
  city.populate();
  EXPECT_LE(city.humanCount, 4096);
  EXPECT_EQ(city.zombieCount, 0);
  stop = false;
  city.clear();
  city.populate();
  EXPECT_EQ(city.humanCount, 9000);
  EXPECT_EQ(city.zombieCount, 10);
  stop = true;
  city.step();
  EXPECT_EQ(city.day, 0);
  stop = false;
  city.step();
  EXPECT_EQ(city.day, 1);
}

// The day as the rules first wrote it: six passes over every cell, each reading the cell
// through grid[y][x] and testing its organism's kind, the last one clearing every flag.
void stepCellByCell(City& city) {
  auto eachCell = [&city](auto visit) {
    for (int y = 0; y < city.size(); ++y) {
      for (int x = 0; x < city.size(); ++x) visit(static_cast<Organism*>(city.grid[y][x]));
    }
  };
  city.random().startDay(city.day + 1);
  eachCell([](Organism* cell) {
    if (isZombie(cell) && !cell->moved) cell->move();
  });
  eachCell([](Organism* cell) {
    if (isZombie(cell)) static_cast<Zombie*>(cell)->breed();
  });
  eachCell([](Organism* cell) {
    if (isZombie(cell)) static_cast<Zombie*>(cell)->starve();
  });
  eachCell([](Organism* cell) {
    if (isHuman(cell) && !cell->moved) cell->move();
  });
  eachCell([](Organism* cell) {
    if (isHuman(cell)) static_cast<Human*>(cell)->breed();
  });
  eachCell([](Organism* cell) {
    if (cell != nullptr) cell->resetMoved();
  });
  city.countOrganisms();
  city.day += 1;
}

// What a cell shows of its organism after a day: kind, counters and flag.
std::string stateOf(const Organism* organism) {
  if (organism == nullptr) return ".";
  std::string state = isHuman(organism) ? "H" : isZombie(organism) ? "Z" : "?";
  state += std::to_string(organism->breedCounter);
  if (isZombie(organism)) state += "/" + std::to_string(static_cast<const Zombie*>(organism)->starveCounter);
  if (organism->moved) state += "m";
  return state;
}

// The day's scans of the kinds, eight cells at a time, with the flags cleared within the
// starving and birth passes, make the very moves, births and draws of the six passes over
// every cell, day after day, for both kinds of picks and cities small, dense and large (one
// large enough for the scans to ask ahead).
TEST(CityStepTest, EveryDayEqualsTheSixPassesOverEveryCell) {
  struct Case {
    const char* name;
    Settings settings;
    Random::Picks picks;
    int days;
  };
  const Case cases[] = {
      {"classic", Settings(), Random::Picks::Classic, 400},
      {"stream", Settings(), Random::Picks::Stream, 400},
      {"dense and quick", Settings{9, 60, 15, 1, 2, 1, 1000}, Random::Picks::Stream, 300},
      {"a row shorter than eight cells", Settings{5, 10, 3, 3, 8, 3, 1000}, Random::Picks::Classic,
       300},
      {"100 x 100", Settings{100, 2500, 125, 3, 8, 3, 1000}, Random::Picks::Stream, 40},
      // Large enough that the scans ask for each organism's memory ahead of its visit.
      {"257 x 257", Settings{257, 16512, 825, 3, 8, 3, 1000}, Random::Picks::Stream, 6},
      // Just above the least city whose scans ask ahead, as crowded as one watched on screen,
      // with a day of births for every kind of birth and the births' slots asked for ahead.
      {"a crowded 200 x 200", Settings{200, 12000, 1500, 3, 8, 3, 1000}, Random::Picks::Classic,
       12}};
  for (const Case& c : cases) {
    for (std::uint32_t seed : {1u, 99u}) {
      City scanned(c.settings, {c.picks, seed});
      City plain(c.settings, {c.picks, seed});
      scanned.populate();
      plain.populate();
      for (int day = 1; day <= c.days; ++day) {
        scanned.step();
        stepCellByCell(plain);
        const std::string where =
            std::string(c.name) + ", seed " + std::to_string(seed) + ", day " + std::to_string(day);
        ASSERT_EQ(scanned.humanCount, plain.humanCount) << where;
        ASSERT_EQ(scanned.zombieCount, plain.zombieCount) << where;
        for (int y = 0; y < c.settings.size; ++y) {
          for (int x = 0; x < c.settings.size; ++x) {
            ASSERT_EQ(stateOf(scanned.grid[y][x]), stateOf(plain.grid[y][x]))
                << where << " at " << x << "," << y;
          }
        }
        ASSERT_EQ(scanned.random().pickIndex(1 << 20), plain.random().pickIndex(1 << 20))
            << where;
      }
    }
  }
}

// Whatever writes the cells, grid[y][x] = ... included, the kinds a scan reads and the counts
// countOrganisms takes stay those of the references: a recount of the cells agrees.
TEST(CityGridTest, DirectWritesKeepTheKindsAndCountsOfTheCells) {
  FixedDraw fixed(0);
  City city;
  Human* human = city.spawn<Human>(0, 0);
  Zombie* zombie = city.spawn<Zombie>(1, 0);
  Human* other = city.spawn<Human>(7, 7);
  city.grid[3][2] = human;  // a second reference, then the first one dropped
  city.grid[0][0] = nullptr;
  human->x = 2;
  human->y = 3;
  city.grid[0][1] = city.grid[7][7];  // the zombie's cell overwritten by a human
  city.grid[7][7] = nullptr;
  other->x = 1;
  city.leaves(zombie);
  city.grid[5][5] = zombie;  // placed back: it stays
  zombie->x = 5;
  zombie->y = 5;
  city.countOrganisms();
  EXPECT_EQ(city.humanCount, cellsHolding(city, isHuman));
  EXPECT_EQ(city.zombieCount, cellsHolding(city, isZombie));
  EXPECT_EQ(city.humanCount, 2);
  EXPECT_EQ(city.zombieCount, 1);
  // The scans find what the writes left: the zombie at (5, 5) walks up-left.
  city.step();
  EXPECT_TRUE(isZombie(city.grid[4][4]));
  EXPECT_EQ(city.grid[4][4], zombie);
  EXPECT_EQ(city.zombieCount, cellsHolding(city, isZombie));
  EXPECT_EQ(city.humanCount, cellsHolding(city, isHuman));
}

// An organism the rules take off the grid is still held, and its storage untouched, until
// the day is over; then it is released and its slot serves the next birth.
TEST(CityPoolTest, AnOrganismOffTheGridIsReleasedOnlyAtTheEndOfTheDay) {
  City city;
  Zombie* zombie = city.spawn<Zombie>(3, 3);
  zombie->starveCounter = ZOMBIE_STARVE_LIMIT + 1;
  zombie->starve();
  EXPECT_TRUE(isHuman(city.grid[3][3]));
  EXPECT_EQ(city.organismsHeld(), 2);
  EXPECT_EQ(zombie->x, 3);  // still the zombie's own storage
  city.step();
  EXPECT_EQ(city.organismsHeld(), 1);
  // The slot freed is the next one taken.
  EXPECT_EQ(static_cast<void*>(city.spawn<Zombie>(9, 9)), static_cast<void*>(zombie));
  city.clear();
  EXPECT_EQ(city.organismsHeld(), 0);
}

// A 3 x 3 city where every interval is 0 (each pick takes the first candidate), worked by
// hand. Pass 1: the zombie at (0, 0) finds no human and walks to its first free neighbour,
// (1, 1). Pass 2: its breeding count, 1, exceeds 0, and its one neighbouring human, at (2, 2),
// becomes a zombie. Pass 3: its one walk without a meal exceeds 0, and it turns into a human.
// Pass 4: that human walks left, to (0, 1). Pass 5: its breeding count, 1, exceeds 0, and it
// gives birth in its first free neighbour, (1, 1). With the build's intervals the same start
// only walks: the zombie to (1, 1), the human to (1, 2).
TEST(CitySettingsTest, TheRulesFollowTheCitysIntervals) {
  struct Case {
    Settings settings;
    std::vector<std::string> rows;  // H, Z or . for each cell after day 1
  };
  const Case cases[] = {
      {Settings{3, 0, 0, 0, 0, 0, 10}, {"...", "HH.", "..Z"}},
      {Settings{3, 0, 0, HUMAN_BREED_INTERVAL, ZOMBIE_BREED_INTERVAL, ZOMBIE_STARVE_LIMIT, 10},
       {"...", ".Z.", ".H."}}};
  for (const Case& c : cases) {
    FixedDraw fixed(0);
    City city(c.settings);
    city.spawn<Zombie>(0, 0);
    city.spawn<Human>(2, 2);
    city.step();
    std::vector<std::string> rows;
    for (const auto& row : city.grid) {
      std::string text;
      for (const Organism* cell : row) text += isHuman(cell) ? 'H' : isZombie(cell) ? 'Z' : '.';
      rows.push_back(text);
    }
    EXPECT_EQ(rows, c.rows) << "human breed " << c.settings.humanBreed;
  }
}

// The board drawn from (0, 1) on a canvas of the test's own, and the canvas.
struct DrawnBoard {
  fake_console::RecordingCanvas canvas;
  explicit DrawnBoard(City& city) {
    city.drawOn(canvas);
    canvas.moveTo(0, 1);
    city.display();
  }
  // A row of the board's characters, 0 for the header.
  std::u32string row(int line) const {
    std::u32string characters;
    for (int x = 0; x < BOARD_SIZE + 10; ++x) {
      const screen::Cell cell = canvas.at(x, 1 + line);
      if (cell == screen::BLANK && x >= BOARD_SIZE) break;
      characters += cell.character;
    }
    return characters;
  }
};

TEST(CityDisplayTest, HeaderAndRuledFrame) {
  City city;
  city.day = 12;
  const DrawnBoard board(city);
  EXPECT_EQ(board.canvas.rowCount(), 1 + 1 + BOARD_SIZE);
  EXPECT_EQ(board.canvas.text(1), "*************** DAY 12 ***************");
  // The pen rests at the start of the row below the board.
  EXPECT_EQ(board.canvas.penX(), 0);
  EXPECT_EQ(board.canvas.penY(), 1 + 1 + BOARD_SIZE);

  const std::u32string top = board.row(1);
  const std::u32string middle = board.row(1 + GRID_SIZE);  // an even row between cells
  const std::u32string firstCells = board.row(2);
  const std::u32string bottom = board.row(BOARD_SIZE);
  for (const std::u32string* line : {&top, &middle, &firstCells, &bottom}) {
    ASSERT_EQ(line->size(), static_cast<std::size_t>(BOARD_SIZE));
  }
  EXPECT_EQ(top.substr(0, 4), U"┌─┬─");
  EXPECT_EQ(top.back(), U'┐');
  EXPECT_EQ(bottom.substr(0, 4), U"└─┴─");
  EXPECT_EQ(bottom.substr(BOARD_SIZE - 2), U"─┘");
  EXPECT_EQ(middle.front(), U'├');
  EXPECT_EQ(middle.substr(1, 3), U"─┼─");
  EXPECT_EQ(middle.back(), U'┤');
  EXPECT_EQ(firstCells.substr(0, 4), U"│ │ ");
  EXPECT_EQ(firstCells.back(), U'│');
  EXPECT_EQ(board.canvas.at(0, 2).style, screen::Style::Frame);
}

TEST(CityDisplayTest, CellsShowTheirOrganismsInTheirStyles) {
  City city;
  city.spawn<Human>(0, 0);
  city.spawn<Zombie>(2, 0);
  const DrawnBoard board(city);
  using screen::Style;
  const int cells = 3;  // the first row of cells, from row 1 of the board
  const screen::Cell expected[] = {
      {U'│', Style::Frame}, {U'H', Style::Human},  {U'│', Style::Frame}, {U' ', Style::EmptyCell},
      {U'│', Style::Frame}, {U'Z', Style::Zombie}, {U'│', Style::Frame}, {U' ', Style::EmptyCell}};
  for (int x = 0; x < static_cast<int>(std::size(expected)); ++x) {
    EXPECT_EQ(board.canvas.at(x, cells), expected[x]) << "column " << x;
  }
}

TEST(CityDisplayTest, CompactBoardShowsEachCellTwiceInItsStyle) {
  City city;
  city.spawn<Human>(1, 0);
  fake_console::RecordingCanvas canvas;
  city.drawOn(canvas);
  canvas.moveTo(0, 1);
  city.display(BoardForm::Compact);
  EXPECT_EQ(canvas.rowCount(), 2 + GRID_SIZE);
  EXPECT_EQ(canvas.text(2).substr(0, 6), "  H   ");
  EXPECT_EQ(canvas.at(2, 2), (screen::Cell{U'H', screen::Style::Human}));
  EXPECT_EQ(canvas.at(3, 2), (screen::Cell{U' ', screen::Style::Human}));
  EXPECT_EQ(canvas.at(0, 2), (screen::Cell{U' ', screen::Style::EmptyCell}));
}

// A canvas that holds what was drawn on it: every row asked for is kept.
class KeepingCanvas : public fake_console::RecordingCanvas {
 public:
  bool keepRow(int y, int, int) override {
    kept.push_back(y);
    return true;
  }
  std::vector<int> kept;
};

TEST(CityDisplayTest, AnotherDayPutsOnlyTheRowsThatChanged) {
  for (const BoardForm form : {BoardForm::Ruled, BoardForm::Compact}) {
    SCOPED_TRACE(form == BoardForm::Ruled ? "ruled" : "compact");
    City city;
    Human* human = city.spawn<Human>(3, 2);
    city.spawn<Zombie>(5, 7);
    KeepingCanvas canvas;
    city.drawOn(canvas);
    canvas.moveTo(0, 1);
    city.display(form);
    EXPECT_TRUE(canvas.kept.empty()) << "the first drawing puts every row";
    // The human steps down a row.
    human->targetX = 3;
    human->targetY = 3;
    city.grid[3][3] = human;
    city.grid[2][3] = nullptr;
    human->y = 3;
    city.day = 2;
    canvas.clear();
    canvas.moveTo(0, 1);
    city.display(form);
    // Rows of the canvas: 1 the header, then the board; grid row y is at 3 + 2y ruled, 2 + y
    // compact.
    const std::vector<int> put =
        form == BoardForm::Ruled ? std::vector<int>{1, 7, 9} : std::vector<int>{1, 4, 5};
    std::vector<int> drawn;
    for (int y = 0; y < canvas.rowCount(); ++y) {
      if (!canvas.text(y).empty()) drawn.push_back(y);
    }
    EXPECT_EQ(drawn, put);
    // Every row of the board is kept; only the two cells that changed are put on it.
    const int rows = form == BoardForm::Ruled ? BOARD_SIZE : GRID_SIZE;
    EXPECT_EQ(canvas.kept.size(), static_cast<std::size_t>(rows));
    for (const int y : {put[1], put[2]}) {
      int cellsPut = 0;
      for (int x = 0; x < BOARD_SIZE; ++x) cellsPut += canvas.at(x, y) != screen::BLANK ? 1 : 0;
      EXPECT_EQ(cellsPut, form == BoardForm::Ruled ? 1 : 2) << "row " << y;
    }
    EXPECT_EQ(
        canvas.at(form == BoardForm::Ruled ? 7 : 6, form == BoardForm::Ruled ? 9 : 5).character,
        U'H');
    EXPECT_EQ(canvas.penY(), form == BoardForm::Ruled ? 2 + BOARD_SIZE : 2 + GRID_SIZE);
  }
}

// A small city drawn dense or as letters from (0, 1): what each character shows.
Settings cityOf(int size) {
  Settings settings;
  settings.size = size;
  return settings;
}

TEST(CityDisplayTest, DenseBoardShowsTwoCellsInEachCharacter) {
  using screen::Style;
  City city(cityOf(5));
  city.spawn<Human>(0, 0);
  city.spawn<Zombie>(0, 1);  // a human over a zombie
  city.spawn<Human>(1, 0);   // a human over an empty cell
  city.spawn<Zombie>(2, 1);  // an empty cell over a zombie
  city.spawn<Human>(3, 0);
  city.spawn<Human>(3, 1);   // a human over a human
  city.spawn<Zombie>(4, 4);  // the last row of an odd size: nothing below it
  fake_console::RecordingCanvas canvas;
  city.drawOn(canvas);
  canvas.moveTo(0, 1);
  city.display(BoardForm::Dense);
  EXPECT_EQ(canvas.rowCount(), 2 + 3);
  const screen::Cell expected[] = {{U'▀', Style::HumanOverZombie},
                                   {U'▀', Style::HalfHuman},
                                   {U'▄', Style::HalfZombie},
                                   {U' ', Style::Human},
                                   {U' ', Style::EmptyCell}};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.at(x, 2), expected[x]) << "column " << x;
  EXPECT_EQ(canvas.at(4, 4), (screen::Cell{U'▀', Style::HalfZombie}));
  EXPECT_EQ(canvas.at(0, 3), (screen::Cell{U' ', Style::EmptyCell}));
  EXPECT_EQ(City::displayRows(BoardForm::Dense, cityOf(5)), 1 + 3);
  EXPECT_EQ(canvas.penY(), 1 + 1 + 3);
}

TEST(CityDisplayTest, AViewShowsItsPartOfTheCityAsLetters) {
  City city(cityOf(6));
  city.spawn<Human>(2, 2);
  city.spawn<Zombie>(3, 3);
  city.spawn<Human>(0, 0);  // outside the view
  fake_console::RecordingCanvas canvas;
  city.drawOn(canvas);
  canvas.moveTo(0, 1);
  const BoardView view{2, 2, 3, 2};
  city.display(BoardForm::Letters, view);
  EXPECT_EQ(canvas.rowCount(), 2 + 2);
  EXPECT_EQ(canvas.text(2), "H  ");
  EXPECT_EQ(canvas.text(3), " Z ");
  EXPECT_EQ(canvas.at(0, 2).style, screen::Style::Human);
  EXPECT_EQ(canvas.at(1, 3).style, screen::Style::Zombie);
  EXPECT_EQ(City::displayRows(BoardForm::Letters, cityOf(6), view), 1 + 2);
  EXPECT_EQ(City::displayColumns(BoardForm::Dense, cityOf(60), BoardView{0, 0, 50, 40}), 50);
}

TEST(CityCensusTest, ReportsDayAndCounts) {
  City city;
  city.day = 1000;
  city.humanCount = 57;
  city.zombieCount = 0;
  CapturedCout out;
  city.census();
  EXPECT_EQ(out.text(),
            "*************** CENSUS for DAY 1000 ***************\n"
            "Human Count: 57\n"
            "Zombie Count: 0\n");
}

}  // namespace
