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

Random::Source Random::standardSource() {
  return Source{calendarSeconds, seedRuntimeGenerator, drawRuntimeGenerator};
}

Random::Source Random::setSource(Source source) {
  Source previous = source_;
  source_ = source;
  return previous;
}

void Random::seedFromClock() { source_.seed(static_cast<unsigned>(source_.secondsNow())); }

int Random::draw() { return source_.draw(); }

int Random::pickIndex(int count) {
  seedFromClock();
  return draw() % count;
}
