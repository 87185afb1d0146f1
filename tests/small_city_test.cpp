// A city built with fewer cells than the start population needs.
#include <gtest/gtest.h>

#include "command_line/command_line.h"
#include "test_support.h"
#include "world/city.h"

namespace {

TEST(SmallCityTest, PopulationThatDoesNotFitIsRefused) {
  static_assert(START_HUMANS + START_ZOMBIES > GRID_SIZE * GRID_SIZE, "build with a small grid");
  City city;
  CapturedCout out;
  city.populate();
  EXPECT_EQ(out.text(),
            "ERROR: There is not enough room in the city for everyone. Population failed.\n");
  city.countOrganisms();
  EXPECT_EQ(city.humanCount, 0);
  EXPECT_EQ(city.zombieCount, 0);
}

TEST(SmallCityTest, NoOptionsRunsTheBuildsOwnPopulationAsItIs) {
  // The command line takes the build's constants as they are: the run shows the rule's
  // refusal, not a usage error before the start question.
  const char* const argv[] = {"zombie-city"};
  const CommandLine line = CommandLine::parse(1, argv);
  ASSERT_EQ(line.action(), CommandLine::Action::Run) << line.text();
  EXPECT_EQ(line.settings().size, GRID_SIZE);
  EXPECT_EQ(line.settings().humans, START_HUMANS);
  EXPECT_EQ(line.settings().zombies, START_ZOMBIES);
}

TEST(SmallCityTest, BoardFollowsTheGridSize) {
  City city;
  city.day = 3;
  fake_console::RecordingCanvas canvas;
  city.drawOn(canvas);
  city.display();
  EXPECT_EQ(canvas.rowCount(), 1 + 2 * GRID_SIZE + 1);
}

}  // namespace
