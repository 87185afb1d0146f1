#include "batch/batch_progress.h"

#include <cmath>
#include <cstdio>

namespace {

std::string duration(double seconds) {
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
  line += std::string(", ") + figure + " runs/s, " +
          duration(static_cast<double>(total - done) / rate) + " left";
  return line;
}

std::string BatchProgress::update(std::uint64_t done, double seconds) {
  const std::string line = text(done, total_, seconds);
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
