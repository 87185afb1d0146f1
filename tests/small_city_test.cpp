// A city built with fewer cells than the start population needs.
#include <gtest/gtest.h>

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

TEST(SmallCityTest, BoardFollowsTheGridSize) {
  City city;
  city.day = 3;
  fake_console::RecordingCanvas canvas;
  city.drawOn(canvas);
  city.display();
  EXPECT_EQ(canvas.rowCount(), 1 + 2 * GRID_SIZE + 1);
}

}  // namespace
