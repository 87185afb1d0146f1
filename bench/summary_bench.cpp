// What the summary and the report cost a batch: a run's figures added (and its trace, when a
// report is asked for with --trace), and the text, the CSV and the report of a 10,000-run
// sweep (10 combinations x 1000 runs) made at the end. The runs are made up, spread as the
// default city's are (days up to the limit of 1000, about half cut off there); compare with
// the batch's own time per run in docs/performance.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "batch/experiment_summary.h"
#include "batch/report_html.h"
#include "batch/summary_table.h"
#include "batch/text_plot.h"

namespace {

constexpr int COMBINATIONS = 10;
constexpr int RUNS = 1000;
constexpr int DAYS = 1000;

// A small generator of its own, so that every repetition adds the same runs.
struct Draws {
  std::uint32_t state = 12345;
  int next(int below) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
  }
};

Settings combination(int index) {
  Settings settings;
  settings.zombies = 1 + index;
  return settings;
}

void addRun(ExperimentSummary& summary, const Settings& settings, Draws& draws) {
  const bool cut = draws.next(2) == 0;
  const int days = cut ? DAYS : draws.next(DAYS);
  const Outcome outcome = cut ? Outcome::DayLimit
                          : draws.next(20) == 0 ? Outcome::HumansDiedOut
                                                : Outcome::ZombiesDiedOut;
  summary.addRun(settings, days, outcome == Outcome::HumansDiedOut ? 0 : draws.next(300),
                 outcome == Outcome::ZombiesDiedOut ? 0 : 1 + draws.next(40), outcome);
}

std::vector<DayCount> traceOf(Draws& draws) {
  std::vector<DayCount> days(DAYS + 1);
  int humans = 100, zombies = 5;
  for (DayCount& day : days) {
    humans = std::max(0, humans + draws.next(21) - 10);
    zombies = std::max(0, zombies + draws.next(5) - 2);
    day = {humans, zombies};
  }
  return days;
}

ExperimentSummary sweep(bool traced) {
  ExperimentSummary summary(1, RandomPlan::Picks::Classic, COMBINATIONS, RUNS);
  Draws draws;
  for (int c = 0; c < COMBINATIONS; ++c) {
    for (int run = 0; run < RUNS; ++run) {
      addRun(summary, combination(c), draws);
      if (traced) summary.addTrace(combination(c), traceOf(draws));
    }
  }
  return summary;
}

// One run's figures added, as the batch does for every row.
void BM_AddRun(benchmark::State& state) {
  ExperimentSummary summary(1, RandomPlan::Picks::Classic, COMBINATIONS, RUNS);
  Draws draws;
  int run = 0;
  for (auto _ : state) addRun(summary, combination(run++ % COMBINATIONS), draws);
}
BENCHMARK(BM_AddRun);

// One run's 1001 days added to its combination's bands (only with --report and --trace).
void BM_AddTrace(benchmark::State& state) {
  ExperimentSummary summary(1, RandomPlan::Picks::Classic, COMBINATIONS, RUNS);
  Draws draws;
  std::vector<std::vector<DayCount>> traces;
  for (int i = 0; i < 64; ++i) traces.push_back(traceOf(draws));
  int run = 0;
  for (auto _ : state) {
    summary.addTrace(combination(run % COMBINATIONS), traces[static_cast<std::size_t>(run % 64)]);
    ++run;
  }
}
BENCHMARK(BM_AddTrace);

// The end of the sweep: the text with its plot, the summary's CSV and the report.
void BM_SummaryFiles(benchmark::State& state) {
  const ExperimentSummary summary = sweep(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SummaryTable::text(summary));
    benchmark::DoNotOptimize(TextPlot::of(summary));
    benchmark::DoNotOptimize(SummaryTable::csv(summary));
    benchmark::DoNotOptimize(ReportHtml::of(summary));
  }
}
BENCHMARK(BM_SummaryFiles)->Unit(benchmark::kMillisecond);

// The report of a traced sweep: ten plots of 1001 days.
void BM_ReportWithTraces(benchmark::State& state) {
  const ExperimentSummary summary = sweep(true);
  for (auto _ : state) benchmark::DoNotOptimize(ReportHtml::of(summary));
}
BENCHMARK(BM_ReportWithTraces)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
