// The summary of an experiment as text and as CSV: the opening line (seed, rng, combinations
// and runs), the settings held, then two tables with a row per combination and a column per
// swept setting: the outcomes' shares with their 95 % intervals; the days' mean, standard
// deviation and quartiles, the share cut off at the day limit, the mean final counts. The text
// is aligned with spaces only, so it reads the same on a terminal, in a file or a pipe; for up
// to three swept settings and day limits below 10000 it fits 100 columns. Text only: where it
// goes is the caller's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/experiment_summary.h"
#include "world/random.h"

class SummaryTable {
 public:
  // "seed 7 (run i of each combination: seed 7 + i), rng classic, 10 combinations x 100 runs",
  // without a line end.
  static std::string opening(std::uint32_t seed, RandomPlan::Picks picks,
                             std::uint64_t combinations, std::uint64_t runs);
  // The held settings and the two tables, each line ended; a line saying so without runs.
  static std::string text(const ExperimentSummary& summary);

  // The cells of the tables, for the text and the report alike: the swept settings, then the
  // figures. The outcomes' table has two columns per outcome, its share and its interval (the
  // second's name empty); the days' table the mean, sd, quartiles, cut off and final counts.
  struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
  };
  static Table outcomeTable(const ExperimentSummary& summary);
  static Table daysTable(const ExperimentSummary& summary);
  // "size 20, humans 100, ...": the settings that are the same in every combination.
  static std::string held(const ExperimentSummary& summary);
  static const char* const OUTCOMES_TITLE;
  static const char* const DAYS_TITLE;
  // A header and a row per combination, with stable column names (see csvHeader()).
  static std::string csv(const ExperimentSummary& summary);
  static std::string csvHeader();

  // The outcome in the summary's words ("humans died out").
  static const char* wordsOf(Outcome outcome);
  // A number with one decimal ("12.3"); a share as a percentage so ("45.0").
  static std::string decimal(double value);
};
