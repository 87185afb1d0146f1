#include "interactive/status_line.h"

#include <cassert>
#include <initializer_list>

namespace {

const char SEPARATOR[] = "  ";
const char FULL_KEYS[] = "keys: Space pause, . one day, + faster, - slower, q quit, ? all";
const char SHORT_KEYS[] = "Space . + - 0 q ?";
const char FEWEST_KEYS[] = "? keys";
// What "?" shows, from the widest form to the narrowest.
const char* const ALL_KEYS[] = {
    "Space pause/resume  . one day  + faster  - slower  0 starting pace  q end the run",
    "Space pause  . one day  + faster  - slower  0 first pace  q end",
    "Space pause . day + faster - slower 0 reset q end",
    "Space pause . day +/- pace 0 reset q end",
};

using Form = std::initializer_list<const std::string*>;

const char ARROWS[] = "  arrows move";

// The parts that are not empty, two blanks apart.
std::string join(const Form& parts) {
  std::string line;
  for (const std::string* part : parts) {
    if (part->empty()) continue;
    if (!line.empty()) line += SEPARATOR;
    line += *part;
  }
  return line;
}

// Cells first .. first + count - 1, counted from 1 as a user reads rows and columns.
std::string span(int first, int count) {
  return std::to_string(first + 1) + "-" + std::to_string(first + count);
}

}  // namespace

std::string StatusLine::duration(std::uint64_t milliseconds) {
  if (milliseconds < 1000) return std::to_string(milliseconds) + " ms";
  const std::uint64_t tenths = (milliseconds + 50) / 100;
  if (tenths < 100) {
    // One decimal, dropped when it is 0.
    return std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : std::string()) + " s";
  }
  const std::uint64_t seconds = (milliseconds + 500) / 1000;
  if (seconds < 120) return std::to_string(seconds) + " s";
  if (seconds < std::uint64_t{120} * 60) return std::to_string((seconds + 30) / 60) + " min";
  return std::to_string((seconds + 1800) / 3600) + " h";
}

std::string StatusLine::compose(const State& state, int columns) {
  assert(columns >= 0);
  auto fits = [columns](const std::string& line) {
    return columns == 0 || static_cast<int>(line.size()) <= columns;
  };
  std::string line;
  if (state.keysShown) {
    // Where a part of the city is shown, the arrows are keys of the run too, as long as there
    // is room for them.
    for (const bool arrows : {state.part.has_value(), false}) {
      for (const char* keys : ALL_KEYS) {
        line = std::string(keys) + (arrows ? ARROWS : "");
        if (fits(line)) return line;
      }
    }
  } else {
    const std::string counts =
        "Humans " + std::to_string(state.humans) + "  Zombies " + std::to_string(state.zombies);
    const std::string paused = state.paused ? "paused" : "";
    const std::string pace = std::to_string(state.pauseMs) + " ms a day";
    const std::string coming =
        !state.firstDayInMs ? ""
        : state.paused      ? "day 1 after Space"
                            : "day 1 in " + duration(*state.firstDayInMs);
    const std::string seed = state.seed ? "seed " + std::to_string(*state.seed) : "";
    const std::string fullKeys = FULL_KEYS;
    const std::string shortKeys = SHORT_KEYS;
    const std::string fewestKeys = FEWEST_KEYS;
    std::string part;
    std::string shortPart;
    if (state.part) {
      const State::Part& shown = *state.part;
      const std::string rows = span(shown.top, shown.rows);
      const std::string columns = span(shown.left, shown.columns);
      const std::string of = std::to_string(shown.size);
      part = "rows " + rows + " of " + of + ", cols " + columns + " of " + of;
      shortPart = "rows " + rows + " cols " + columns;
    }
    // From the most to the least to give up: every form that is still too wide loses more.
    // Without a part, its place in each form is empty and the forms are those of a whole board.
    for (const Form form :
         {Form{&counts, &part, &pace, &coming, &paused, &seed, &fullKeys},
          Form{&counts, &part, &pace, &coming, &paused, &seed, &shortKeys},
          Form{&counts, &part, &pace, &coming, &paused, &shortKeys},
          Form{&counts, &part, &pace, &coming, &paused, &fewestKeys},
          Form{&counts, &part, &pace, &coming, &paused}, Form{&counts, &part, &coming, &paused},
          Form{&counts, &part, &paused}}) {
      line = join(form);
      if (fits(line)) return line;
    }
    // Which part is shown matters more than the counts while the arrows move it.
    for (const Form form : {Form{&counts, &shortPart, &coming, &paused},
                            Form{&counts, &shortPart, &paused}, Form{&shortPart, &paused}}) {
      if (!state.part) break;
      line = join(form);
      if (fits(line)) return line;
    }
  }
  // Narrower still: cut at the window's edge.
  line.resize(static_cast<std::size_t>(columns));
  return line;
}
