// A city of 10 x 10 cells, fewer than the start population needs.
#include <gtest/gtest.h>

#include "command_line/command_line.h"
#include "test_support.h"
#include "world/city.h"

namespace {

// The classic start population, 105 creatures, in a city too small for it.
Settings smallCity() {
  Settings settings;
  settings.size = 10;
  settings.humans = 100;
  settings.zombies = 5;
  return settings;
}

TEST(SmallCityTest, PopulationThatDoesNotFitIsRefused) {
  City city(smallCity());
  CapturedCout out;
  city.populate();
  EXPECT_EQ(out.text(),
            "ERROR: There is not enough room in the city for everyone. Population failed.\n");
  city.countOrganisms();
  EXPECT_EQ(city.humanCount, 0);
  EXPECT_EQ(city.zombieCount, 0);
}

TEST(SmallCityTest, NoOptionsRunsTheBuildsOwnPopulationAsItIs) {
  // The command line takes defaults that do not fit (a build's constants) as they are: the
  // run shows the rule's refusal, not a usage error before the start question.
  const char* const argv[] = {"zombie-city"};
  const CommandLine line = CommandLine::parse(1, argv, smallCity());
  ASSERT_EQ(line.action(), CommandLine::Action::Run) << line.text();
  EXPECT_EQ(line.settings().size, 10);
  EXPECT_EQ(line.settings().humans, 100);
  EXPECT_EQ(line.settings().zombies, 5);
}

TEST(SmallCityTest, BoardFollowsTheGridSize) {
  City city(smallCity());
  city.day = 3;
  fake_console::RecordingCanvas canvas;
  city.drawOn(canvas);
  city.display();
  EXPECT_EQ(canvas.rowCount(), 1 + 2 * 10 + 1);
}

}  // namespace
