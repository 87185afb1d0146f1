#include "world/generator.h"

Generator::Generator() { seed(1); }

void Generator::seed(unsigned value) {
  // As glibc's srandom: the state filled by the minimal standard generator (16807 x modulo
  // 2^31 - 1, computed without overflow as Schrage does) from the seed taken as a signed
  // 32-bit word, then 310 draws thrown away.
  if (value == 0) value = 1;
  auto word = static_cast<std::int32_t>(value);
  state_[0] = value;
  for (int i = 1; i < DEGREE; ++i) {
    const std::int64_t high = word / 127773;
    const std::int64_t low = word % 127773;
    std::int64_t next = 16807 * low - 2836 * high;
    if (next < 0) next += 2147483647;
    word = static_cast<std::int32_t>(next);
    state_[i] = static_cast<std::uint32_t>(word);
  }
  front_ = SEPARATION;
  rear_ = 0;
  for (int i = 0; i < 10 * DEGREE; ++i) draw();
}
