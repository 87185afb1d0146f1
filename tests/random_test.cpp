// The random pick skips a reseed when the clock still reads the second of the previous pick.
// These tests hold it to the plain path (reseed, one draw, modulo) over many clock readings and
// candidate counts, with the start population's seed-and-draws coming in between: first on a
// model generator whose whole state can be compared, then on a Random's own generator against
// the runtime library's srand and rand. Then the generator itself, and the replayable picks.
#include "world/random.h"

#include "common/constants.h"
#include "world/generator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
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
  Random random;
  Random::setSource(previous);
  ModelGenerator plain;
  int picks = 0;
  script([&](int kind, int count) {
    if (kind != 0) {
      if (kind == 1) {
        random.startRun();
        plain.seed(static_cast<unsigned>(clockReading));
      }
      for (int k = 0; k < count; ++k) ASSERT_EQ(random.draw(), plain.draw());
      return;
    }
    ++picks;
    plain.seed(static_cast<unsigned>(clockReading));
    ASSERT_EQ(random.pickIndex(count), plain.draw() % count) << "pick " << picks;
    ASSERT_EQ(modelInUse.state, plain.state) << "pick " << picks;
  });
  // The saving is real: far fewer reseeds than picks.
  EXPECT_LT(modelInUse.seeds, picks / 2);
}

// A generator's state cannot be read, so this compares all it shows: every index and every
// draw of the script, through a Random with its own generator and on the plain path with the
// runtime library's srand and rand. A pick that gives the right index but leaves the generator
// in another state shows in the draws that follow it.
TEST(RandomPickTest, MatchesTheRuntimeGeneratorReseededForEveryPick) {
  std::vector<int> throughRandom;
  Random::Source previous = Random::setSource({readClock, nullptr, nullptr});
  Random random;
  Random::setSource(previous);
  script([&](int kind, int count) {
    if (kind == 0) {
      throughRandom.push_back(random.pickIndex(count));
      return;
    }
    if (kind == 1) random.startRun();
    for (int k = 0; k < count; ++k) throughRandom.push_back(random.draw());
  });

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

// The generator is glibc's rand written out, on every platform: its first draws and its
// thousandth for seeds at the edges of the signed word it takes the seed as (the values are
// glibc's own srand and rand), and where glibc is there, draw for draw against its rand. Each
// generator keeps its own state: two generators drawn in turn each give the sequence they give
// alone.
TEST(GeneratorTest, DrawsWhatGlibcsRandDrawsOnEveryPlatform) {
  struct Case {
    unsigned seed;
    int first[3];
    int thousandth;
  };
  const Case cases[] = {
      {0u, {1804289383, 846930886, 1681692777}, 1143565421},  // the seed 0 is taken as 1
      {1u, {1804289383, 846930886, 1681692777}, 1143565421},
      {2u, {1505335290, 1738766719, 190686788}, 2057566690},
      {77u, {164215730, 618066554, 1684787909}, 1305967482},
      {2147483648u, {1336741213, 1210407648, 1447044896}, 193932953},
      {4294967295u, {254925627, 1205188300, 366127624}, 1892540048},
  };
  for (const Case& c : cases) {
    Generator generator;
    Generator other;
    generator.seed(c.seed);
    other.seed(c.seed + 1);
    int draws[1000];
    for (int& draw : draws) {
      draw = generator.draw();
      other.draw();
    }
    EXPECT_EQ(std::vector<int>(draws, draws + 3), std::vector<int>(c.first, c.first + 3))
        << "seed " << c.seed;
    EXPECT_EQ(draws[999], c.thousandth) << "seed " << c.seed;
  }
#ifdef __GLIBC__
  for (unsigned seed : {0u, 1u, 2u, 77u, 1000u, 1798000000u, 2147483647u, 2147483648u,
                        4294967295u}) {
    Generator generator;
    generator.seed(seed);
    std::srand(seed);
    for (int k = 0; k < 5000; ++k) {
      ASSERT_EQ(generator.draw(), std::rand()) << "seed " << seed << ", draw " << k;
    }
  }
#endif
  Generator unseeded;
  Generator seededWithOne;
  seededWithOne.seed(1);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(unseeded.draw(), seededWithOne.draw()) << k;
}

// A source that records every seed and fails the test when the clock is read.
std::vector<unsigned> seeds;
bool clockRead = false;
Random::Source recordingSource() {
  static Generator generator;
  return {[]() -> std::int64_t {
            clockRead = true;
            return 5;
          },
          [](unsigned value) {
            seeds.push_back(value);
            generator.seed(value);
          },
          [] { return generator.draw(); }};
}

std::unique_ptr<Random> recordingRandom(Random::Plan plan) {
  seeds.clear();
  clockRead = false;
  const Random::Source previous = Random::setSource(recordingSource());
  auto random = std::make_unique<Random>(plan);
  Random::setSource(previous);
  return random;
}

TEST(ReplayTest, ClassicPicksReadTheSecondOfTheirDayFromTheRunsSeed) {
  if (FRAME_DELAY_MS != 90) GTEST_SKIP() << "the table is for days 90 ms apart";
  struct Case {
    std::uint32_t seed;
    int run;  // k
    int day;
    unsigned second;  // S + k + floor(day x 90 / 1000), modulo 2^32
  };
  const Case cases[] = {{1000, 0, 1, 1000},       {1000, 0, 11, 1000},
                        {1000, 0, 12, 1001},      {1000, 2, 1000, 1092},
                        {4294967295u, 0, 12, 0},  {4294967295u, 1, 1, 0},
                        {4294967290u, 3, 1000, 87}};
  for (const Case& c : cases) {
    const auto random = recordingRandom({Random::Picks::Classic, c.seed});
    for (int run = 0; run <= c.run; ++run) random->startRun();
    random->startDay(c.day);
    random->pickIndex(3);
    random->pickIndex(5);  // the same second: no reseed
    ASSERT_EQ(seeds.size(), static_cast<std::size_t>(c.run) + 2) << c.seed << " day " << c.day;
    EXPECT_EQ(seeds[static_cast<std::size_t>(c.run)], c.seed + static_cast<unsigned>(c.run));
    EXPECT_EQ(seeds.back(), c.second) << c.seed << " run " << c.run << " day " << c.day;
    EXPECT_FALSE(clockRead);
  }
}

TEST(ReplayTest, StreamPicksSeedOnceARunAndTakeTheNextDraw) {
  for (const std::optional<std::uint32_t> seed : {std::optional<std::uint32_t>(42),
                                                  std::optional<std::uint32_t>()}) {
    const auto random = recordingRandom({Random::Picks::Stream, seed});
    for (int run = 0; run < 2; ++run) {
      random->startRun();
      const unsigned runSeed = seed ? *seed + static_cast<unsigned>(run) : 5u;  // or the clock's
      EXPECT_EQ(random->runSeed(), runSeed);
      Generator expected;
      expected.seed(runSeed);
      for (int day = 1; day <= 30; ++day) {
        random->startDay(day);
        for (int count = 1; count <= 8; ++count) {
          ASSERT_EQ(random->pickIndex(count), expected.draw() % count) << "day " << day;
        }
      }
    }
    EXPECT_EQ(seeds.size(), 2u);  // once a run, never for a pick
    EXPECT_EQ(clockRead, !seed.has_value());
  }
}

}  // namespace
