#include "batch/row_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// About a pipe's worth: few writes, and little lost if the last one fails.
constexpr std::size_t BUFFER_BYTES = std::size_t{64} * 1024;

}  // namespace

RowOutput::RowOutput(std::FILE* stream, std::string name, std::string path)
    : stream_(stream), name_(std::move(name)), path_(std::move(path)) {
  pending_.reserve(BUFFER_BYTES + 4096);
}

RowOutput::~RowOutput() {
  if (!path_.empty() && stream_ != nullptr) std::fclose(stream_);
}

std::unique_ptr<RowOutput> RowOutput::standardOutput() {
  return std::unique_ptr<RowOutput>(new RowOutput(stdout, "standard output", ""));
}

std::unique_ptr<RowOutput> RowOutput::standardError() {
  return std::unique_ptr<RowOutput>(new RowOutput(stderr, "standard error", ""));
}

std::unique_ptr<RowOutput> RowOutput::create(const std::string& path, std::string& why) {
  // Binary: the file's bytes are the rows' bytes, so its length can be cut back exactly.
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  if (stream == nullptr) {
    why = "cannot create '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<RowOutput>(new RowOutput(stream, "'" + path + "'", path));
}

void RowOutput::add(const std::string& rows) {
  if (failed()) return;
  pending_ += rows;
  if (pending_.size() >= BUFFER_BYTES) flush();
}

bool RowOutput::flush() {
  if (failed()) return false;
  if (pending_.empty()) return true;
  if (beforeWrite_) beforeWrite_();
  errno = 0;
  if (std::fwrite(pending_.data(), 1, pending_.size(), stream_) != pending_.size() ||
      std::fflush(stream_) != 0) {
    fail();
    return false;
  }
  written_ += pending_.size();
  pending_.clear();
  return true;
}

bool RowOutput::close() {
  const bool flushed = flush();
  if (path_.empty() || stream_ == nullptr) return flushed;
  errno = 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (flushed && !closed) fail();
  return flushed && closed;
}

void RowOutput::fail() {
  const int error = errno;
  failure_ =
      "cannot write to " + name_ + ": " + (error != 0 ? std::strerror(error) : "the write failed");
  pending_.clear();
  if (path_.empty()) return;
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  // Whatever part of the failed buffer reached the file goes: no row is left cut.
  std::error_code ignored;
  std::filesystem::resize_file(path_, written_, ignored);
}
