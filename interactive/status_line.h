// The line under the board while a run goes: the day's counts of humans and zombies, the
// pace, "paused", the run's seed when it can be replayed, and the keys. It is composed to fit
// the window's width and never wraps: the key hints go first, then the seed, then the pace.
// Plain text; the run control writes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class StatusLine {
 public:
  struct State {
    int humans = 0;
    int zombies = 0;
    int pauseMs = 0;
    bool paused = false;
    std::optional<std::uint64_t> seed;  // set when the run can be replayed
  };

  // The line for state in at most columns characters (0: no limit).
  static std::string compose(const State& state, int columns);
};
