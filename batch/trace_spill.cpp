/*
 * Stores days as raw DayCount records in a temporary file, where days_ is both their count and the
 * place of the next write. The file is made by the first append(), which must come before any
 * read(), and stays open until the destructor closes it.
 */
#include "batch/trace_spill.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void failed(const char* what) {
  // Copied first, since building the message could change errno; the callers set it to 0
  // beforehand, so an old error is not reported.
  const int error = errno;
  throw std::runtime_error(std::string("cannot keep a long run's trace in a temporary file (") +
                           what + "): " + (error != 0 ? std::strerror(error) : "it failed"));
}

}  // namespace

TraceSpill::~TraceSpill() {
  if (file_ != nullptr) std::fclose(file_);
}

void TraceSpill::append(const std::vector<DayCount>& days) {
  errno = 0;
  if (file_ == nullptr && (file_ = std::tmpfile()) == nullptr) failed("making it");
  // Each append follows the last, and a new run starts at the file's start.
  if (std::fseek(file_, static_cast<long>(days_ * sizeof(DayCount)), SEEK_SET) != 0 ||
      std::fwrite(days.data(), sizeof(DayCount), days.size(), file_) != days.size()) {
    failed("writing it");
  }
  // Counted only after a full write, so a failed append leaves days_ unchanged.
  days_ += days.size();
}

void TraceSpill::read(std::uint64_t first, std::size_t count, std::vector<DayCount>& out) {
  out.resize(count);
  errno = 0;
  if (std::fflush(file_) != 0 ||
      std::fseek(file_, static_cast<long>(first * sizeof(DayCount)), SEEK_SET) != 0 ||
      std::fread(out.data(), sizeof(DayCount), count, file_) != count) {
    failed("reading it");
  }
}
