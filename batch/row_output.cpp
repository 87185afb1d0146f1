#include "batch/row_output.h"

#include <algorithm>
#include <utility>

namespace {

// About a pipe's worth: few writes, and little lost if the last one fails.
constexpr std::size_t BUFFER_BYTES = std::size_t{64} * 1024;
// How soon rows reach a pipe or a terminal after they are added.
constexpr auto PIPE_DELAY = std::chrono::milliseconds(250);

std::uint64_t linesIn(const char* text, std::size_t size) {
  return static_cast<std::uint64_t>(std::count(text, text + size, '\n'));
}

}  // namespace

RowOutput::RowOutput(std::unique_ptr<console::OutputFile> file, std::string name,
                     bool toBeEmptied)
    : file_(std::move(file)),
      name_(std::move(name)),
      carryOn_([] { return true; }),
      lastWrite_(std::chrono::steady_clock::now()),
      emptied_(!toBeEmptied) {
  pending_.reserve(BUFFER_BYTES + 4096);
}

RowOutput::~RowOutput() = default;

std::unique_ptr<RowOutput> RowOutput::standardOutput() {
  return std::unique_ptr<RowOutput>(
      new RowOutput(console::OutputFile::standardOutput(), "standard output", false));
}

std::unique_ptr<RowOutput> RowOutput::standardError() {
  return std::unique_ptr<RowOutput>(
      new RowOutput(console::OutputFile::standardError(), "standard error", false));
}

std::unique_ptr<RowOutput> RowOutput::open(const std::string& path, std::string& why,
                                           const CarryOn& carryOn) {
  std::unique_ptr<console::OutputFile> file = console::OutputFile::open(path, carryOn, why);
  if (!file) return nullptr;
  // The standard streams are never emptied (the shell opened them as the user asked), nor is
  // a file just made or one that is not regular.
  const bool toBeEmptied = !file->wasCreated() && file->isRegular();
  return std::unique_ptr<RowOutput>(
      new RowOutput(std::move(file), "'" + path + "'", toBeEmptied));
}

void RowOutput::addHeader(const std::string& lines) {
  if (failed() || gaveUp_) return;
  pending_ += lines;
  headerLines_ += linesIn(lines.data(), lines.size());
}

void RowOutput::add(const std::string& rows) {
  if (failed() || gaveUp_) return;
  pending_ += rows;
  hasRows_ = true;
  if (pending_.size() >= BUFFER_BYTES) {
    flush();
  } else {
    flushIfDue();
  }
}

void RowOutput::flushIfDue() {
  if (pending_.empty() || file_->isRegular()) return;
  if (std::chrono::steady_clock::now() - lastWrite_ >= PIPE_DELAY) flush();
}

bool RowOutput::flush() {
  if (failed()) return false;
  if (gaveUp_ || closed_ || pending_.empty()) return true;
  if (!emptied_) {
    // The first write: only now is what the file held before let go.
    const std::string why = file_->truncate(0);
    if (!why.empty()) {
      fail(why);
      return false;
    }
    emptied_ = true;
  }
  if (beforeWrite_) beforeWrite_();
  const console::OutputFile::Written written =
      file_->write(pending_.data(), pending_.size(), carryOn_);
  lastWrite_ = std::chrono::steady_clock::now();
  // Whole lines only count: the part of a line cut short is taken back below where it can be.
  const std::size_t whole = [&] {
    const std::size_t end = pending_.rfind('\n', written.bytes == 0 ? 0 : written.bytes - 1);
    return written.bytes == 0 || end == std::string::npos ? std::size_t{0} : end + 1;
  }();
  std::uint64_t lines = linesIn(pending_.data(), whole);
  const std::uint64_t headerDone = std::min(lines, headerLines_);
  headerLines_ -= headerDone;
  rowsWritten_ += lines - headerDone;
  written_ += whole;
  if (written.bytes == pending_.size()) {
    pending_.clear();
    return true;
  }
  if (written.gaveUp) {
    gaveUp_ = true;
    pending_.clear();
    // What reached a file of part of a row goes (a pipe's reader has it already).
    if (whole != written.bytes) file_->truncate(written_);
    return true;
  }
  fail(written.error);
  return false;
}

bool RowOutput::close() {
  const bool flushed = flush();
  if (closed_) return flushed;
  closed_ = true;
  const std::string why = file_->close();
  if (flushed && !why.empty()) fail(why);
  return flushed && why.empty();
}

void RowOutput::abandon() {
  pending_.clear();
  gaveUp_ = true;
  closed_ = true;
  file_->removeIfCreated();
}

void RowOutput::fail(const std::string& reason) {
  failure_ = "cannot write to " + name_ + ": " + reason;
  pending_.clear();
  // Whatever part of a row reached the file goes: it holds whole rows only.
  file_->truncate(written_);
  closed_ = true;
  file_->close();
}
