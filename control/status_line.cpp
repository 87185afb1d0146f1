#include "control/status_line.h"

#include <cassert>
#include <vector>

namespace {

const char SEPARATOR[] = "  ";
const char FULL_KEYS[] = "keys: Space pause, . one day, + faster, - slower, q quit";
const char SHORT_KEYS[] = "Space . + - q";

std::string join(const std::vector<std::string>& parts) {
  std::string line;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!line.empty()) line += SEPARATOR;
    line += part;
  }
  return line;
}

}  // namespace

std::string StatusLine::compose(const State& state, int columns) {
  assert(columns >= 0);
  const std::string counts =
      "Humans " + std::to_string(state.humans) + "  Zombies " + std::to_string(state.zombies);
  const std::string paused = state.paused ? "paused" : "";
  std::string pace = std::to_string(state.pauseMs) + " ms a day";
  std::string seed = state.seed ? "seed " + std::to_string(*state.seed) : "";
  // From the most to the least to give up: every form that is still too wide loses more.
  const std::vector<std::vector<std::string>> forms = {
      {counts, pace, paused, seed, FULL_KEYS}, {counts, pace, paused, seed, SHORT_KEYS},
      {counts, pace, paused, seed},            {counts, pace, paused},
      {counts, paused},
  };
  std::string line;
  for (const auto& form : forms) {
    line = join(form);
    if (columns == 0 || static_cast<int>(line.size()) <= columns) return line;
  }
  // Narrower still: the counts, cut at the window's edge.
  line.resize(static_cast<std::size_t>(columns));
  return line;
}
