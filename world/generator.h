// The program's own pseudo-random sequence, the same on every platform and C library: the
// additive feedback generator that glibc's rand() is (random() on a 128-byte state, TYPE_3),
// written out so that a seeded run draws the same values on Linux, Windows and macOS alike.
// seed(s) then draw() gives what glibc's srand(s) then rand() gives; every Generator keeps its
// own state, so cities on different threads never disturb each other. A new Generator draws
// what rand() draws before any srand (the seed 1).
#pragma once

#include <cstdint>

class Generator {
 public:
  Generator();

  void seed(unsigned value);
  // A value from 0 to 2^31 - 1.
  int draw() {
    // r[i] = r[i - 31] + r[i - 3] modulo 2^32, its upper 31 bits drawn.
    const std::uint32_t value = state_[front_] += state_[rear_];
    front_ = front_ + 1 == DEGREE ? 0 : front_ + 1;
    rear_ = rear_ + 1 == DEGREE ? 0 : rear_ + 1;
    return static_cast<int>(value >> 1);
  }

 private:
  static constexpr int DEGREE = 31;     // the words of state
  static constexpr int SEPARATION = 3;  // between the two taps

  std::uint32_t state_[DEGREE] = {};
  int front_ = SEPARATION;
  int rear_ = 0;
};
