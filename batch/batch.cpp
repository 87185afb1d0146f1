#include "batch/batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_progress.h"
#include "batch/batch_report.h"
#include "batch/batch_runner.h"
#include "batch/experiment_summary.h"
#include "batch/row_output.h"
#include "batch/summary_table.h"
#include "batch/summary_writer.h"
#include "platform/output_file.h"
#include "platform/stop_request.h"
#include "world/human.h"
#include "world/random.h"
#include "world/zombie.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto PROGRESS_PERIOD = std::chrono::milliseconds(250);
// After a stop request, how long the rows already finished may take to be written: a
// blocked output is given up after this.
constexpr auto LAST_WRITES = std::chrono::milliseconds(500);
// The share of the machine's memory the cities may take before the batch says so.
constexpr std::uint64_t MEMORY_SHARE_DIVISOR = 2;

const char STANDARD[] = "-";  // the path that names standard output

int defaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// Where the experiment writes: the CSV, the trace if asked for, the summary, and the progress
// line when standard error is a terminal. Every output is opened and checked before any of
// them is written; a file is only emptied by its first write.
class Outputs {
 public:
  enum class Opened { Yes, Refused, Failed };

  // The summary's and the report's files, opened already, are checked with the others.
  Opened open(const BatchOptions& options, SummaryWriter& files, std::string& why) {
    const bool csvToStandard = options.csvPath.empty() || options.csvPath == STANDARD;
    const bool traceToStandard = options.tracePath == STANDARD;
    if (csvToStandard && traceToStandard) {
      why = "--trace - and the CSV both on standard output: give one of them a file";
      return Opened::Refused;
    }
    const auto carryOn = [] { return console::stopRequest() == 0; };
    files_ = &files;
    // The outputs a path on the command line names, with their options.
    std::vector<std::pair<RowOutput*, std::string>> byPath = files.files();
    auto openPath = [&](const std::string& path, std::unique_ptr<RowOutput>& output,
                        const char* option) {
      output = RowOutput::open(path, why, carryOn);
      if (output) byPath.emplace_back(output.get(), option);
      return output != nullptr;
    };
    if (csvToStandard) {
      csv_ = RowOutput::standardOutput();
    } else if (!openPath(options.csvPath, csv_, "--csv")) {
      return abandonAll(Opened::Failed);
    }
    if (traceToStandard) {
      trace_ = RowOutput::standardOutput();
    } else if (!options.tracePath.empty() && !openPath(options.tracePath, trace_, "--trace")) {
      return abandonAll(Opened::Failed);
    }
    // The summary goes wherever the rows do not: standard output when both have files.
    const bool standardOutputFree = !csvToStandard && !traceToStandard;
    summary_ = standardOutputFree ? RowOutput::standardOutput() : RowOutput::standardError();
    summaryIsError_ = !standardOutputFree;
    messages_ = RowOutput::standardError();

    // A file named on the command line must be no other output, however it is named.
    std::vector<std::pair<RowOutput*, std::string>> all = {
        {csv_.get(), "--csv"},
        {trace_.get(), "--trace"},
        {summary_.get(), standardOutputFree ? "standard output" : "standard error"},
        {messages_.get(), "standard error"}};
    for (const auto& file : files.files()) all.push_back(file);
    for (const auto& [named, namedOption] : byPath) {
      for (const auto& [other, otherName] : all) {
        if (other == nullptr || other == named || !named->file().sameFileAs(other->file())) {
          continue;
        }
        if (otherName == namedOption) continue;
        why = namedOption + " " + named->name() + " is the same file as " +
              (otherName[0] == '-' ? otherName + " " + other->name() : otherName) +
              ": each output needs a file of its own";
        return abandonAll(Opened::Refused);
      }
    }
    for (RowOutput* data : {csv_.get(), trace_.get()}) {
      if (data != nullptr && data->file().wasClosedAtStart()) {
        why = "cannot write to " + data->name() + ": it was closed when the program started";
        return abandonAll(Opened::Failed);
      }
    }

    showsProgress_ = console::standardErrorIsTerminal();
    for (RowOutput* output : {csv_.get(), trace_.get(), summary_.get(), messages_.get()}) {
      if (output == nullptr) continue;
      output->whileBlocked(carryOn);
      // Standard output may go to the same terminal: not into the middle of the line.
      if (showsProgress_ && output != messages_.get() && output->name() == "standard output") {
        output->beforeEachWrite([this] { clearProgress(); });
      }
    }
    return Opened::Yes;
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
  // A line for the user on standard error.
  void say(const std::string& line) {
    clearProgress();
    messages_->add(line);
    messages_->flush();
  }

  void showProgress(const std::string& text) {
    if (!showsProgress_) return;
    messages_->add(text);
    messages_->flush();
  }
  void clearProgress() {
    if (!showsProgress_ || progress_ == nullptr) return;
    const std::string text = progress_->clear();
    if (text.empty()) return;
    messages_->add(text);
    messages_->flush();
  }
  void setProgress(BatchProgress* progress) { progress_ = progress; }

  // Rows waiting for a pipe or a terminal go out once they are due.
  void flushIfDue() {
    for (RowOutput* output : {csv_.get(), trace_.get()}) {
      if (output != nullptr) output->flushIfDue();
    }
  }

  // Writes all that is left; the first failure, or empty. After a stop request, a blocked
  // output is given up after a moment, and a file that got no row yet is left as it was.
  std::string finish(bool stopped) {
    if (stopped) {
      const auto deadline = Clock::now() + LAST_WRITES;
      for (RowOutput* output : {csv_.get(), trace_.get(), summary_.get(), messages_.get()}) {
        if (output != nullptr) output->whileBlocked([deadline] { return Clock::now() < deadline; });
      }
      for (RowOutput* output : {csv_.get(), trace_.get()}) {
        if (output != nullptr && !output->hasRows()) output->abandon();
      }
    }
    clearProgress();
    for (RowOutput* output : {csv_.get(), trace_.get(), summary_.get()}) {
      if (output != nullptr) output->close();
    }
    return failure();
  }

  // The first failure of an output that matters: standard error only carries messages, and a
  // summary stream closed at the start is no reason to stop.
  std::string failure() const {
    for (const RowOutput* output : {csv_.get(), trace_.get()}) {
      if (output != nullptr && output->failed()) {
        return output->failure() + "; " + std::to_string(output->rowsWritten()) +
               (output->rowsWritten() == 1 ? " row" : " rows") + " kept";
      }
    }
    if (!summaryIsError_ && summary_ && summary_->failed() &&
        !summary_->file().wasClosedAtStart()) {
      return summary_->failure();
    }
    return std::string();
  }

 private:
  Opened abandonAll(Opened opened) {
    for (RowOutput* output : {csv_.get(), trace_.get()}) {
      if (output != nullptr) output->abandon();
    }
    if (files_ != nullptr) files_->abandon();
    return opened;
  }

  std::unique_ptr<RowOutput> csv_;
  std::unique_ptr<RowOutput> trace_;
  std::unique_ptr<RowOutput> summary_;
  std::unique_ptr<RowOutput> messages_;
  bool summaryIsError_ = false;
  SummaryWriter* files_ = nullptr;  // not owned
  BatchProgress* progress_ = nullptr;
  bool showsProgress_ = false;
};

std::string opening(const BatchOptions& options, std::uint32_t seed, std::uint64_t combinations,
                    std::uint64_t firstRow, std::uint64_t endRow) {
  const std::uint64_t rows = combinations * options.runs;
  std::string text = SummaryTable::opening(seed, options.picks, combinations, options.runs);
  if (!options.shard.isWhole()) {
    text += "; part " + std::to_string(options.shard.part) + " of " +
            std::to_string(options.shard.parts) + ": ";
    text += firstRow == endRow ? "no rows of " + std::to_string(rows)
                               : "rows " + std::to_string(firstRow + 1) + " to " +
                                     std::to_string(endRow) + " of " + std::to_string(rows);
  }
  return text + '\n';
}

// What a city of these settings may take at most: every cell held by the larger kind of
// organism, with the grid's pointer to it, the city's ownership (twice, for the growth of its
// list) and the allocator's own share.
std::uint64_t cityBytesAtMost(int size) {
  const auto cells = static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(size);
  const std::uint64_t organism = std::max(sizeof(Human), sizeof(Zombie)) + 16;
  const std::uint64_t pointers = 3 * sizeof(std::unique_ptr<Organism>);
  return cells * (pointers + organism);
}

std::string gigabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
  return text;
}

// A line when the workers' cities may need more than a share of the machine's memory.
std::string memoryWarning(const BatchOptions& options, int workers) {
  const std::uint64_t memory = console::physicalMemory();
  const int size = options.sweep.values(Sweep::Setting::Size).largest();
  const std::uint64_t needed = static_cast<std::uint64_t>(workers) * cityBytesAtMost(size);
  if (memory == 0 || needed <= memory / MEMORY_SHARE_DIVISOR) return std::string();
  return "zombie-city: the cities of " + std::to_string(workers) +
         (workers == 1 ? " worker" : " workers") + " (up to " + std::to_string(size) + " x " +
         std::to_string(size) + " cells) may take " + gigabytes(needed) +
         ", more than half of this machine's " + gigabytes(memory) + "; fewer --jobs take less\n";
}

int report(const std::string& failure) {
  std::cerr << "zombie-city: " << failure << std::endl;
  return 1;
}

}  // namespace

int Batch::run(const BatchOptions& options) {
  console::OutputFile::guardStandardStreams();
  console::catchStopRequests();
  const std::uint32_t seed =
      options.seed ? *options.seed
                   : static_cast<std::uint32_t>(Random::standardSource().secondsNow());
  const std::uint64_t combinations = options.sweep.combinations().value_or(0);
  const std::uint64_t rows = combinations * options.runs;
  const std::uint64_t firstRow = options.shard.firstRow(rows);
  const std::uint64_t endRow = options.shard.endRow(rows);

  // The summary's and the report's files, written at the end, and every other output: all are
  // opened and checked before any is written.
  std::string why;
  SummaryWriter files;
  if (!files.open(options.summaryPath, options.reportPath, why)) return report(why);
  Outputs outputs;
  switch (outputs.open(options, files, why)) {
    case Outputs::Opened::Yes: break;
    case Outputs::Opened::Refused:
      std::cerr << "zombie-city: " << why << "\nTry 'zombie-city --help'." << std::endl;
      return 2;
    case Outputs::Opened::Failed:
      if (console::stopRequest() != 0) console::endBySignal(console::stopRequest());
      return report(why);
  }
  // The headers open the whole CSV: the first part writes them, so the parts join.
  if (options.shard.part == 1) {
    outputs.csv().addHeader(BatchReport::csvHeader());
    if (outputs.trace() != nullptr) outputs.trace()->addHeader(BatchReport::traceHeader());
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
  const int workers = static_cast<int>(std::min<std::uint64_t>(
      static_cast<std::uint64_t>(plan.jobs), std::max<std::uint64_t>(endRow - firstRow, 1)));
  const std::string warning = memoryWarning(options, workers);
  if (!warning.empty()) outputs.say(warning);

  BatchProgress progress(endRow - firstRow);
  outputs.setProgress(&progress);
  const auto start = Clock::now();
  auto lastShown = start - PROGRESS_PERIOD;
  std::uint64_t done = 0;
  Settings settings;
  std::uint64_t settingsOf = UINT64_MAX;
  ExperimentSummary summary(seed, options.picks, combinations, options.runs);
  const bool traceSummary = files.wantsTrace() && plan.trace;
  std::string csvRow;
  std::string traceRows;
  RunResult piece;
  bool workersSaid = false;

  BatchRunner runner(plan);
  // Workers that could not be started are said once, as soon as the runs are under way.
  auto sayWorkers = [&] {
    if (workersSaid || runner.workersRefused().empty()) return;
    workersSaid = true;
    outputs.say("zombie-city: started " + std::to_string(runner.workersStarted()) + " of " +
                std::to_string(workers) + " workers (" + runner.workersRefused() +
                "); going on with " + std::to_string(runner.workersKept()) + "\n");
  };
  auto carryOn = [&] {
    sayWorkers();
    if (console::stopRequest() != 0 || !outputs.failure().empty()) return false;
    outputs.flushIfDue();
    const auto now = Clock::now();
    if (now - lastShown >= PROGRESS_PERIOD) {
      lastShown = now;
      outputs.showProgress(progress.update(done, std::chrono::duration<double>(now - start).count(),
                                           console::standardErrorColumns()));
    }
    return true;
  };
  auto take = [&](const RunResult& result) {
    sayWorkers();
    if (result.combination != settingsOf) {
      settings = options.sweep.combination(result.combination);
      settingsOf = result.combination;
    }
    csvRow.clear();
    BatchReport::appendCsvRow(csvRow, settings, options.picks, result);
    outputs.csv().add(csvRow);
    if (outputs.trace() != nullptr) {
      // The days of a long run come back from its spill a piece at a time.
      const std::uint64_t spilled = result.spill ? result.spill->days() : 0;
      for (std::uint64_t first = 0; first < spilled; first += BatchRunner::TRACE_PIECE_DAYS) {
        piece.seed = result.seed;
        piece.traceFirstDay = first;
        result.spill->read(first,
                           static_cast<std::size_t>(std::min<std::uint64_t>(
                               BatchRunner::TRACE_PIECE_DAYS, spilled - first)),
                           piece.trace);
        traceRows.clear();
        BatchReport::appendTraceRows(traceRows, settings, options.picks, piece);
        outputs.trace()->add(traceRows);
      }
      traceRows.clear();
      BatchReport::appendTraceRows(traceRows, settings, options.picks, result);
      outputs.trace()->add(traceRows);
    }
    summary.addRun(settings, result.days, result.humans, result.zombies, result.outcome);
    if (traceSummary) summary.addTrace(settings, result.trace);
    ++done;
    return carryOn();
  };

  runner.run({take, carryOn});
  std::string failure = runner.failure();
  const bool stopped = console::stopRequest() != 0;
  // The summary of the rows finished, also when a stop request cut the batch short.
  if (failure.empty() && outputs.failure().empty()) {
    const bool cutShort = stopped && done < endRow - firstRow;
    const std::string stop = "stopped after " + std::to_string(done) + " of " +
                             std::to_string(endRow - firstRow) + " runs\n";
    if (options.quiet) {
      if (cutShort) outputs.say(stop);
    } else {
      outputs.summarize((cutShort ? stop : std::string()) + '\n' +
                        SummaryWriter::text(summary, outputs.summaryOnTerminal(options)));
    }
  }
  const std::string written = outputs.finish(stopped);
  if (failure.empty()) failure = written;
  if (failure.empty()) failure = files.writeFiles(summary);
  if (!failure.empty()) report(failure);
  if (stopped) console::endBySignal(console::stopRequest());
  return failure.empty() ? 0 : 1;
}
