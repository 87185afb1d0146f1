#include "command_line/command_line.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#ifndef ZOMBIE_CITY_VERSION
#define ZOMBIE_CITY_VERSION "unknown"
#endif

// The values are read here rather than by CLI11's ->check(): CLI11 runs its checks before the
// help is looked at (and a value out of range beside --help is to show the help), checks the
// earlier values of a repeated option too (of which the last counts), and words its own
// messages.

namespace {

using Problem = std::optional<std::string>;

const char TRY_HELP[] = "Try 'zombie-city --help'.\n";
const char ABOUT[] = "Humans and zombies on a city grid, drawn a day at a time.";
const char KEYS_AND_SCREEN[] =
    "During a run: Space pauses and resumes, . is one day while paused, + and -\n"
    "halve and double the pause, 0 brings back the first pace, ? shows the keys,\n"
    "q ends the run. A city too big for the window is drawn a character per two\n"
    "cells, or as the part of it that fits, which the arrow keys move. The\n"
    "status line under the board gives the day's humans and zombies, the part\n"
    "shown, the pace, the seed of a replayable run and the keys; a chart of both\n"
    "populations stands beside the board where the window has room. Beside the\n"
    "census a line says who died out on which day, or that the day limit came.\n"
    "NO_COLOR turns the colours off; a locale that is not UTF-8 gets ASCII only.\n\n";

// An option that takes a whole number: its name, what it means, the values it accepts, and
// where an accepted value goes; for a setting of the table, its entry (a batch sweeps it).
struct NumberOption {
  std::string name;
  const char* valueName;
  std::string meaning;
  std::uint64_t low;
  std::uint64_t high;
  std::function<void(std::uint64_t)> store;
  std::string defaultText;
  const SettingTable::Entry* setting = nullptr;
  std::string given = {};
};

// What the options other than numbers and flags hold once parsed.
struct Texts {
  bool help = false;
  bool version = false;
  std::string csv;
  std::string trace;
  std::string shard;
  std::string rng;
  std::string summary;
  std::string report;
  bool quiet = false;
};

std::string refusal(const std::string& what) { return "zombie-city: " + what + '\n' + TRY_HELP; }

// Every setting of the table, into settings.
std::vector<NumberOption> settingOptions(Settings& settings) {
  std::vector<NumberOption> options;
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    int& field = entry.of(settings);
    options.push_back({entry.option(), "N", entry.meaning, static_cast<std::uint64_t>(entry.low),
                       static_cast<std::uint64_t>(entry.high),
                       [&field](std::uint64_t value) { field = static_cast<int>(value); },
                       std::to_string(field), &entry});
  }
  return options;
}

std::string footer(const Settings& defaults, int delayMs) {
  const auto& entries = SettingTable::entries();
  return "With no options the city is the classic one: " + std::to_string(defaults.size) + " x " +
         std::to_string(defaults.size) + " cells, " + std::to_string(defaults.humans) +
         " humans,\n" + std::to_string(defaults.zombies) + " zombies, " + std::to_string(delayMs) +
         " ms a day, every pick reseeded with the clock's second.\n\n" + KEYS_AND_SCREEN +
         "With --batch N nothing is drawn: each setting from " + entries.front().option() + " to " +
         entries.back().option() +
         " takes a\n"
         "list (5,10,20) or a range (5:50:5), every combination runs N times, run i with\n"
         "the seed S + i, and a CSV row per run goes to standard output (a summary to\n"
         "standard error). zombie-city summarize FILE... summarizes such CSVs again\n"
         "(zombie-city summarize --help). See zombie-city(6).";
}

// The options, with their help lines, into app.
void describe(CLI::App& app, std::vector<NumberOption>& numbers, Texts& texts) {
  app.set_help_flag();  // answered by the caller, so that its text can be returned
  app.allow_extras();   // refused by the caller, one line naming the first of them
  // Options are --options on every platform: a path such as /x.csv is a value, not /x.csv.
  app.allow_windows_style_options(false);
  app.get_formatter()->column_width(20);
  app.add_flag("-h,--help", texts.help, "show this help and exit");
  app.add_flag("-V,--version", texts.version, "show the version and exit");
  std::vector<CLI::Option*> options;
  options.reserve(numbers.size());
  for (NumberOption& number : numbers) {
    // The formatter indents what follows a line end.
    options.push_back(app.add_option(number.name, number.given,
                                     number.meaning + '\n' + std::to_string(number.low) + " to " +
                                         std::to_string(number.high) + ", default " +
                                         number.defaultText)
                          ->type_name(number.valueName));
  }
  options.push_back(
      app.add_option("--csv", texts.csv,
                     "a batch's CSV into FILE (- standard output), replacing\nit once the first row is done")
          ->type_name("FILE"));
  options.push_back(
      app.add_option("--trace", texts.trace,
                     "a batch's counts of every day of every run into FILE\n(- standard output, when the CSV has a file)")
          ->type_name("FILE"));
  options.push_back(app.add_option("--summary", texts.summary,
                                   "the summary as CSV into FILE, a row per combination")
                        ->type_name("FILE"));
  options.push_back(app.add_option("--report", texts.report,
                                   "the summary and its plots into FILE, one HTML page")
                        ->type_name("FILE"));
  app.add_flag("--quiet", texts.quiet, "no summary and no plot on the terminal");
  options.push_back(app.add_option("--shard", texts.shard,
                                   "part K of M of a batch's rows, for one of M machines;\n"
                                   "needs --seed; only part 1 writes the CSV header")
                        ->type_name("K/M"));
  options.push_back(app.add_option("--rng", texts.rng,
                                   "classic: each pick reseeds with a second and draws once;\n"
                                   "stream: one seeding a run, each pick the next draw;\n"
                                   "default classic")
                        ->type_name("classic|stream"));
  for (CLI::Option* option : options) {
    // A missing value is refused by the caller, naming the option; the last value counts.
    option->expected(0, 1)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
}

// An argument that is not an option.
Problem extraProblem(const CLI::App& app) {
  const std::vector<std::string> extras = app.remaining();
  if (extras.empty()) return std::nullopt;
  const std::string& first = extras.front();
  return first.size() > 1 && first[0] == '-'
             ? "unknown option '" + first + "'"
             : "unexpected argument '" + first + "'; only options are taken";
}

// The numbers given, stored; in a batch a setting takes a list or a range of values.
Problem numberProblem(std::vector<NumberOption>& numbers, const CLI::App& app, Sweep* sweep) {
  for (NumberOption& number : numbers) {
    if (app.count(number.name) == 0) continue;
    if (sweep != nullptr && number.setting != nullptr) {
      std::string why;
      std::optional<SweepValues> values =
          SweepValues::parse(number.given, static_cast<std::int64_t>(number.low),
                             static_cast<std::int64_t>(number.high), why);
      if (!values) return number.name + ' ' + why;
      sweep->set(number.setting->id, std::move(*values));
      continue;
    }
    const std::string range =
        "a whole number from " + std::to_string(number.low) + " to " + std::to_string(number.high);
    if (number.given.empty()) return number.name + " needs a value: " + range;
    const std::optional<std::uint64_t> value =
        SettingTable::wholeNumber(number.given, number.low, number.high);
    if (!value) return number.name + " takes " + range + ", not '" + number.given + "'";
    number.store(*value);
  }
  return std::nullopt;
}

Problem rngProblem(const CLI::App& app, const std::string& rng, RandomPlan::Picks& picks) {
  if (app.count("--rng") == 0) return std::nullopt;
  if (rng == "classic" || rng == "stream") {
    picks = rng == "stream" ? RandomPlan::Picks::Stream : RandomPlan::Picks::Classic;
    return std::nullopt;
  }
  return rng.empty() ? "--rng needs a value: classic or stream"
                     : "--rng takes classic or stream, not '" + rng + "'";
}

// K/M with 1 <= K <= M.
std::optional<BatchOptions::Shard> shardOf(const std::string& text) {
  const std::string::size_type slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::optional<std::uint64_t> parts =
      SettingTable::wholeNumber(text.substr(slash + 1), 1, UINT32_MAX);
  if (!parts) return std::nullopt;
  const std::optional<std::uint64_t> part =
      SettingTable::wholeNumber(text.substr(0, slash), 1, *parts);
  if (!part) return std::nullopt;
  BatchOptions::Shard shard;
  shard.part = *part;
  shard.parts = *parts;
  return shard;
}

// What is wrong with a batch's options (after the numbers and the settings), or nothing; the
// options the numbers do not hold are completed here. Every combination must fit its city,
// given or not: a run that does not fit would write the rule's refusal among the rows.
Problem batchProblem(BatchOptions& batch, const CLI::App& app, const Texts& texts) {
  if (app.count("--delay") != 0) {
    return "--delay is for runs drawn on screen: a batch does not pause";
  }
  for (const auto& [name, file] :
       {std::pair{"--csv", &texts.csv}, std::pair{"--trace", &texts.trace},
        std::pair{"--summary", &texts.summary}, std::pair{"--report", &texts.report}}) {
    if (app.count(name) != 0 && file->empty()) return std::string(name) + " needs a value: a file";
  }
  batch.csvPath = texts.csv;
  batch.tracePath = texts.trace;
  batch.summaryPath = texts.summary;
  batch.reportPath = texts.report;
  batch.quiet = texts.quiet;
  if (app.count("--shard") != 0) {
    const std::optional<BatchOptions::Shard> part = shardOf(texts.shard);
    if (!part) {
      return "--shard takes K/M, part K of M parts with 1 <= K <= M, not '" + texts.shard + "'";
    }
    if (!batch.seed) return "--shard needs --seed S, so that every part runs the same experiment";
    batch.shard = *part;
  }
  if (batch.sweep.crowded()) return SettingTable::notFitting(batch.sweep.crowdedExample());
  const std::optional<std::uint64_t> combinations = batch.sweep.combinations();
  if (!combinations || *combinations > UINT64_MAX / batch.runs) {
    return "the batch would make more than " + std::to_string(UINT64_MAX) + " runs";
  }
  return std::nullopt;
}

// What is wrong with a run drawn on screen. The population must fit when the command line
// gives any of the size, the humans and the zombies; the defaults alone are used as they are.
Problem runProblem(const CLI::App& app, const Settings& settings) {
  for (const char* name :
       {"--jobs", "--csv", "--trace", "--shard", "--summary", "--report", "--quiet"}) {
    if (app.count(name) != 0) {
      return std::string(name) + " is for a batch of runs: give --batch N too";
    }
  }
  bool populationGiven = false;
  for (SettingTable::Id id :
       {SettingTable::Id::Size, SettingTable::Id::Humans, SettingTable::Id::Zombies}) {
    populationGiven = populationGiven || app.count(SettingTable::of(id).option()) != 0;
  }
  if (populationGiven && !SettingTable::fits(settings)) return SettingTable::notFitting(settings);
  return std::nullopt;
}

// zombie-city summarize FILE... [--summary FILE] [--report FILE] [--quiet]
CommandLine summarizeLine(int argc, const char* const argv[]) {
  CommandLine line;
  CLI::App app("The summary of a batch's CSVs: a whole CSV, or the parts of a sharded one in any "
               "order,\nand their traces.",
               "zombie-city summarize");
  app.set_help_flag();
  app.get_formatter()->column_width(20);
  bool help = false;
  Summarize::Options& options = line.summarizeOptions();
  app.add_flag("-h,--help", help, "show this help and exit");
  app.add_option("FILE", options.files, "a CSV of runs, or a trace, of one experiment")
      ->type_name("");
  for (auto [name, path, meaning] :
       {std::tuple{"--summary", &options.summaryPath, "the summary as CSV into FILE"},
        std::tuple{"--report", &options.reportPath, "the summary and its plots into FILE (HTML)"}}) {
    app.add_option(name, *path, meaning)
        ->type_name("FILE")
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  app.add_flag("--quiet", options.quiet, "no summary on standard output");
  app.footer("The summary goes to standard output; files that are not of one experiment are\n"
             "refused, naming the file and the line. See zombie-city(6).");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    line.refuse(refusal(error.what()));
    return line;
  }
  if (help) {
    line.showHelp(app.help());
    return line;
  }
  for (auto [name, path] : {std::pair{"--summary", &options.summaryPath},
                            std::pair{"--report", &options.reportPath}}) {
    if (app.count(name) != 0 && path->empty()) {
      line.refuse(refusal(std::string(name) + " needs a value: a file"));
      return line;
    }
  }
  if (options.files.empty()) {
    line.refuse(refusal("summarize needs the CSV files to read"));
    return line;
  }
  return line;
}

}  // namespace

CommandLine CommandLine::parse(int argc, const char* const argv[], const Settings& defaults) {
  if (argc > 1 && std::string(argv[1]) == "summarize") {
    CommandLine line = summarizeLine(argc - 1, argv + 1);
    if (line.action_ == Action::Run) line.action_ = Action::Summarize;
    return line;
  }
  CommandLine line;
  line.settings_ = defaults;
  line.batch_.sweep = Sweep(defaults);
  std::vector<NumberOption> numbers = settingOptions(line.settings_);
  numbers.push_back({"--delay", "MS", "milliseconds between days", 0, INT_MAX,
                     [&line](std::uint64_t value) { line.delayMs_ = static_cast<int>(value); },
                     std::to_string(line.delayMs_)});
  numbers.push_back(
      {"--seed", "S", "replayable runs: run k draws from the seed S + k", 0, UINT32_MAX,
       [&line](std::uint64_t value) { line.plan_.seed = static_cast<std::uint32_t>(value); },
       "the clock"});
  numbers.push_back({"--batch", "N", "N runs of every combination of the settings, not drawn: CSV",
                     1, MAX_BATCH_RUNS, [&line](std::uint64_t value) { line.batch_.runs = value; },
                     "none"});
  numbers.push_back({"--jobs", "J", "a batch's worker threads", 1, MAX_JOBS,
                     [&line](std::uint64_t value) { line.batch_.jobs = static_cast<int>(value); },
                     "the machine's cores"});

  CLI::App app(ABOUT, "zombie-city");
  app.footer(footer(defaults, line.delayMs_));
  Texts texts;
  describe(app, numbers, texts);
  app.add_flag("--full-repaint", line.fullRepaint_)->group("");  // no group: not in the help
  line.action_ = Action::Refuse;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    line.text_ = refusal(error.what());
    return line;
  }
  if (texts.help || texts.version) {
    line.action_ = texts.help ? Action::ShowHelp : Action::ShowVersion;
    line.text_ = texts.help ? app.help() : std::string("zombie-city ") + ZOMBIE_CITY_VERSION + '\n';
    return line;
  }
  const bool batch = app.count("--batch") != 0;
  Problem problem = extraProblem(app);
  if (!problem) problem = numberProblem(numbers, app, batch ? &line.batch_.sweep : nullptr);
  if (!problem) problem = rngProblem(app, texts.rng, line.plan_.picks);
  if (!problem && batch) {
    line.batch_.seed = line.plan_.seed;
    line.batch_.picks = line.plan_.picks;
    problem = batchProblem(line.batch_, app, texts);
  } else if (!problem) {
    problem = runProblem(app, line.settings_);
  }
  if (problem) {
    line.text_ = refusal(*problem);
    return line;
  }
  line.action_ = batch ? Action::Batch : Action::Run;
  return line;
}
