// The progress line of a batch on a terminal: runs done of all, runs per second and the time
// left, one line rewritten in place (a carriage return, then the text padded over the last
// one), cut to the terminal's width so that it never wraps. It makes the text; the caller
// writes it, only when standard error is a terminal, and clears the line before writing
// anything else there.
#pragma once

#include <cstdint>
#include <string>

class BatchProgress {
 public:
  explicit BatchProgress(std::uint64_t totalRuns);

  // The line after `done` runs in `seconds`, ready to overwrite the one before, within
  // `columns` (0: the width is not known).
  std::string update(std::uint64_t done, double seconds, int columns = 0);
  // Blanks the line and returns to its start; empty when nothing was shown.
  std::string clear();

  // "12 of 300 runs, 45.6 runs/s, 6 s left"; the time left is "more than a year" past one.
  static std::string text(std::uint64_t done, std::uint64_t total, double seconds);

 private:
  std::uint64_t total_;
  std::size_t shown_ = 0;  // the length of the line on screen
};
