#include "batch/batch.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "batch/batch_progress.h"
#include "batch/batch_report.h"
#include "batch/batch_runner.h"
#include "batch/experiment_summary.h"
#include "batch/row_output.h"
#include "batch/summary_table.h"
#include "batch/summary_writer.h"
#include "platform/stop_request.h"
#include "world/random.h"

namespace {

constexpr auto PROGRESS_PERIOD = std::chrono::milliseconds(250);

int defaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// Where the experiment writes: the CSV, the trace if asked for, the summary, and the progress
// line when standard error is a terminal.
class Outputs {
 public:
  bool open(const BatchOptions& options, std::string& why) {
    if (options.csvPath.empty()) {
      csv_ = RowOutput::standardOutput();
    } else {
      csv_ = RowOutput::create(options.csvPath, why);
      if (!csv_) return false;
    }
    if (!options.tracePath.empty()) {
      trace_ = RowOutput::create(options.tracePath, why);
      if (!trace_) return false;
    }
    summary_ = options.csvPath.empty() ? RowOutput::standardError() : RowOutput::standardOutput();
    if (console::standardErrorIsTerminal()) {
      progressOutput_ = options.csvPath.empty() ? nullptr : RowOutput::standardError();
    }
    showsProgress_ = console::standardErrorIsTerminal();
    // Rows for standard output may go to the same terminal: not into the middle of the line.
    if (showsProgress_ && options.csvPath.empty())
      csv_->beforeEachWrite([this] { clearProgress(); });
    return true;
  }

  // Whether the summary's stream is a terminal, where a text plot follows the tables.
  bool summaryOnTerminal(const BatchOptions& options) const {
    return options.csvPath.empty() ? console::standardErrorIsTerminal()
                                   : console::standardOutputIsTerminal();
  }

  RowOutput& csv() { return *csv_; }
  RowOutput* trace() { return trace_.get(); }

  // A line of the summary, with the progress line out of its way when both share a stream.
  void summarize(const std::string& line) {
    clearProgress();
    summary_->add(line);
    summary_->flush();
  }

  void showProgress(const std::string& text) {
    if (!showsProgress_) return;
    RowOutput& stream = progressOutput_ ? *progressOutput_ : *summary_;
    stream.add(text);
    stream.flush();
  }
  void clearProgress() {
    if (!showsProgress_) return;
    const std::string text = progress_ ? progress_->clear() : std::string();
    if (text.empty()) return;
    RowOutput& stream = progressOutput_ ? *progressOutput_ : *summary_;
    stream.add(text);
    stream.flush();
  }
  void setProgress(BatchProgress* progress) { progress_ = progress; }

  // Writes all that is left; the first failure, or empty.
  std::string finish() {
    clearProgress();
    std::string failure;
    for (RowOutput* output : {csv_.get(), trace_.get(), summary_.get()}) {
      if (output != nullptr && !output->close() && failure.empty()) failure = output->failure();
    }
    return failure;
  }

  std::string failure() const {
    for (const RowOutput* output : {csv_.get(), trace_.get(), summary_.get()}) {
      if (output != nullptr && output->failed()) return output->failure();
    }
    return std::string();
  }

 private:
  std::unique_ptr<RowOutput> csv_;
  std::unique_ptr<RowOutput> trace_;
  std::unique_ptr<RowOutput> summary_;
  std::unique_ptr<RowOutput> progressOutput_;  // when the summary is not on standard error
  BatchProgress* progress_ = nullptr;
  bool showsProgress_ = false;
};

std::string opening(const BatchOptions& options, std::uint32_t seed, std::uint64_t combinations,
                    std::uint64_t firstRow, std::uint64_t endRow) {
  const std::uint64_t rows = combinations * options.runs;
  std::string text = SummaryTable::opening(seed, options.picks, combinations, options.runs);
  if (!options.shard.isWhole()) {
    text += "; part " + std::to_string(options.shard.part) + " of " +
            std::to_string(options.shard.parts) + ": rows " + std::to_string(firstRow + 1) +
            " to " + std::to_string(endRow) + " of " + std::to_string(rows);
  }
  return text + '\n';
}

int report(const std::string& failure) {
  std::cerr << "zombie-city: " << failure << std::endl;
  return 1;
}

}  // namespace

int Batch::run(const BatchOptions& options) {
  console::catchStopRequests();
  const std::uint32_t seed =
      options.seed ? *options.seed
                   : static_cast<std::uint32_t>(Random::standardSource().secondsNow());
  Outputs outputs;
  std::string why;
  if (!outputs.open(options, why)) return report(why);
  SummaryWriter files;
  if (!files.open(options.summaryPath, options.reportPath, why)) return report(why);

  const std::uint64_t combinations = options.sweep.combinations().value_or(0);
  const std::uint64_t rows = combinations * options.runs;
  const std::uint64_t firstRow = options.shard.firstRow(rows);
  const std::uint64_t endRow = options.shard.endRow(rows);

  // The headers open the whole CSV: the first part writes them, so the parts join.
  if (options.shard.part == 1) {
    outputs.csv().add(BatchReport::csvHeader());
    if (outputs.trace() != nullptr) outputs.trace()->add(BatchReport::traceHeader());
  }
  if (!options.quiet) outputs.summarize(opening(options, seed, combinations, firstRow, endRow));

  BatchRunner::Plan plan;
  plan.sweep = &options.sweep;
  plan.runsPerCombination = options.runs;
  plan.firstSeed = seed;
  plan.picks = options.picks;
  plan.firstRow = firstRow;
  plan.endRow = endRow;
  plan.jobs = options.jobs > 0 ? options.jobs : defaultJobs();
  plan.trace = outputs.trace() != nullptr;

  BatchProgress progress(endRow - firstRow);
  outputs.setProgress(&progress);
  const auto start = std::chrono::steady_clock::now();
  auto lastShown = start - PROGRESS_PERIOD;
  std::uint64_t done = 0;
  Settings settings;
  std::uint64_t settingsOf = UINT64_MAX;
  ExperimentSummary summary(seed, options.picks, combinations, options.runs);
  const bool traceSummary = files.wantsTrace() && plan.trace;
  std::string csvRow;
  std::string traceRows;

  auto carryOn = [&] {
    if (console::stopRequest() != 0 || !outputs.failure().empty()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastShown >= PROGRESS_PERIOD) {
      lastShown = now;
      outputs.showProgress(
          progress.update(done, std::chrono::duration<double>(now - start).count()));
    }
    return true;
  };
  auto take = [&](const RunResult& result) {
    if (result.combination != settingsOf) {
      settings = options.sweep.combination(result.combination);
      settingsOf = result.combination;
    }
    csvRow.clear();
    BatchReport::appendCsvRow(csvRow, settings, options.picks, result);
    outputs.csv().add(csvRow);
    if (outputs.trace() != nullptr) {
      traceRows.clear();
      BatchReport::appendTraceRows(traceRows, settings, options.picks, result);
      outputs.trace()->add(traceRows);
    }
    summary.addRun(settings, result.days, result.humans, result.zombies, result.outcome);
    if (traceSummary) summary.addTrace(settings, result.trace);
    ++done;
    return carryOn();
  };

  BatchRunner runner(plan);
  runner.run({take, carryOn});
  // The summary of the rows finished, also when a stop request cut the batch short.
  const bool stopped = console::stopRequest() != 0 && done < endRow - firstRow;
  if (outputs.failure().empty()) {
    const std::string stop = "stopped after " + std::to_string(done) + " of " +
                             std::to_string(endRow - firstRow) + " runs\n";
    if (options.quiet) {
      if (stopped) std::cerr << stop << std::flush;
    } else {
      outputs.summarize((stopped ? stop : std::string()) + '\n' +
                        SummaryWriter::text(summary, outputs.summaryOnTerminal(options)));
    }
  }
  std::string failure = outputs.finish();
  if (failure.empty()) failure = files.writeFiles(summary);
  if (!failure.empty()) return report(failure);
  if (console::stopRequest() != 0) console::endBySignal(console::stopRequest());
  return 0;
}
