// Where rows of text go: standard output, standard error, or a file made anew. Rows are
// gathered and written a buffer at a time, so a batch of small runs is not a write per row.
// The first failed write is kept (what failed and why) and every later row dropped; a file
// is then cut back to the end of the last buffer written in full, so that it holds whole rows
// only. The caller hands in whole rows and checks failed() before it reports success.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

class RowOutput {
 public:
  static std::unique_ptr<RowOutput> standardOutput();
  static std::unique_ptr<RowOutput> standardError();
  // A new, empty file; nullptr, with the reason in why, when it cannot be made.
  static std::unique_ptr<RowOutput> create(const std::string& path, std::string& why);
  ~RowOutput();
  RowOutput(const RowOutput&) = delete;
  RowOutput& operator=(const RowOutput&) = delete;

  // Whole rows; written once enough have gathered, or at flush().
  void add(const std::string& rows);
  // Writes what has gathered; false when this or an earlier write failed.
  bool flush();
  // Flushes, and closes a file; false when any write failed.
  bool close();

  // Called before each write: a line that shares the terminal (the progress) makes way.
  void beforeEachWrite(std::function<void()> call) { beforeWrite_ = std::move(call); }

  bool failed() const { return !failure_.empty(); }
  // "cannot write to <name>: <reason>", once failed.
  const std::string& failure() const { return failure_; }
  const std::string& name() const { return name_; }

 private:
  RowOutput(std::FILE* stream, std::string name, std::string path);
  void fail();

  std::FILE* stream_;
  std::string name_;
  std::string path_;  // the file's path; empty for the standard streams
  std::string pending_;
  std::function<void()> beforeWrite_;
  std::uint64_t written_ = 0;
  std::string failure_;
};
