// The random pick skips a reseed when the clock still reads the second of the previous pick.
// These tests hold it to the plain path (reseed, one draw, modulo) over many clock readings and
// candidate counts, with the start population's seed-and-draws coming in between: first on a
// model generator whose whole state can be compared, then on the runtime generator itself.
#include "world/random.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// A small generator whose whole state can be compared.
struct ModelGenerator {
  std::uint64_t state = 0;
  int seeds = 0;
  void seed(unsigned value) {
    state = value * 6364136223846793005ull + 1442695040888963407ull;
    ++seeds;
  }
  int draw() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state >> 33) & 0x7fffffff);
  }
};

ModelGenerator modelInUse;
std::int64_t clockReading = 0;

std::int64_t readClock() { return clockReading; }

// Walks through many picks and population seedings, asking step(kind, count) for each; kind 0 is
// a pick among count candidates, kind 1 a population seeding followed by count draws (none when
// the population does not fit), kind 2 count draws without a seeding. Every call of it reads the
// same clock from the start.
template <class Step>
void script(Step step) {
  std::mt19937 steps(2024);
  clockReading = 0;
  for (int i = 0; i < 20000; ++i) {
    if (steps() % 3 == 0) clockReading = static_cast<std::int64_t>(steps() % 40);  // also goes back
    if (steps() % 60 == 0) {
      step(1, static_cast<int>(steps() % 6));
    } else if (steps() % 90 == 0) {
      step(2, 1 + static_cast<int>(steps() % 3));
    } else {
      step(0, 1 + static_cast<int>(steps() % 8));
    }
  }
}

TEST(RandomPickTest, SameIndicesAndSameGeneratorStateAsReseedingEveryTime) {
  Random::Source previous = Random::setSource(
      {readClock, [](unsigned v) { modelInUse.seed(v); }, [] { return modelInUse.draw(); }});
  ModelGenerator plain;
  int picks = 0;
  script([&](int kind, int count) {
    if (kind != 0) {
      if (kind == 1) {
        Random::seedFromClock();
        plain.seed(static_cast<unsigned>(clockReading));
      }
      for (int k = 0; k < count; ++k) ASSERT_EQ(Random::draw(), plain.draw());
      return;
    }
    ++picks;
    plain.seed(static_cast<unsigned>(clockReading));
    ASSERT_EQ(Random::pickIndex(count), plain.draw() % count) << "pick " << picks;
    ASSERT_EQ(modelInUse.state, plain.state) << "pick " << picks;
  });
  Random::setSource(previous);
  // The saving is real: far fewer reseeds than picks.
  EXPECT_LT(modelInUse.seeds, picks / 2);
}

// The runtime generator's state cannot be read, so this compares all it shows: every index and
// every draw of the script, through Random and on the plain path. A pick that gives the right
// index but leaves the generator in another state shows in the draws that follow it.
TEST(RandomPickTest, MatchesTheRuntimeGeneratorReseededForEveryPick) {
  std::vector<int> throughRandom;
  Random::Source previous = Random::setSource({readClock, std::srand, std::rand});
  script([&](int kind, int count) {
    if (kind == 0) {
      throughRandom.push_back(Random::pickIndex(count));
      return;
    }
    if (kind == 1) Random::seedFromClock();
    for (int k = 0; k < count; ++k) throughRandom.push_back(Random::draw());
  });
  Random::setSource(previous);

  std::vector<int> plain;
  script([&](int kind, int count) {
    if (kind != 2) std::srand(static_cast<unsigned>(clockReading));
    if (kind == 0) {
      plain.push_back(std::rand() % count);
      return;
    }
    for (int k = 0; k < count; ++k) plain.push_back(std::rand());
  });

  ASSERT_EQ(throughRandom.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    ASSERT_EQ(throughRandom[i], plain[i]) << "result " << i;
  }
}

}  // namespace
