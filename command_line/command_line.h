// The command line: what the user asked for (a run with its settings, a batch of runs with the
// settings swept, the summary of a batch's CSVs, the help, the version) or, for anything the
// program cannot run, the usage error to show. Parsing touches nothing (no terminal, no output), so it happens before the terminal is set up; the caller prints
// the text to the stream that exitStatus() implies and ends, or runs with the options.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "batch/batch_options.h"
#include "batch/summarize.h"
#include "common/constants.h"
#include "world/random.h"
#include "world/setting_table.h"
#include "world/settings.h"

class CommandLine {
 public:
  enum class Action { Run, Batch, Summarize, ShowHelp, ShowVersion, Refuse };

  // The most runs of a combination: each of them has a seed of its own.
  static constexpr std::uint64_t MAX_BATCH_RUNS = std::uint64_t{1} << 32;
  static constexpr int MAX_JOBS = 1024;

  // argv[0] .. argv[argc - 1], as main receives them. defaults are the settings of a run
  // with no options, used exactly as they are (a population that does not fit included);
  // whether a population fits is checked when the command line gives the size, the humans or
  // the zombies, and for every combination of a batch.
  static CommandLine parse(int argc, const char* const argv[],
                           const Settings& defaults = SettingTable::defaults());

  Action action() const { return action_; }
  // For Run: the settings of the city, the pause between days and how the picks draw.
  const Settings& settings() const { return settings_; }
  int delayMs() const { return delayMs_; }
  const RandomPlan& plan() const { return plan_; }
  // Every drawn day painted in full, to compare with drawing what changed: a hidden option,
  // --full-repaint, for the tests and the benchmarks.
  bool fullRepaint() const { return fullRepaint_; }
  // For Batch: the experiment.
  const BatchOptions& batch() const { return batch_; }
  // For Summarize (zombie-city summarize FILE...): the files and the outputs.
  const Summarize::Options& summarize() const { return summarize_; }
  Summarize::Options& summarizeOptions() { return summarize_; }
  // How the summarize line ends, when it does not summarize.
  void refuse(std::string text) {
    action_ = Action::Refuse;
    text_ = std::move(text);
  }
  void showHelp(std::string text) {
    action_ = Action::ShowHelp;
    text_ = std::move(text);
  }
  // For ShowHelp and ShowVersion the text for standard output; for Refuse the lines for
  // standard error (what is wrong, then where to read more).
  const std::string& text() const { return text_; }
  // 0 for a run, the help and the version; 2 for a usage error.
  int exitStatus() const { return action_ == Action::Refuse ? 2 : 0; }

 private:
  Action action_ = Action::Run;
  Settings settings_;
  int delayMs_ = FRAME_DELAY_MS;
  RandomPlan plan_;
  bool fullRepaint_ = false;
  BatchOptions batch_;
  Summarize::Options summarize_;
  std::string text_;
};
