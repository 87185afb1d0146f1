// The line under the board while a run goes: the day's counts of humans and zombies, the
// pace, "paused", the run's seed when it can be replayed, and the keys; before the first day,
// when that day comes; where a part of the city is shown, which rows and columns; on "?", every
// key and what it does. It is composed to fit the window's width and never wraps: the key hints
// shrink first (to a short form, kept at 55 columns), then the seed goes, then the pace, then
// the part's rows and columns take a shorter form, then the counts go. Plain text; the run
// control writes it.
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
    // Set before the first day: how long until it comes (a paused run waits for a key).
    std::optional<std::uint64_t> firstDayInMs;
    bool keysShown = false;  // the keys in full, in the line's place
    // The part of the city shown, from 0 (and the city's cells a side); none for all of it.
    struct Part {
      int left = 0;
      int top = 0;
      int columns = 0;
      int rows = 0;
      int size = 0;
    };
    std::optional<Part> part;
  };

  // The line for state in at most columns characters (0: no limit).
  static std::string compose(const State& state, int columns);
  // A span of time as a user reads it: "90 ms", "2.5 s", "5 s", "12 min", "596 h".
  static std::string duration(std::uint64_t milliseconds);
};
