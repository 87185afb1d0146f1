// The runs of a batch experiment on worker threads: each worker keeps one City (made anew only
// when the settings change, so memory stays flat over any number of runs) with its own
// generator, and drives it exactly as the run control drives a seeded run, without drawing.
// Results reach the caller's thread in the order of their rows, whatever the number of
// workers; a bounded window of finished rows waits there, so a slow reader slows the workers
// rather than filling memory, and a trace keeps only its last few thousand days in memory
// (the rest in a TraceSpill). A worker that cannot be started, or a city that finds no memory,
// is reported, not thrown. The sweep outlives the runner.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/sweep.h"
#include "batch/trace_spill.h"
#include "world/city.h"
#include "world/random.h"
#include "world/run.h"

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
  // The counts of every day from day 0 (the start) to the last, when asked for: the first
  // days in the spill (for a long run), the others here, from day traceFirstDay on. The
  // spill is the listener's to read only within take(): a worker writes it over later.
  std::shared_ptr<TraceSpill> spill;
  std::uint64_t traceFirstDay = 0;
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
  // or failure() says why it could not go on (the workers are stopped within a part of a day
  // of their runs and joined before it returns).
  bool run(const Listener& listener);
  // Why the runs could not go on: no worker could be started, a worker failed (no memory for
  // its city, a trace that could not be kept), or the listener threw (what it said). Empty
  // when nothing failed.
  const std::string& failure() const { return failure_; }
  // The workers started and those kept (half of them, when the system refused more), and
  // why not all that were asked for were started (empty when they were).
  int workersStarted() const { return workersStarted_; }
  int workersKept() const { return workersKept_; }
  const std::string& workersRefused() const { return workersRefused_; }

  // Days of a trace kept in memory before they go to its spill.
  static constexpr std::size_t TRACE_PIECE_DAYS = 4096;

  // Run `run` of its combination on city (made with that combination's settings): seeded with
  // seed, started, then a day stepped until the run is over. Returns false, leaving the result
  // unfinished, if cancelled turns true (which the city looks at within its days too).
  static bool simulate(City& city, std::uint32_t seed, RandomPlan::Picks picks, bool trace,
                       RunResult& result, const std::atomic<bool>& cancelled);

 private:
  Plan plan_;
  std::string failure_;
  int workersStarted_ = 0;
  int workersKept_ = 0;
  std::string workersRefused_;
};
