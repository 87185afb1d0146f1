// The report of an experiment: one self-contained HTML page (no script, no style sheet or
// picture of its own outside it, nothing fetched) with the seed and the settings, the
// summary's tables, and inline SVG plots: for each swept setting the outcomes' shares with
// their intervals and the days against it, and with a trace the mean humans and zombies by
// day with their 10th to 90th percentile band, per combination. Humans and zombies in the
// board's colours, every series with its own dash and marker for print. Text only.
#pragma once

#include <string>

#include "batch/experiment_summary.h"

class ReportHtml {
 public:
  // The most combinations with a plot of their trace; the rest are named, not drawn.
  static constexpr std::size_t MAX_TRACE_PLOTS = 12;

  static std::string of(const ExperimentSummary& summary);
};
