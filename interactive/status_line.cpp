#include "interactive/status_line.h"

#include <cassert>
#include <initializer_list>

namespace {

const char SEPARATOR[] = "  ";
const char FULL_KEYS[] = "keys: Space pause, . one day, + faster, - slower, q quit";
const char SHORT_KEYS[] = "Space . + - q";

// The parts that are not empty, two blanks apart.
std::string join(std::initializer_list<const std::string*> parts) {
  std::string line;
  for (const std::string* part : parts) {
    if (part->empty()) continue;
    if (!line.empty()) line += SEPARATOR;
    line += *part;
  }
  return line;
}

}  // namespace

std::string StatusLine::compose(const State& state, int columns) {
  assert(columns >= 0);
  const std::string counts =
      "Humans " + std::to_string(state.humans) + "  Zombies " + std::to_string(state.zombies);
  const std::string paused = state.paused ? "paused" : "";
  const std::string pace = std::to_string(state.pauseMs) + " ms a day";
  const std::string seed = state.seed ? "seed " + std::to_string(*state.seed) : "";
  const std::string fullKeys = FULL_KEYS;
  const std::string shortKeys = SHORT_KEYS;
  auto fits = [columns](const std::string& line) {
    return columns == 0 || static_cast<int>(line.size()) <= columns;
  };
  // From the most to the least to give up: every form that is still too wide loses more.
  std::string line = join({&counts, &pace, &paused, &seed, &fullKeys});
  if (fits(line)) return line;
  for (auto form : {std::initializer_list<const std::string*>{&counts, &pace, &paused, &seed,
                                                                &shortKeys},
                    std::initializer_list<const std::string*>{&counts, &pace, &paused, &seed},
                    std::initializer_list<const std::string*>{&counts, &pace, &paused},
                    std::initializer_list<const std::string*>{&counts, &paused}}) {
    line = join(form);
    if (fits(line)) return line;
  }
  // Narrower still: the counts, cut at the window's edge.
  line.resize(static_cast<std::size_t>(columns));
  return line;
}
