// What a batch costs: a run of the batch against its floor (its days x step(), timed alone on
// the same runs), runs per second for 1, 2, 4, ... workers up to the cores, and the resident
// memory over a long series of runs. Prints the figures of docs/performance.md.
// Usage: batch_bench [RUNS [MEMORY_RUNS]]  (defaults 300 and 1000000)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_report.h"
#include "batch/batch_runner.h"
#include "batch/sweep.h"
#include "world/run.h"
#include "world/city.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t FIRST_SEED = 1000;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The resident set now, in KiB (Linux).
long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

// The floor: the same runs, timing only the days' step() calls.
double floorSeconds(std::uint64_t runs, RandomPlan::Picks picks, long long& days) {
  City city{Settings()};
  double stepping = 0;
  days = 0;
  for (std::uint64_t run = 0; run < runs; ++run) {
    RandomPlan plan;
    plan.picks = picks;
    plan.seed = static_cast<std::uint32_t>(FIRST_SEED + run);
    city.random().replan(plan);
    city.clear();
    city.populate();
    city.countOrganisms();
    const auto start = Clock::now();
    while (!run::isOver(city)) city.step();
    stepping += secondsSince(start);
    days += city.day;
  }
  return stepping;
}

// The batch's own path, with each row formatted as the CSV has it.
double batchSeconds(const Sweep& sweep, std::uint64_t runs, RandomPlan::Picks picks, int jobs,
                    long long& days, const std::function<void(std::uint64_t)>& everyRow = {}) {
  BatchRunner::Plan plan;
  plan.sweep = &sweep;
  plan.runsPerCombination = runs;
  plan.firstSeed = FIRST_SEED;
  plan.picks = picks;
  plan.endRow = runs;
  plan.jobs = jobs;
  const Settings settings = sweep.combination(0);
  std::string row;
  std::uint64_t bytes = 0;
  days = 0;
  const auto start = Clock::now();
  BatchRunner(plan).run({[&](const RunResult& result) {
                           row.clear();
                           BatchReport::appendCsvRow(row, settings, picks, result);
                           bytes += row.size();
                           days += result.days;
                           if (everyRow) everyRow(result.row);
                           return true;
                         },
                         [] { return true; }});
  const double seconds = secondsSince(start);
  if (bytes == 0) std::puts("no rows");
  return seconds;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::uint64_t runs = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 300;
  const std::uint64_t memoryRuns = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000000;
  const Sweep sweep{Settings()};
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  for (RandomPlan::Picks picks : {RandomPlan::Picks::Classic, RandomPlan::Picks::Stream}) {
    const char* name = BatchReport::nameOf(picks);
    long long floorDays = 0;
    long long batchDays = 0;
    // Best of three of each, alternated, on a machine shared with others.
    double floor = 1e30;
    double batch = 1e30;
    for (int round = 0; round < 3; ++round) {
      floor = std::min(floor, floorSeconds(runs, picks, floorDays));
      batch = std::min(batch, batchSeconds(sweep, runs, picks, 1, batchDays));
    }
    std::printf(
        "%s: %llu runs, %lld days (batch %lld); floor (days x step) %.3f s, batch on "
        "one worker %.3f s: %.3f x the floor; %.1f us a day\n",
        name, static_cast<unsigned long long>(runs), floorDays, batchDays, floor, batch,
        batch / floor, 1e6 * floor / static_cast<double>(floorDays));
    double one = 0;
    std::vector<int> jobs;
    for (int j = 1; j < cores; j *= 2) jobs.push_back(j);
    jobs.push_back(cores);
    for (int j : jobs) {
      long long days = 0;
      double best = 1e30;
      for (int round = 0; round < 3; ++round) {
        best = std::min(best,
                        batchSeconds(sweep, runs * static_cast<std::uint64_t>(j), picks, j, days));
      }
      const double rate = static_cast<double>(runs) * j / best;
      if (j == 1) one = rate;
      std::printf("%s: --jobs %2d: %9.0f runs/s, %.2f x one worker (%.2f x J)\n", name, j, rate,
                  rate / one, rate / one / j);
    }
  }

  // Memory over many runs, on a small city whose runs are short.
  Settings small;
  small.size = 12;
  small.humans = 40;
  small.zombies = 4;
  small.dayLimit = 200;
  const Sweep smallSweep(small);
  long long days = 0;
  std::vector<long> resident;
  const double seconds = batchSeconds(smallSweep, memoryRuns, RandomPlan::Picks::Stream, cores,
                                      days, [&](std::uint64_t row) {
                                        if ((row + 1) % (memoryRuns / 10) == 0)
                                          resident.push_back(residentKiB());
                                      });
  std::printf(
      "memory over %llu runs (12 x 12, 40 humans, 4 zombies, 200 days, stream, --jobs %d, "
      "%.1f s):",
      static_cast<unsigned long long>(memoryRuns), cores, seconds);
  for (long kib : resident) std::printf(" %ld", kib);
  std::printf(" KiB resident at each tenth\n");
  return 0;
}
