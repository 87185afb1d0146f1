// The run-time library's pseudo-random sequence with a state of its own: seed(s) then draw()
// gives what srand(s) then rand() gives, but every Generator keeps its own state, so cities
// on different threads (or two cities on one) never disturb each other. A new Generator
// draws what rand() draws before any srand (the seed 1). Not copyable: the state refers to
// itself.
#pragma once

#include <cstdint>
#ifdef __GLIBC__
#include <cstdlib>  // random_r, glibc's re-entrant form of the generator behind rand
#endif

class Generator {
 public:
  Generator();
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;

  void seed(unsigned value);
  // A value from 0 to RAND_MAX.
  int draw();

 private:
#ifdef __GLIBC__
  // glibc's rand is random() on a 128-byte state of the additive feedback kind (TYPE_3).
  char state_[128] = {};
  random_data data_ = {};
#else
  // The Microsoft C runtime's rand: a linear congruential step, the upper bits drawn.
  std::uint32_t state_ = 1;
#endif
};
