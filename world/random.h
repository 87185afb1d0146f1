// The random draws of one City: the start population seeds once per run and draws many
// values; each pick among a creature's candidates maps one draw to an index. How a pick draws
// is the Picks rule: classic picks reseed with a second before every pick and draw once, so all
// picks within one second draw the same value (the clock's second, or, in a replayable run,
// the second the run's seed and the day name); stream picks take the next draw of the run's
// one seeding. A replayable run draws from the program's own Generator, the same on every
// platform, and each Random has its own, so seeded cities may run on many threads; a run
// without a seed draws from the C library's srand and rand, as the classic program does (one
// city at a time).
// Tests may replace the clock and the generator for the Randoms made after (see setSource).
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "world/generator.h"

// How the runs of a City draw. Without a seed the clock's second seeds each run; with seed S,
// run k (k = 0, 1, ...) seeds with S + k and reads no clock at all.
struct RandomPlan {
  enum class Picks { Classic, Stream };
  Picks picks = Picks::Classic;
  std::optional<std::uint32_t> seed;
};

class Random {
 public:
  using Plan = RandomPlan;
  using Picks = RandomPlan::Picks;

  // Where the seconds and the draws come from. A null seed or draw means the Random's own
  // generator for a plan with a seed, the C library's srand and rand for one without.
  struct Source {
    std::int64_t (*secondsNow)();  // the calendar clock, in whole seconds
    void (*seed)(unsigned value);
    int (*draw)();  // a non-negative value
  };
  // The calendar clock and the Random's own generator.
  static Source standardSource();
  // Installs the source that Randoms made from now on take, and returns the one it replaces.
  // For tests, on one thread, while no other thread makes a Random.
  static Source setSource(Source source);

  explicit Random(Plan plan = Plan());
  Random(const Random&) = delete;
  Random& operator=(const Random&) = delete;

  // Takes another plan; the next run is its run 0.
  void replan(Plan plan);
  const Plan& plan() const { return plan_; }

  // A run starts: seeds once, with the clock's second or the run's seed.
  void startRun();
  // The seed of the run started last (the clock's second where there is no seed).
  std::uint32_t runSeed() const { return runSeed_; }
  // The picks that follow are made on this day of the run (day 1 is the first simulated).
  void startDay(int day);

  int draw();
  // One pick among count candidates (count > 0): an index below count. Made for every move
  // of every creature, so it is written here, where the rules' calls can take it in.
  int pickIndex(int count) {
    assert(count > 0);
    if (plan_.picks == Picks::Stream) return remainderOf(drawFromSource(), count);
    const std::int64_t second = pickSecond();
    if (!lastPickValid_ || second != lastPickSecond_) reseedForPick(second);
    return remainderOf(lastPickDraw_, count);
  }

  // draw mod count (count > 0), as the % of a non-negative draw gives it; for the few
  // candidates of a creature's pick by a multiplication instead of a division, which is slow
  // and made for every pick.
  static int remainderOf(int draw, int count) {
    if (count > FEW_CANDIDATES || draw < 0) return draw % count;
    if (count == 1) return 0;
    // floor(draw / count) = floor(draw x ceil(2^34 / count) / 2^34) for every draw below 2^31,
    // and for a count from 2 the product fits in 64 bits.
    const auto quotient = static_cast<int>(
        (static_cast<std::uint64_t>(draw) * RECIPROCALS[count]) >> RECIPROCAL_BITS);
    return draw - quotient * count;
  }

 private:
  static constexpr int FEW_CANDIDATES = 8;
  static constexpr unsigned RECIPROCAL_BITS = 34;
  // ceil(2^34 / count) for each count from 2 up to FEW_CANDIDATES.
  static constexpr std::uint64_t RECIPROCALS[FEW_CANDIDATES + 1] = {
      0, 0, 8589934592, 5726623062, 4294967296, 3435973837, 2863311531, 2454267027,
      2147483648};

  void seed(unsigned value);
  // A seeded run draws from the program's own generator, the same on every platform; a run on
  // the clock from the C library's rand, as the classic program does.
  int drawFromSource() {
    if (source_.draw != nullptr) return source_.draw();
    return plan_.seed ? generator_.draw() : std::rand();
  }
  // The second a classic pick reseeds with.
  std::int64_t pickSecond() const {
    return plan_.seed ? static_cast<std::int64_t>(daySecond_) : source_.secondsNow();
  }
  // A classic pick in another second than the last: the reseed and its one draw.
  void reseedForPick(std::int64_t second);

  Source source_;
  Generator generator_;
  Plan plan_;
  std::uint32_t runsStarted_ = 0;
  std::uint32_t runSeed_ = 0;
  // The second of today's picks in a replayable classic run.
  std::uint32_t daySecond_ = 0;
  // Reseeding with the same second gives the same first draw, so a classic pick in the second
  // of the previous pick reuses its draw, as long as nothing has drawn or seeded since; the
  // generator is then in the very state the reseed and draw would have left it in.
  bool lastPickValid_ = false;
  std::int64_t lastPickSecond_ = 0;
  int lastPickDraw_ = 0;
};
