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

#include <cstdint>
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
  // One pick among count candidates (count > 0): an index below count.
  int pickIndex(int count);

 private:
  void seed(unsigned value);
  int drawFromSource();
  // The second a classic pick reseeds with.
  std::int64_t pickSecond() const;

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
