/*
 * Supplies the seeds, draws and picks of a city's runs. Each Random copies the installed source
 * when it is made, so a later setSource does not reach it. startRun seeds and sets day 0, and
 * startDay then moves the second that classic picks of a seeded plan use. Seeding and drawing each
 * prefer the source's function, then the own generator under a seeded plan, then the C library.
 */
#include "world/random.h"

#include <cassert>
#include <cstdlib>
#include <ctime>

#include "common/constants.h"

namespace {

std::int64_t calendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Constant-initialised, so it is ready before any other code runs.
Random::Source sourceForNewRandoms{calendarSeconds, nullptr, nullptr};

}  // namespace

Random::Source Random::standardSource() { return Source{calendarSeconds, nullptr, nullptr}; }

Random::Source Random::setSource(Source source) {
  const Source previous = sourceForNewRandoms;
  sourceForNewRandoms = source;
  return previous;
}

Random::Random(Plan plan) : source_(sourceForNewRandoms), plan_(plan) {}

void Random::replan(Plan plan) {
  plan_ = plan;
  runsStarted_ = 0;
}

void Random::startRun() {
  // Sums wrap modulo 2^32, as the generator takes its seed.
  runSeed_ = plan_.seed ? *plan_.seed + runsStarted_
                        : static_cast<std::uint32_t>(source_.secondsNow());
  ++runsStarted_;
  seed(runSeed_);
  startDay(0);
}

// Multiplying in 64 bits before dividing keeps the fractions of a second: with a delay of 400 ms,
// days 1 and 2 stay in second 0 and day 3 (1200 ms) reaches second 1.
void Random::startDay(int day) {
  // The second the clock would read if day d came exactly d x FRAME_DELAY_MS after the start.
  daySecond_ = runSeed_ + static_cast<std::uint32_t>(static_cast<std::uint64_t>(day) *
                                                     FRAME_DELAY_MS / 1000);
}

int Random::draw() {
  lastPickValid_ = false;
  return drawFromSource();
}

int Random::pickIndex(int count) {
  assert(count > 0);
  if (plan_.picks == Picks::Stream) return drawFromSource() % count;
  const std::int64_t second = pickSecond();
  // The draw is kept rather than the index, since count may differ between picks: a draw of 10
  // gives 2 among 4 candidates and 1 among 3. The flag is set last because seed clears it.
  if (!lastPickValid_ || second != lastPickSecond_) {
    seed(static_cast<unsigned>(second));
    lastPickDraw_ = drawFromSource();
    lastPickSecond_ = second;
    lastPickValid_ = true;
  }
  return lastPickDraw_ % count;
}

void Random::seed(unsigned value) {
  lastPickValid_ = false;
  if (source_.seed != nullptr) {
    source_.seed(value);
  } else if (plan_.seed) {
    generator_.seed(value);
  } else {
    std::srand(value);
  }
}

int Random::drawFromSource() {
  if (source_.draw != nullptr) return source_.draw();
  return plan_.seed ? generator_.draw() : std::rand();
}

std::int64_t Random::pickSecond() const {
  return plan_.seed ? static_cast<std::int64_t>(daySecond_) : source_.secondsNow();
}
