// The console layer's clock, on every platform: it never runs backwards, and a wait for a tick
// does not return before that tick.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/console.h"

namespace {

TEST(ConsoleClockTest, SleepsUntilTheTickAndNeverRunsBackwards) {
  std::uint64_t previous = console::tickCount();
  for (int i = 0; i < 5; ++i) {
    const std::uint64_t deadline = console::tickCount() + 20;
    console::sleepUntil(deadline);
    const std::uint64_t now = console::tickCount();
    EXPECT_GE(now, deadline);
    EXPECT_GE(now, previous);
    previous = now;
  }
  // A deadline already past returns at once.
  const std::uint64_t before = console::tickCount();
  console::sleepUntil(before - 1000);
  EXPECT_LT(console::tickCount() - before, 1000u);
}

}  // namespace
