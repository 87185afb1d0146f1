// The CSVs of this program read back into the summary of their experiment: the rows of runs
// (a whole CSV, or the parts of a sharded one in any order, the later parts without a header)
// and, beside them, trace files. Checks that they are one experiment: the program's headers,
// whole rows of valid values, one rng, no run twice, the seeds one run of seeds S, S + 1, ...
// A file that breaks one of these is refused, naming its path and line. Reads only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/experiment_summary.h"

class CsvReader {
 public:
  // The summary of the files' rows; nothing, with "FILE:LINE: what is wrong" (or "FILE: ..."
  // for a file as a whole) in why, when they are not of one experiment or cannot be read.
  static std::optional<ExperimentSummary> read(const std::vector<std::string>& paths,
                                               std::string& why);
};
