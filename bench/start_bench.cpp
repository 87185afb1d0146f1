// The start of a run (clear, populate, count) at 20 x 20, 100 x 100 and 200 x 200 cells, with
// the start population scaled to the area (100 humans and 5 zombies per 400 cells).
#include <benchmark/benchmark.h>

#include "world/city.h"
#include "world/settings.h"

namespace {

void BM_StartRun(benchmark::State& state) {
  Settings settings;
  settings.size = static_cast<int>(state.range(0));
  const int cells = settings.size * settings.size;
  settings.humans = 100 * cells / 400;
  settings.zombies = 5 * cells / 400;
  City city(settings);
  for (auto _ : state) {
    state.PauseTiming();
    city.clear();
    state.ResumeTiming();
    city.populate();
    city.countOrganisms();
  }
  state.counters["cells"] = cells;
}
BENCHMARK(BM_StartRun)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
