// The runs of a batch experiment on worker threads: each worker keeps one City (made anew only
// when the settings change, so memory stays flat over any number of runs) with its own
// generator, and drives it exactly as the run control drives a seeded run, without drawing.
// Results reach the caller's thread in the order of their rows, whatever the number of
// workers; a bounded window of finished rows waits there, so a slow reader slows the workers
// rather than filling memory. The sweep outlives the runner.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "batch/sweep.h"
#include "world/city.h"
#include "world/random.h"
#include "world/run.h"

struct DayCount {
  int humans;
  int zombies;
};

// One run of a batch: row `row` of the experiment is run `run` of combination `combination`.
struct RunResult {
  std::uint64_t row = 0;
  std::uint64_t combination = 0;
  std::uint64_t run = 0;
  std::uint32_t seed = 0;
  int days = 0;
  int humans = 0;
  int zombies = 0;
  Outcome outcome = Outcome::DayLimit;
  // The counts of every day from day 0 (the start) to the last, when asked for.
  std::vector<DayCount> trace;
};

class BatchRunner {
 public:
  struct Plan {
    const Sweep* sweep = nullptr;
    std::uint64_t runsPerCombination = 1;
    // Run i of every combination uses the seed firstSeed + i (modulo 2^32).
    std::uint32_t firstSeed = 0;
    RandomPlan::Picks picks = RandomPlan::Picks::Classic;
    // The rows [firstRow, endRow) of the whole experiment, row = combination x runs + run.
    std::uint64_t firstRow = 0;
    std::uint64_t endRow = 0;
    int jobs = 1;  // at least 1
    bool trace = false;
  };

  // What the caller's thread does with the results. take() gets each row in order and returns
  // false to stop; carryOn() is called at least ten times a second while rows are awaited and
  // returns false to stop.
  struct Listener {
    std::function<bool(const RunResult&)> take;
    std::function<bool()> carryOn;
  };

  explicit BatchRunner(const Plan& plan);

  // Runs the plan's rows; true when every row was taken, false when the listener stopped it
  // (the workers are stopped within a day of their runs and joined before it returns).
  bool run(const Listener& listener);

  // Run `run` of its combination on city (made with that combination's settings): seeded with
  // seed, started, then a day stepped until the run is over. Returns false, leaving the result
  // unfinished, if cancelled turns true.
  static bool simulate(City& city, std::uint32_t seed, RandomPlan::Picks picks, bool trace,
                       RunResult& result, const std::atomic<bool>& cancelled);

 private:
  Plan plan_;
};
