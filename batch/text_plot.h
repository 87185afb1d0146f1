// The main answer of an experiment as a few lines of text for a terminal: a bar per value of
// the first swept setting (the others held at their smallest values), split into the shares of
// the outcomes. Empty when nothing was swept or the bars would not fit (more than MAX_BARS
// values). Text only; the caller shows it only on a terminal.
#pragma once

#include <string>

#include "batch/experiment_summary.h"

class TextPlot {
 public:
  static constexpr int BAR_WIDTH = 50;
  static constexpr std::size_t MAX_BARS = 30;

  static std::string of(const ExperimentSummary& summary);
};
