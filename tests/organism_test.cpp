// The neighbourhood protocol shared by all creatures: the random pick, the kind test, glyphs.
#include <gtest/gtest.h>

#include <ostream>
#include <typeinfo>
#include <utility>

#include "test_support.h"
#include "world/city.h"
#include "world/human.h"
#include "world/setting_table.h"
#include "world/settings.h"
#include "world/zombie.h"

namespace {

struct PickCase {
  int draw;
  bool leftBlocked;  // three candidates (right, up, down) instead of four
  int expectedX, expectedY;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PickCase& c, std::ostream* os) { *os << "draw " << c.draw; }

class PickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickTest, DrawModuloCandidateCountChoosesTheEntry) {
  const PickCase c = GetParam();
  FixedDraw fixed(c.draw);
  City city;
  Human* human = city.spawn<Human>(5, 5);
  if (c.leftBlocked) city.spawn<Zombie>(4, 5);

  human->walk();

  EXPECT_EQ(human->x, c.expectedX);
  EXPECT_EQ(human->y, c.expectedY);
  EXPECT_EQ(city.grid[c.expectedY][c.expectedX], human);
  EXPECT_EQ(city.grid[5][5], nullptr);
  EXPECT_TRUE(human->candidateXs.empty());
  EXPECT_TRUE(human->candidateYs.empty());
  // One reseed before the one draw of the pick.
  EXPECT_EQ(fixed.seeds(), 1);
  EXPECT_EQ(fixed.draws(), 1);
}

INSTANTIATE_TEST_SUITE_P(Picks, PickTest,
                         ::testing::Values(PickCase{7, true, 5, 4},   // 7 mod 3 = 1: up
                                           PickCase{7, false, 5, 6},  // 7 mod 4 = 3: down
                                           PickCase{0, false, 4, 5},  // first: left
                                           PickCase{9, true, 6, 5}),  // 9 mod 3 = 0: right
                         [](const auto& info) {
                           return "Draw" + std::to_string(info.param.draw) + "Of" +
                                  (info.param.leftBlocked ? "Three" : "Four");
                         });

TEST(KindTest, ExactDynamicTypeTellsTheKinds) {
  City city;
  Human human(&city, 0, 0);
  Zombie zombie(&city, 1, 1);
  EXPECT_TRUE(isHuman(&human));
  EXPECT_FALSE(isZombie(&human));
  EXPECT_TRUE(isZombie(&zombie));
  EXPECT_FALSE(isHuman(&zombie));
  EXPECT_FALSE(isHuman(nullptr));
  EXPECT_FALSE(isZombie(nullptr));
}

// A creature of neither kind of the rules: it fills its cell and passes no kind test.
class Stone : public Organism {
 public:
  Stone(City* city, int x, int y) : Organism(city, x, y) {}
  void move() override {}
  void output() override {}
};

TEST(KindTest, AnOrganismOfAnotherKindIsNeitherAndFillsItsCell) {
  City city;
  Stone stone(&city, 1, 0);
  city.setOrganism(&stone, 1, 0);
  EXPECT_FALSE(isHuman(&stone));
  EXPECT_FALSE(isZombie(&stone));
  city.countOrganisms();
  EXPECT_EQ(city.humanCount, 0);
  EXPECT_EQ(city.zombieCount, 0);
  // Neither free for a walk nor prey.
  Zombie* zombie = city.spawn<Zombie>(0, 0);
  zombie->lookAround("");
  EXPECT_EQ(candidates(*zombie), (Cells{{1, 1}, {0, 1}}));
  zombie->candidateXs.clear();
  zombie->candidateYs.clear();
  zombie->lookAround("human");
  EXPECT_TRUE(candidates(*zombie).empty());
  city.setOrganism(nullptr, 1, 0);
}

// A zombie's look around in the largest city the settings allow, at cells of every edge: the
// lists give back every neighbour found, in the zombie's direction order, and a second look
// after forgetting gives back its own cells, not those of the first.
class LargestCityLookTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(LargestCityLookTest, ListsGiveBackTheCellsOfEachLook) {
  constexpr int ORDER[8][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1},
                               {-1, 0},  {1, 0}, {0, -1}, {0, 1}};
  Settings settings;
  settings.size = SettingTable::MAX_SIZE;
  City city(settings);
  const auto [x, y] = GetParam();
  Zombie* zombie = city.spawn<Zombie>(x, y);
  // Every neighbour a human, then only those below the zombie.
  for (const bool onlyBelow : {false, true}) {
    Cells expected;
    for (const auto& offset : ORDER) {
      const int nx = x + offset[0];
      const int ny = y + offset[1];
      if (!city.isInside(nx, ny)) continue;
      const bool wanted = !onlyBelow || offset[1] == 1;
      if (wanted && city.grid[ny][nx] == nullptr) city.spawn<Human>(nx, ny);
      if (!wanted && city.grid[ny][nx] != nullptr) city.setOrganism(nullptr, nx, ny);
      if (wanted) expected.emplace_back(nx, ny);
    }
    zombie->lookAround("human");
    EXPECT_EQ(candidates(*zombie), expected) << (onlyBelow ? "below only" : "all around");
    zombie->candidateXs.clear();
    zombie->candidateYs.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, LargestCityLookTest,
                         ::testing::Values(std::pair{1, 1}, std::pair{500, 500}, std::pair{998, 1},
                                           std::pair{1, 998}, std::pair{998, 998},
                                           std::pair{999, 0}, std::pair{0, 998}));

TEST(NewOrganismTest, StartsWithClearCountersAndIsNotPlaced) {
  City city;
  Zombie zombie(&city, 3, 4);
  EXPECT_EQ(zombie.x, 3);
  EXPECT_EQ(zombie.y, 4);
  EXPECT_EQ(zombie.city, &city);
  EXPECT_EQ(zombie.breedCounter, 0);
  EXPECT_EQ(zombie.starveCounter, 0);
  EXPECT_FALSE(zombie.moved);
  EXPECT_EQ(city.grid[4][3], nullptr);
}

TEST(GlyphTest, EachGlyphIsDrawnAtThePenInTheStyleOfItsKind) {
  City city;
  fake_console::RecordingCanvas canvas;
  city.drawOn(canvas);
  Human human(&city, 0, 0);
  Zombie zombie(&city, 0, 1);
  EXPECT_EQ(human.console, &canvas);
  canvas.moveTo(4, 2);
  human.output();
  zombie.output();
  EXPECT_EQ(canvas.at(4, 2), (screen::Cell{U'H', screen::Style::Human}));
  EXPECT_EQ(canvas.at(5, 2), (screen::Cell{U'Z', screen::Style::Zombie}));
  EXPECT_EQ(canvas.penX(), 6);
}

}  // namespace
