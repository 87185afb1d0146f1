#include "interactive/run_keys.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

RunKeys::RunKeys(int pauseMs) : startingPauseMs_(pauseMs), pauseMs_(pauseMs) {
  assert(pauseMs >= 0);
}

RunKeys::Action RunKeys::press(int key) {
  // The keys stay shown until the next key, which then does what it always does.
  const bool wereShown = keysShown_;
  keysShown_ = false;
  const Action hidden = wereShown ? Action::Redraw : Action::None;
  switch (key) {
    case ' ':
      paused_ = !paused_;
      return Action::Redraw;
    case '.': return paused_ ? Action::OneDay : hidden;
    case '+': {
      // Never slower than it was: a pause already below the bound stays.
      const int faster = std::min(pauseMs_, std::max(pauseMs_ / 2, SHORTEST_PAUSE_MS));
      if (faster == pauseMs_) return hidden;
      pauseMs_ = faster;
      return Action::Redraw;
    }
    case '-': {
      // Doubled in 64 bits: a pause of up to INT_MAX ms doubles without overflowing, and the
      // bound brings it back into an int. Never faster than it was.
      const std::int64_t longest = std::max(LONGEST_PAUSE_MS, startingPauseMs_);
      const std::int64_t doubled = std::max<std::int64_t>(std::int64_t{pauseMs_} * 2,
                                                          SHORTEST_PAUSE_MS);
      const auto slower = static_cast<int>(std::max<std::int64_t>(pauseMs_,
                                                                  std::min(doubled, longest)));
      if (slower == pauseMs_) return hidden;
      pauseMs_ = slower;
      return Action::Redraw;
    }
    case '0':
    case '=':
      if (pauseMs_ == startingPauseMs_) return hidden;
      pauseMs_ = startingPauseMs_;
      return Action::Redraw;
    case '?':
      // A second "?" hides them again.
      keysShown_ = !wereShown;
      return Action::Redraw;
    case 'q':
    case 'Q': return Action::Quit;
    default: return hidden;
  }
}
