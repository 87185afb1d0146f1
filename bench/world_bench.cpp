// What a simulated day and a drawn board cost, on a populated city in its steady state.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <streambuf>

#include "common/constants.h"
#include "platform/console.h"
#include "world/city.h"
#include "world/random.h"
#include "world/run.h"

namespace {

constexpr int WARM_UP_DAYS = 50;

// A clock that moves on one second every 11 days, as it does at the real pace of 90 ms a day,
// so the figures repeat from run to run. It counts its readings: each pick reads it once (the
// start population once per run).
const City* clockCity = nullptr;
long long runsStarted = 0;
long long clockReads = 0;
std::int64_t pacedClock() {
  ++clockReads;
  return 1000 + runsStarted * 1000 + clockCity->day / 11;
}

void startRun(City& city) {
  ++runsStarted;
  run::start(city);
  for (int day = 0; day < WARM_UP_DAYS; ++day) city.step();
}

// A populated city in its steady state, whose picks read the paced clock while it lives.
struct PacedCity {
  PacedCity() : standard(Random::setSource(pacedSource())) {
    clockCity = &city;
    startRun(city);
  }
  ~PacedCity() { Random::setSource(standard); }
  static Random::Source pacedSource() {
    const Random::Source source = Random::standardSource();
    return {pacedClock, source.seed, source.draw};
  }
  const Random::Source standard;
  City city;
};

// The cost of one pick on the plain path: reseed from the clock, draw once.
void BM_ReseedAndDraw(benchmark::State& state) {
  for (auto _ : state) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    benchmark::DoNotOptimize(std::rand());
  }
}
BENCHMARK(BM_ReseedAndDraw);

void BM_Step(benchmark::State& state) {
  PacedCity paced;
  City& city = paced.city;
  long long days = 0;
  long long picks = 0;
  for (auto _ : state) {
    const long long readsBefore = clockReads;
    city.step();
    picks += clockReads - readsBefore;
    ++days;
    if (run::isOver(city)) {
      state.PauseTiming();
      startRun(city);
      state.ResumeTiming();
    }
  }
  state.counters["picks_per_day"] = static_cast<double>(picks) / static_cast<double>(days);
  const int cells = city.size() * city.size();
  state.counters["cells"] = cells;
  state.counters["per_cell"] = benchmark::Counter(
      static_cast<double>(days) * cells, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Step);

class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_Display(benchmark::State& state) {
  PacedCity paced;
  City& city = paced.city;
  DiscardingBuffer discard;
  std::streambuf* previous = std::cout.rdbuf(&discard);
  for (auto _ : state) city.display();
  std::cout.rdbuf(previous);
}
BENCHMARK(BM_Display);

// A drawn day as the program draws it: display() into the console layer, which composes the
// frame and writes what changed (or, in world_bench_full, everything) to standard
// output, here /dev/null. The day's step is left out of the timing.
void BM_DrawDay(benchmark::State& state) {
  PacedCity paced;
  City& city = paced.city;
  const int savedOutput = ::dup(STDOUT_FILENO);
  const int discard = ::open("/dev/null", O_WRONLY);
  ::dup2(discard, STDOUT_FILENO);
  {
    console::Terminal terminal;
#ifdef WORLD_BENCH_FULL_REPAINT
    console::setFullRepaint(true);
#endif
    for (auto _ : state) {
      state.PauseTiming();
      city.step();
      if (run::isOver(city)) startRun(city);
      state.ResumeTiming();
      console::beginFrame();
      console::canvas().moveTo(0, 1);
      city.display();
      console::presentFrame();
    }
  }
  ::dup2(savedOutput, STDOUT_FILENO);
  ::close(savedOutput);
  ::close(discard);
}
BENCHMARK(BM_DrawDay);

}  // namespace

BENCHMARK_MAIN();
