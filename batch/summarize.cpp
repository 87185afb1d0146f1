#include "batch/summarize.h"

#include <iostream>

#include "batch/csv_reader.h"
#include "batch/row_output.h"
#include "batch/summary_table.h"
#include "batch/summary_writer.h"
#include "platform/stop_request.h"

namespace {

int refuse(const std::string& why) {
  std::cerr << "zombie-city: " << why << std::endl;
  return 1;
}

}  // namespace

int Summarize::run(const Options& options) {
  SummaryWriter files;
  std::string why;
  // The inputs are read in full before an output is made: a refused input leaves none.
  const std::optional<ExperimentSummary> summary = CsvReader::read(options.files, why);
  if (!summary) return refuse(why);
  if (!files.open(options.summaryPath, options.reportPath, why)) return refuse(why);
  // A file read is never written over: its rows would be lost.
  for (const std::string& input : options.files) {
    const std::string option = files.optionOfFileAt(input);
    if (option.empty()) continue;
    files.abandon();
    std::cerr << "zombie-city: " << option << " is the same file as the input '" << input
              << "': each output needs a file of its own\nTry 'zombie-city --help'."
              << std::endl;
    return 2;
  }
  if (!options.quiet) {
    std::unique_ptr<RowOutput> out = RowOutput::standardOutput();
    // The batch's opening line (without its part, which a whole experiment has none of), then
    // its tables, as the batch writes them.
    out->add(SummaryTable::opening(summary->seed(), summary->picks(),
                                   summary->plannedCombinations(), summary->runsPerCombination()) +
             "\n\n" + SummaryWriter::text(*summary, console::standardOutputIsTerminal()));
    if (!out->close()) return refuse(out->failure());
  }
  const std::string failure = files.writeFiles(*summary);
  return failure.empty() ? 0 : refuse(failure);
}
