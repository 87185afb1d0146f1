// What the chart beside the board costs a drawn day: a 1000-day run's counts recorded and
// drawn a day at a time into a 58 x 41 rectangle of a 100 x 50 window model, each day a frame
// of its own, against the same frames with nothing drawn in them. The counts rise and fall as
// a run's do (humans 100 to 380, zombies 5 to 40), so the scale moves now and then.
#include <benchmark/benchmark.h>

#include "interactive/population_chart.h"
#include "platform/window_model.h"

namespace {

constexpr int DAYS = 1000;

int humansOn(int day) { return 100 + (day % 600 < 300 ? day % 600 : 600 - day % 600) * 280 / 300; }
int zombiesOn(int day) { return 5 + (day % 100 < 50 ? day % 100 : 100 - day % 100) * 35 / 50; }

// One run of DAYS frames; with the chart or without.
void run(benchmark::State& state, bool withChart) {
  for (auto _ : state) {
    console::WindowModel model;
    model.resize(100, 50);
    model.clear();
    PopulationChart chart;
    for (int day = 1; day <= DAYS; ++day) {
      model.beginFrame();
      if (withChart) {
        chart.record(humansOn(day), zombiesOn(day));
        chart.draw(model, 42, 2, 58, 41);
      }
      model.endFrame();
      model.presented();
    }
    benchmark::DoNotOptimize(model.row(2).size());
  }
  state.SetItemsProcessed(state.iterations() * DAYS);
}

void BM_DayWithTheChart(benchmark::State& state) { run(state, true); }
void BM_DayWithoutIt(benchmark::State& state) { run(state, false); }

}  // namespace

BENCHMARK(BM_DayWithTheChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayWithoutIt)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
