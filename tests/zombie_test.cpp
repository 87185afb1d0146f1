// Zombie rules on hand-placed grids: looking, eating, walking, converting and starving.
#include "world/zombie.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "test_support.h"
#include "world/city.h"
#include "world/human.h"

namespace {

// One neighbourhood around a zombie at (x, y): the humans and zombies to place near it, the target
// passed to lookAround, and the cells it must gather. An empty target asks for free cells. The
// cells are x, y pairs, while the grid is indexed [y][x].
struct LookCase {
  const char* name;
  int x, y;
  const char* target;
  Cells humans;
  Cells zombies;
  Cells expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class ZombieLookTest : public ::testing::TestWithParam<LookCase> {};

// The lists are compared element by element, so a case fails on a wrong order as well as on a
// wrong set of cells.
TEST_P(ZombieLookTest, GathersNeighboursInItsOrder) {
  const LookCase& c = GetParam();
  City city;
  Zombie* zombie = city.spawn<Zombie>(c.x, c.y);
  for (auto [x, y] : c.humans) city.spawn<Human>(x, y);
  for (auto [x, y] : c.zombies) city.spawn<Zombie>(x, y);
  zombie->lookAround(c.target);
  EXPECT_EQ(candidates(*zombie), c.expected);
}

// The four diagonals come first, then left, right, up and down. The order matters because a draw
// of 0 takes the first candidate, which is why the tests below expect up-left moves.
const Cells ALL_AROUND_5_5 = {{4, 4}, {6, 6}, {6, 4}, {4, 6}, {4, 5}, {6, 5}, {5, 4}, {5, 6}};

// Cells outside the grid drop out without disturbing the order of the rest: the corner (0, 0)
// keeps (1, 1), (1, 0), (0, 1). OnlyHumansForHuman places (5, 6) before (4, 4) but expects them
// the other way round, so the order is that of the look and not of the spawning.
INSTANTIATE_TEST_SUITE_P(
    Neighbourhoods, ZombieLookTest,
    ::testing::Values(
        LookCase{"FreeCellsInTheMiddle", 5, 5, "", {}, {}, ALL_AROUND_5_5},
        LookCase{"FreeCellsInTheCorner", 0, 0, "", {}, {}, {{1, 1}, {1, 0}, {0, 1}}},
        LookCase{"HumansInTheMiddle", 5, 5, "human", ALL_AROUND_5_5, {}, ALL_AROUND_5_5},
        LookCase{"OnlyHumansForHuman", 5, 5, "human", {{5, 6}, {4, 4}}, {{6, 6}}, {{4, 4}, {5, 6}}},
        LookCase{"OnlyEmptyForEmpty", 0, 0, "", {{1, 1}}, {{0, 1}}, {{1, 0}}},
        LookCase{"OtherTargetGathersNothing", 5, 5, "zombie", {{4, 4}}, {{6, 6}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZombieEatTest, EatsTheOnlyNeighbouringHumanInsteadOfWalking) {
  FixedDraw fixed(0);
  City city;
  Zombie* zombie = city.spawn<Zombie>(5, 5);
  city.spawn<Human>(6, 6);  // diagonal: zombies see all eight neighbours
  // A hunger above zero, so that the 0 expected below can only come from the meal.
  zombie->starveCounter = 2;
  zombie->move();
  // A walk after the meal would, with draw 0, take it up-left, back to (5, 5).
  EXPECT_EQ(city.grid[6][6], zombie);
  EXPECT_EQ(city.grid[5][5], nullptr);
  EXPECT_EQ(zombie->x, 6);
  EXPECT_EQ(zombie->y, 6);
  EXPECT_EQ(zombie->starveCounter, 0);
  EXPECT_TRUE(zombie->moved);
  // A meal counts towards breeding just as a walk does.
  EXPECT_EQ(zombie->breedCounter, 1);
}

TEST(ZombieWalkTest, WalksIntoAFreeCellWhenNothingToEat) {
  FixedDraw fixed(0);
  City city;
  Zombie* zombie = city.spawn<Zombie>(5, 5);
  zombie->move();
  EXPECT_EQ(city.grid[4][4], zombie);  // up-left comes first
  EXPECT_EQ(zombie->starveCounter, 1);
  EXPECT_TRUE(zombie->moved);
  EXPECT_EQ(zombie->breedCounter, 1);
}

// With all three neighbours of the corner taken by zombies there is neither food nor a free cell,
// so the result does not hang on a draw. The breed counter still rises, but hunger and the moved
// flag stay as they were.
TEST(ZombieWalkTest, StuckZombieStaysAndKeepsItsHunger) {
  City city;
  Zombie* zombie = city.spawn<Zombie>(0, 0);
  for (auto [x, y] : Cells{{1, 0}, {0, 1}, {1, 1}}) city.spawn<Zombie>(x, y);
  zombie->starveCounter = 2;
  zombie->move();
  EXPECT_EQ(city.grid[0][0], zombie);
  EXPECT_EQ(zombie->starveCounter, 2);
  EXPECT_FALSE(zombie->moved);
  EXPECT_EQ(zombie->breedCounter, 1);
}

TEST(ZombieBreedTest, ConvertsANeighbouringHumanOnceThePeriodHasPassed) {
  FixedDraw fixed(0);
  City city;
  Zombie* zombie = city.spawn<Zombie>(5, 5);
  city.spawn<Human>(5, 6);
  zombie->breedCounter = ZOMBIE_BREED_INTERVAL;
  zombie->breed();
  EXPECT_TRUE(isHuman(city.grid[6][5]));  // not yet due

  zombie->breedCounter = ZOMBIE_BREED_INTERVAL + 1;
  // Hunger on the converting zombie shows below that its convert starts from 0 instead of
  // inheriting the 3.
  zombie->starveCounter = 3;
  zombie->breed();
  // An assertion that ends the test here, since the cast on the next line is valid only for a
  // zombie.
  ASSERT_TRUE(isZombie(city.grid[6][5]));
  auto* convert = static_cast<Zombie*>(city.grid[6][5]);
  EXPECT_NE(convert, zombie);
  EXPECT_EQ(convert->x, 5);
  EXPECT_EQ(convert->y, 6);
  EXPECT_EQ(convert->breedCounter, 0);
  EXPECT_EQ(convert->starveCounter, 0);
  EXPECT_FALSE(convert->moved);
  EXPECT_EQ(zombie->breedCounter, 0);
  EXPECT_EQ(city.grid[5][5], zombie);
}

// The counter is reset by a conversion, not by the attempt, so the zombie can convert on a later
// day once a human is beside it.
TEST(ZombieBreedTest, WithNobodyToConvertTheZombieStaysDue) {
  City city;
  Zombie* zombie = city.spawn<Zombie>(5, 5);
  zombie->breedCounter = ZOMBIE_BREED_INTERVAL + 1;
  zombie->breed();
  EXPECT_EQ(zombie->breedCounter, ZOMBIE_BREED_INTERVAL + 1);
  // breed() was called outside step(), so the counts are taken anew from the grid before they are
  // read.
  city.countOrganisms();
  EXPECT_EQ(city.zombieCount, 1);
}

TEST(ZombieBreedTest, FirstConversionIsOnTheNinthDay) {
  // In a city full of humans the zombie eats every day, so it never starves, and always has a
  // human next to it to convert.
  FixedDraw fixed(0);
  City city;
  city.spawn<Zombie>(0, 0);
  for (int y = 0; y < GRID_SIZE; ++y) {
    for (int x = 0; x < GRID_SIZE; ++x) {
      if (x != 0 || y != 0) city.spawn<Human>(x, y);
    }
  }
  // Stays 0 if no conversion comes within 12 days, which fails the expectation below.
  int firstConversionDay = 0;
  for (int day = 1; day <= 12 && firstConversionDay == 0; ++day) {
    city.step();
    // Only one zombie was placed, so a count above one means a conversion. The move pass raises
    // the breed counter before the breed pass tests it, so the counter first exceeds the interval
    // on day ZOMBIE_BREED_INTERVAL + 1.
    if (city.zombieCount > 1) firstConversionDay = day;
  }
  EXPECT_EQ(firstConversionDay, ZOMBIE_BREED_INTERVAL + 1);
}

TEST(ZombieStarveTest, StarvingZombieBecomesAHumanInItsCell) {
  City city;
  Zombie* zombie = city.spawn<Zombie>(3, 3);
  zombie->starveCounter = ZOMBIE_STARVE_LIMIT;
  zombie->starve();
  EXPECT_EQ(city.grid[3][3], zombie);  // not yet past the limit

  // Starving needs a counter above the limit; equal to it, as just shown, is not enough.
  zombie->starveCounter = ZOMBIE_STARVE_LIMIT + 1;
  zombie->starve();
  ASSERT_TRUE(isHuman(city.grid[3][3]));
  EXPECT_EQ(city.grid[3][3]->breedCounter, 0);
  EXPECT_EQ(city.grid[3][3]->x, 3);
  EXPECT_EQ(city.grid[3][3]->y, 3);
}

TEST(ZombieStarveTest, NewHumanTakesItsTurnTheSameDay) {
  // Every draw 0: the zombie walks up-left to (9, 9) for its fourth meal-less walk, starves
  // there, and the human that replaces it walks left to (8, 9) in the human pass.
  FixedDraw fixed(0);
  City city;
  Zombie* zombie = city.spawn<Zombie>(10, 10);
  zombie->starveCounter = ZOMBIE_STARVE_LIMIT;
  // The step ends by releasing organisms that have left the grid, the starved zombie among them,
  // so its pointer must not be used after this.
  city.step();
  EXPECT_EQ(city.zombieCount, 0);
  EXPECT_EQ(city.humanCount, 1);
  ASSERT_TRUE(isHuman(city.grid[9][8]));
  EXPECT_EQ(city.grid[9][8]->breedCounter, 1);
  EXPECT_EQ(city.grid[9][9], nullptr);
}

// The scan goes row by row, so it meets the zombie again at (5, 1) in the same pass. A second move
// would leave the breed counter at 2 and, with no human left to eat, the hunger above 0.
TEST(ZombieMoveTest, ZombieThatAteIntoTheNextRowIsNotMovedAgain) {
  FixedDraw fixed(0);
  City city;
  Zombie* zombie = city.spawn<Zombie>(5, 0);
  city.spawn<Human>(5, 1);
  city.step();
  EXPECT_EQ(city.grid[1][5], zombie);
  EXPECT_EQ(zombie->starveCounter, 0);
  EXPECT_EQ(zombie->breedCounter, 1);
  EXPECT_EQ(city.humanCount, 0);
}

}  // namespace
