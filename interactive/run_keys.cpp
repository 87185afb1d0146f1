#include "interactive/run_keys.h"

#include <algorithm>
#include <cassert>

RunKeys::RunKeys(int pauseMs) : pauseMs_(pauseMs) { assert(pauseMs >= 0); }

RunKeys::Action RunKeys::press(int key) {
  switch (key) {
    case ' ':
      paused_ = !paused_;
      return Action::Redraw;
    case '.': return paused_ ? Action::OneDay : Action::None;
    case '+': {
      // Never slower than it was: a pause already below the bound stays.
      const int faster = std::min(pauseMs_, std::max(pauseMs_ / 2, SHORTEST_PAUSE_MS));
      if (faster == pauseMs_) return Action::None;
      pauseMs_ = faster;
      return Action::Redraw;
    }
    case '-': {
      // Never faster than it was: a pause already above the bound stays.
      const int slower = std::max(
          pauseMs_, std::min(std::max(pauseMs_ * 2, SHORTEST_PAUSE_MS), LONGEST_PAUSE_MS));
      if (slower == pauseMs_) return Action::None;
      pauseMs_ = slower;
      return Action::Redraw;
    }
    case 'q':
    case 'Q': return Action::Quit;
    default: return Action::None;
  }
}
