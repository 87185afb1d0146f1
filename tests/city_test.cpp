// The City: counting, clearing, the start population, one day's passes, the board and census.
#include "world/city.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    }
    Random::setSource(previous);
  }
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

// The board with the marks of the console calls taken out, split into lines.
std::vector<std::string> boardLines(City& city) {
  CapturedCout out;
  city.display();
  const std::string plain = fake_console::withoutMarks(out.text());
  std::vector<std::string> lines;
  std::istringstream stream(plain);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(CityDisplayTest, HeaderAndRuledFrame) {
  City city;
  city.day = 12;
  const std::vector<std::string> lines = boardLines(city);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + BOARD_SIZE));
  EXPECT_EQ(lines[0], "*************** DAY 12 ***************");

  const std::string& top = lines[1];
  const std::string& middle = lines[1 + GRID_SIZE];  // an even row between cells
  const std::string& firstCells = lines[2];
  const std::string& bottom = lines[BOARD_SIZE];
  for (const std::string* line : {&top, &middle, &firstCells, &bottom}) {
    ASSERT_EQ(line->size(), static_cast<std::size_t>(BOARD_SIZE));
  }
  EXPECT_EQ(top.substr(0, 4), "\xDA\xC4\xC2\xC4");
  EXPECT_EQ(top.back(), '\xBF');
  EXPECT_EQ(bottom.substr(0, 4), "\xC0\xC4\xC1\xC4");
  EXPECT_EQ(bottom.substr(BOARD_SIZE - 2), "\xC4\xD9");
  EXPECT_EQ(middle.front(), '\xC3');
  EXPECT_EQ(middle.substr(1, 3), "\xC4\xC5\xC4");
  EXPECT_EQ(middle.back(), '\xB4');
  EXPECT_EQ(firstCells.substr(0, 4), "\xB3 \xB3 ");
  EXPECT_EQ(firstCells.back(), '\xB3');
}

TEST(CityDisplayTest, CellsShowTheirOrganismsInTheirColours) {
  City city;
  city.spawn<Human>(0, 0);
  city.spawn<Zombie>(2, 0);
  CapturedCout out;
  city.display();
  const std::string reset = attributeMark(0x07);
  const std::string human = attributeMark(0x1F) + "H" + reset;
  const std::string zombie = attributeMark(0x24) + "Z" + reset;
  const std::string empty = attributeMark(0x0C) + " " + reset;
  const std::string firstCellRow = "\xB3" + human + "\xB3" + empty + "\xB3" + zombie + "\xB3";
  EXPECT_NE(out.text().find("\n" + firstCellRow + empty), std::string::npos);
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
