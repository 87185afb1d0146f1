/*
 * Two builds of the same seed-and-draw pair: glibc's re-entrant calls, or a linear congruential
 * step computed here.
 */
#include "world/generator.h"

#ifdef __GLIBC__

Generator::Generator() { initstate_r(1, state_, sizeof state_, &data_); }

void Generator::seed(unsigned value) { srandom_r(value, &data_); }

int Generator::draw() {
  std::int32_t value = 0;
  random_r(&data_, &value);
  return value;
}

#else

Generator::Generator() = default;

void Generator::seed(unsigned value) { state_ = value; }

int Generator::draw() {
  state_ = state_ * 214013u + 2531011u;
  // From seed 1 the state becomes 2745024, whose upper bits give 41.
  return static_cast<int>((state_ >> 16) & 0x7fffu);
}

#endif
