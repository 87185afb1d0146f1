// Where rows of text go: standard output, standard error, or a file named on the command line.
// Rows are gathered and written a buffer at a time, so a batch of small runs is not a write
// per row; a pipe or a terminal gets what has gathered within a quarter of a second, so a
// reader sees each row soon after it is finished. A file is opened as it is and only emptied
// just before its first write, so an experiment that is refused, fails to start or stops
// before its first row leaves it untouched. The first failed write is kept (what failed and
// why) and every later row dropped; a regular file is then cut back to the last whole row
// written, so that it holds whole rows only. A blocked output is waited for only while the
// caller's carryOn allows. The caller hands in whole rows and checks failed() before it
// reports success.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/output_file.h"

class RowOutput {
 public:
  using CarryOn = console::OutputFile::CarryOn;

  static std::unique_ptr<RowOutput> standardOutput();
  static std::unique_ptr<RowOutput> standardError();
  // The file at path, as it is; nullptr, with the reason in why, when it cannot be opened. A
  // FIFO without a reader is waited for while carryOn() allows.
  static std::unique_ptr<RowOutput> open(
      const std::string& path, std::string& why, const CarryOn& carryOn = [] { return true; });
  ~RowOutput();
  RowOutput(const RowOutput&) = delete;
  RowOutput& operator=(const RowOutput&) = delete;

  // Lines that open the output (a header): written with the first rows, not counted as rows.
  void addHeader(const std::string& lines);
  // Whole rows; written once enough have gathered, at flush(), or, to an output that is not a
  // regular file, once the last write is a quarter of a second old.
  void add(const std::string& rows);
  // Writes what has gathered; false when this or an earlier write failed.
  bool flush();
  // Writes what has gathered if the last write to an output that is not a regular file is
  // long enough ago; called now and then while no row comes.
  void flushIfDue();
  // Flushes, and closes a file; false when any write failed.
  bool close();
  // Writes nothing more: a file this program made is removed, one that was there is left as
  // it was (for an experiment that ends before its first row).
  void abandon();

  // Asked while the output takes no bytes: false gives the write up. The rows not written are
  // dropped; a file is cut back to its last whole row, while the part of a row a pipe has
  // taken cannot be taken back. By default it waits as long as it takes.
  void whileBlocked(CarryOn carryOn) { carryOn_ = std::move(carryOn); }
  // Called before each write: a line that shares the terminal (the progress) makes way.
  void beforeEachWrite(std::function<void()> call) { beforeWrite_ = std::move(call); }

  bool failed() const { return !failure_.empty(); }
  // "cannot write to <name>: <reason>", once failed.
  const std::string& failure() const { return failure_; }
  // A write was given up on (carryOn said so): not a failure.
  bool gaveUp() const { return gaveUp_; }
  const std::string& name() const { return name_; }
  // The rows that reached the output whole (the header's lines not counted).
  std::uint64_t rowsWritten() const { return rowsWritten_; }
  // Whether any row was added (not only a header).
  bool hasRows() const { return hasRows_; }

  const console::OutputFile& file() const { return *file_; }

 private:
  RowOutput(std::unique_ptr<console::OutputFile> file, std::string name, bool toBeEmptied);
  void fail(const std::string& reason);

  std::unique_ptr<console::OutputFile> file_;
  std::string name_;
  std::string pending_;
  CarryOn carryOn_;
  std::function<void()> beforeWrite_;
  std::chrono::steady_clock::time_point lastWrite_;
  bool emptied_;  // a file that held something is emptied before the first write
  bool closed_ = false;
  bool gaveUp_ = false;
  bool hasRows_ = false;
  std::uint64_t headerLines_ = 0;  // header lines not yet written
  std::uint64_t written_ = 0;      // bytes written, all of them whole lines
  std::uint64_t rowsWritten_ = 0;
  std::string failure_;
};
