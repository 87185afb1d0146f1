// Human rules on hand-placed grids: where a human looks, walks and gives birth.
#include "world/human.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "test_support.h"
#include "world/city.h"
#include "world/zombie.h"

namespace {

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

class HumanLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(HumanLookTest, GathersFreeOrthogonalNeighboursInOrder) {
  const LookCase& c = GetParam();
  City city;
  Human* human = city.spawn<Human>(c.x, c.y);
  for (auto [x, y] : c.humans) city.spawn<Human>(x, y);
  for (auto [x, y] : c.zombies) city.spawn<Zombie>(x, y);
  human->lookAround(c.target);
  EXPECT_EQ(candidates(*human), c.expected);
}

const int LAST = GRID_SIZE - 1;

INSTANTIATE_TEST_SUITE_P(
    Neighbourhoods, HumanLookTest,
    ::testing::Values(
        LookCase{"Middle", 5, 5, "", {}, {}, {{4, 5}, {6, 5}, {5, 4}, {5, 6}}},
        LookCase{"TopLeftCorner", 0, 0, "", {}, {}, {{1, 0}, {0, 1}}},
        LookCase{"BottomRightCorner", LAST, LAST, "", {}, {}, {{LAST - 1, LAST}, {LAST, LAST - 1}}},
        // Diagonal neighbours are never candidates, free or not.
        LookCase{"DiagonalsIgnored", 5, 5, "", {{4, 5}}, {{5, 4}, {5, 6}}, {{6, 5}}},
        LookCase{"Surrounded", 5, 5, "", {{4, 5}, {6, 5}}, {{5, 4}, {5, 6}}, {}},
        // The target is ignored: asked for "human" next to a human, a human still gathers only
        // the free cell.
        LookCase{"TargetIgnored", 0, 0, "human", {{0, 1}}, {}, {{1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HumanMoveTest, SurroundedHumanStaysButHasActedAndAged) {
  City city;
  Human* human = city.spawn<Human>(0, 0);
  city.spawn<Zombie>(1, 0);
  city.spawn<Zombie>(0, 1);
  human->move();
  EXPECT_EQ(city.grid[0][0], human);
  EXPECT_TRUE(human->moved);
  EXPECT_EQ(human->breedCounter, 1);
}

TEST(HumanBreedTest, GivesBirthOnTheFourthDayAndNotBefore) {
  FixedDraw fixed(0);
  City city;
  city.spawn<Human>(10, 10);
  std::vector<int> humansAfterDay;
  for (int day = 1; day <= 4; ++day) {
    city.step();
    humansAfterDay.push_back(city.humanCount);
  }
  EXPECT_EQ(humansAfterDay, (std::vector<int>{1, 1, 1, 2}));
}

TEST(HumanBreedTest, ChanceWithNoFreeNeighbourIsLost) {
  City city;
  Human* human = city.spawn<Human>(0, 0);
  city.spawn<Zombie>(1, 0);
  city.spawn<Zombie>(0, 1);
  human->breedCounter = HUMAN_BREED_INTERVAL + 1;
  human->breed();
  city.countOrganisms();
  EXPECT_EQ(city.humanCount, 1);
  EXPECT_EQ(human->breedCounter, 0);
}

TEST(HumanBreedTest, NewbornFurtherAlongTheScanDoesNotBreedTheSameDay) {
  // With every draw 2: the parent walks right to (1, 0), then gives birth below, at (1, 1),
  // which the birth pass reaches after the parent.
  FixedDraw fixed(2);
  City city;
  Human* parent = city.spawn<Human>(0, 0);
  parent->breedCounter = HUMAN_BREED_INTERVAL;
  city.step();

  ASSERT_EQ(city.grid[0][1], parent);
  ASSERT_TRUE(isHuman(city.grid[1][1]));
  Organism* newborn = city.grid[1][1];
  EXPECT_EQ(city.humanCount, 2);
  EXPECT_EQ(parent->breedCounter, 0);
  EXPECT_EQ(newborn->breedCounter, 0);
}

TEST(HumanWalkTest, HumanThatWalkedForwardIsNotMovedAgain) {
  // Draw 0 takes the first candidate: from (0, 0) that is right, into a cell the pass reaches
  // next.
  FixedDraw fixed(0);
  City city;
  Human* human = city.spawn<Human>(0, 0);
  city.step();
  EXPECT_EQ(city.grid[0][1], human);
  EXPECT_EQ(human->breedCounter, 1);
}

TEST(HumanPickTest, SameSecondAndSameCandidateCountChooseTheSamePosition) {
  // The standard source reseeds from the clock before each pick: within one second both humans
  // draw the same value, so with equal candidate counts they take the same list position.
  City city;
  Human* first = city.spawn<Human>(5, 5);
  Human* second = city.spawn<Human>(12, 12);
  const std::int64_t before = Random::standardSource().secondsNow();
  first->walk();
  second->walk();
  if (Random::standardSource().secondsNow() != before) GTEST_SKIP() << "the clock ticked over";
  EXPECT_EQ(first->x - 5, second->x - 12);
  EXPECT_EQ(first->y - 5, second->y - 12);
}

}  // namespace
