// A city of 10 x 10 cells, fewer than the start population needs.
#include <gtest/gtest.h>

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

TEST(SmallCityTest, BoardFollowsTheGridSize) {
  City city(smallCity());
  city.day = 3;
  CapturedCout out;
  city.display();
  int lines = 0;
  for (char c : out.text()) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 1 + 2 * 10 + 1);
}

}  // namespace
