/*
 * Builds the text of a line that is rewritten in place, remembering only how long the last one
 * was. An update cuts the new line to the width and pads it with blanks over the tail of a longer
 * one before it; clearing blanks that same length and forgets it. The strings must reach the
 * terminal in the order they are made, or the remembered length no longer matches the screen.
 */
#include "batch/batch_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double YEAR_SECONDS = 365.25 * 24 * 3600;

std::string duration(double seconds) {
  // Past a year the figure says nothing, and past 2^63 s it would not fit.
  if (!(seconds < YEAR_SECONDS)) return "more than a year";
  // Rounding comes before the unit is chosen, so 59.6 s becomes 60 and reads "1 min 0 s", never
  // "60 s".
  const auto whole = static_cast<std::uint64_t>(std::llround(seconds));
  if (whole < 60) return std::to_string(whole) + " s";
  if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
  return std::to_string(whole / 3600) + " h " + std::to_string(whole % 3600 / 60) + " min";
}

}  // namespace

BatchProgress::BatchProgress(std::uint64_t totalRuns) : total_(totalRuns) {}

std::string BatchProgress::text(std::uint64_t done, std::uint64_t total, double seconds) {
  std::string line = std::to_string(done) + " of " + std::to_string(total) + " runs";
  if (done == 0 || seconds <= 0) return line;
  const double rate = static_cast<double>(done) / seconds;
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.1f", rate);
  // Both are unsigned, so done must not exceed total or the difference wraps; 288 runs left at
  // 45.6 runs/s give 6.3, shown as "6 s".
  const std::string left = duration(static_cast<double>(total - done) / rate);
  line += std::string(", ") + figure + " runs/s, " + left + " left";
  return line;
}

std::string BatchProgress::update(std::uint64_t done, double seconds, int columns) {
  std::string line = text(done, total_, seconds);
  // One column short of the width: a line that reaches the last column wraps on some
  // terminals.
  if (columns > 0) line.resize(std::min(line.size(), static_cast<std::size_t>(columns - 1)));
  std::string out = '\r' + line;
  if (line.size() < shown_) out.append(shown_ - line.size(), ' ');
  shown_ = line.size();
  return out;
}

std::string BatchProgress::clear() {
  if (shown_ == 0) return std::string();
  std::string out = '\r' + std::string(shown_, ' ') + '\r';
  shown_ = 0;
  return out;
}
