#include "world/random.h"

#include <cstdlib>
#include <ctime>

namespace {

std::int64_t calendarSeconds() {
#ifdef ZOMBIE_CITY_FIXED_CLOCK_SECONDS
  return ZOMBIE_CITY_FIXED_CLOCK_SECONDS;
#else
  return static_cast<std::int64_t>(std::time(nullptr));
#endif
}

void seedRuntimeGenerator(unsigned value) { std::srand(value); }

int drawRuntimeGenerator() { return std::rand(); }

}  // namespace

// Constant-initialised, so it is ready before any other code runs.
Random::Source Random::source_{calendarSeconds, seedRuntimeGenerator, drawRuntimeGenerator};
bool Random::lastPickValid_ = false;
std::int64_t Random::lastPickSecond_ = 0;
int Random::lastPickDraw_ = 0;

Random::Source Random::standardSource() {
  return Source{calendarSeconds, seedRuntimeGenerator, drawRuntimeGenerator};
}

Random::Source Random::setSource(Source source) {
  Source previous = source_;
  source_ = source;
  lastPickValid_ = false;
  return previous;
}

void Random::seedFromClock() {
  lastPickValid_ = false;
  source_.seed(static_cast<unsigned>(source_.secondsNow()));
}

int Random::draw() {
  lastPickValid_ = false;
  return source_.draw();
}

int Random::pickIndex(int count) {
  const std::int64_t second = source_.secondsNow();
  if (!lastPickValid_ || second != lastPickSecond_) {
    source_.seed(static_cast<unsigned>(second));
    lastPickDraw_ = source_.draw();
    lastPickSecond_ = second;
    lastPickValid_ = true;
  }
  return lastPickDraw_ % count;
}
