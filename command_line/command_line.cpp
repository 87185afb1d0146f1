#include "command_line/command_line.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#ifndef ZOMBIE_CITY_VERSION
#define ZOMBIE_CITY_VERSION "unknown"
#endif

namespace {

const char TRY_HELP[] = "Try 'zombie-city --help'.\n";
const char ABOUT[] = "Humans and zombies on a city grid, drawn a day at a time.";

constexpr std::uint64_t INT_LIMIT = INT_MAX;
constexpr std::uint64_t MOST_CREATURES =
    static_cast<std::uint64_t>(CommandLine::MAX_SIZE) * CommandLine::MAX_SIZE;

// Digits only (no sign, no blank), within [low, high].
std::optional<std::uint64_t> wholeNumber(const std::string& text, std::uint64_t low,
                                         std::uint64_t high) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// An option that takes a whole number: its name, what it means, the values it accepts, and
// where an accepted value goes.
struct NumberOption {
  const char* name;
  const char* valueName;
  const char* meaning;
  std::uint64_t low;
  std::uint64_t high;
  std::function<void(std::uint64_t)> store;
  std::string defaultText;
  std::string given = {};
};

std::string refusal(const std::string& what) { return "zombie-city: " + what + '\n' + TRY_HELP; }

// The setting an option names, if a batch sweeps it.
std::optional<Sweep::Setting> sweeps(const char* option) {
  for (int i = 0; i < Sweep::SETTINGS; ++i) {
    const auto setting = static_cast<Sweep::Setting>(i);
    if (std::string(option) == Sweep::optionOf(setting)) return setting;
  }
  return std::nullopt;
}

// K/M with 1 <= K <= M.
std::optional<BatchOptions::Shard> shardOf(const std::string& text) {
  const std::string::size_type slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::optional<std::uint64_t> parts = wholeNumber(text.substr(slash + 1), 1, UINT32_MAX);
  if (!parts) return std::nullopt;
  const std::optional<std::uint64_t> part = wholeNumber(text.substr(0, slash), 1, *parts);
  if (!part) return std::nullopt;
  BatchOptions::Shard shard;
  shard.part = *part;
  shard.parts = *parts;
  return shard;
}

// What is wrong with a batch's options (after the numbers and the settings), or nothing; the
// options the numbers do not hold are completed here.
std::optional<std::string> batchProblem(BatchOptions& batch, const CLI::App& app,
                                        const std::string& csv, const std::string& trace,
                                        const std::string& shard) {
  if (app.count("--delay") != 0) {
    return "--delay is for runs drawn on screen: a batch does not pause";
  }
  for (const auto& [name, file] : {std::pair{"--csv", &csv}, std::pair{"--trace", &trace}}) {
    if (app.count(name) != 0 && file->empty()) return std::string(name) + " needs a value: a file";
  }
  batch.csvPath = csv;
  batch.tracePath = trace;
  if (app.count("--shard") != 0) {
    const std::optional<BatchOptions::Shard> part = shardOf(shard);
    if (!part) return "--shard takes K/M, part K of M parts with 1 <= K <= M, not '" + shard + "'";
    if (!batch.seed) return "--shard needs --seed S, so that every part runs the same experiment";
    batch.shard = *part;
  }
  if (batch.sweep.crowded()) {
    const Settings example = batch.sweep.crowdedExample();
    const std::string cells = std::to_string(static_cast<long long>(example.size) * example.size);
    return "--humans " + std::to_string(example.humans) + " and --zombies " +
           std::to_string(example.zombies) + " do not fit into the " + cells + " cells of --size " +
           std::to_string(example.size) + ": together at most " + cells;
  }
  const std::optional<std::uint64_t> combinations = batch.sweep.combinations();
  if (!combinations || *combinations > UINT64_MAX / batch.runs) {
    return "the batch would make more than " + std::to_string(UINT64_MAX) + " runs";
  }
  return std::nullopt;
}

}  // namespace

CommandLine CommandLine::parse(int argc, const char* const argv[]) {
  CommandLine line;
  Settings& settings = line.settings_;
  auto intoInt = [](int& target) {
    return [&target](std::uint64_t value) { target = static_cast<int>(value); };
  };
  std::vector<NumberOption> numbers = {
      {"--size", "N", "cells per side", 1, MAX_SIZE, intoInt(settings.size),
       std::to_string(settings.size)},
      {"--humans", "N", "humans at the start", 0, MOST_CREATURES, intoInt(settings.humans),
       std::to_string(settings.humans)},
      {"--zombies", "N", "zombies at the start; with the humans at most size x size", 0,
       MOST_CREATURES, intoInt(settings.zombies), std::to_string(settings.zombies)},
      {"--human-breed", "N", "a human breeds once its breeding count exceeds N", 0, INT_LIMIT,
       intoInt(settings.humanBreed), std::to_string(settings.humanBreed)},
      {"--zombie-breed", "N", "a zombie converts once its breeding count exceeds N", 0, INT_LIMIT,
       intoInt(settings.zombieBreed), std::to_string(settings.zombieBreed)},
      {"--starve", "N", "a zombie starves after more than N walks without a meal", 0, INT_LIMIT,
       intoInt(settings.starve), std::to_string(settings.starve)},
      {"--days", "N", "the day a run ends on", 0, INT_LIMIT, intoInt(settings.dayLimit),
       std::to_string(settings.dayLimit)},
      {"--delay", "MS", "milliseconds between days", 0, INT_LIMIT, intoInt(line.delayMs_),
       std::to_string(line.delayMs_)},
      {"--seed", "S", "replayable runs: run k draws from the seed S + k", 0, UINT32_MAX,
       [&line](std::uint64_t value) { line.plan_.seed = static_cast<std::uint32_t>(value); },
       "the clock"},
      {"--batch", "N", "N runs of every combination of the settings, not drawn: CSV", 1,
       MAX_BATCH_RUNS, [&line](std::uint64_t value) { line.batch_.runs = value; }, "none"},
      {"--jobs", "J", "a batch's worker threads", 1, MAX_JOBS,
       [&line](std::uint64_t value) { line.batch_.jobs = static_cast<int>(value); },
       "the machine's cores"},
  };

  CLI::App app(ABOUT, "zombie-city");
  app.set_help_flag();  // answered here, so that its text can be returned rather than printed
  app.allow_extras();   // refused here, one line naming the first of them
  app.footer("With no options the city is the classic one: " + std::to_string(settings.size) +
             " x " + std::to_string(settings.size) + " cells, " + std::to_string(settings.humans) +
             " humans, " + std::to_string(settings.zombies) + " zombies,\n" +
             std::to_string(line.delayMs_) +
             " ms a day, every pick reseeded with the clock's second.\n\n" +
             "During a run: Space pauses and resumes, . is one day while paused, + and - halve\n"
             "and double the pause, q ends the run. A status line under the board gives the\n"
             "day's humans and zombies, the pace, the seed of a replayable run and the keys; a\n"
             "chart of both populations stands beside the board where the window has room.\n"
             "NO_COLOR turns the colours off; a locale that is not UTF-8 gets an ASCII ruling.\n\n"
             "With --batch N nothing is drawn: each setting from --size to --days takes a\n"
             "list (5,10,20) or a range (5:50:5), every combination runs N times, run i with\n"
             "the seed S + i, and a CSV row per run goes to standard output (a summary to\n"
             "standard error). See zombie-city(6).");
  app.get_formatter()->column_width(20);
  bool help = false;
  bool version = false;
  app.add_flag("-h,--help", help, "show this help and exit");
  app.add_flag("-V,--version", version, "show the version and exit");
  app.add_flag("--full-repaint", line.fullRepaint_)->group("");  // no group: not in the help
  for (NumberOption& number : numbers) {
    app.add_option(number.name, number.given,
                   // The formatter indents what follows a line end.
                   std::string(number.meaning) + '\n' + std::to_string(number.low) + " to " +
                       std::to_string(number.high) + ", default " + number.defaultText)
        ->type_name(number.valueName)
        ->expected(0, 1)  // a missing value is refused below, naming the option
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  // The batch's files and its part, checked below.
  std::string csv;
  std::string trace;
  std::string shard;
  for (CLI::Option* option :
       {app.add_option("--csv", csv, "a batch's CSV into FILE (made anew), not standard output")
            ->type_name("FILE"),
        app.add_option("--trace", trace, "a batch's counts of every day of every run into FILE")
            ->type_name("FILE"),
        app.add_option("--shard", shard,
                       "part K of M of a batch's rows, for one of M machines;\n"
                       "needs --seed; only part 1 writes the CSV header")
            ->type_name("K/M")}) {
    option->expected(0, 1)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  std::string rng;
  app.add_option("--rng", rng,
                 "classic: each pick reseeds with a second and draws once;\n"
                 "stream: each pick takes the next draw of the run's one seeding;\n"
                 "default classic")
      ->type_name("classic|stream")
      ->expected(0, 1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    line.action_ = Action::Refuse;
    line.text_ = refusal(error.what());
    return line;
  }
  if (help) {
    line.action_ = Action::ShowHelp;
    line.text_ = app.help();
    return line;
  }
  if (version) {
    line.action_ = Action::ShowVersion;
    line.text_ = std::string("zombie-city ") + ZOMBIE_CITY_VERSION + '\n';
    return line;
  }
  line.action_ = Action::Refuse;
  const std::vector<std::string> extras = app.remaining();
  if (!extras.empty()) {
    const std::string& first = extras.front();
    line.text_ = refusal(first.size() > 1 && first[0] == '-'
                             ? "unknown option '" + first + "'"
                             : "unexpected argument '" + first + "'; only options are taken");
    return line;
  }
  const bool batch = app.count("--batch") != 0;
  for (NumberOption& number : numbers) {
    if (app.count(number.name) == 0) continue;
    if (batch && sweeps(number.name)) {
      // In a batch a setting takes a list or a range of values.
      std::string why;
      std::optional<SweepValues> values =
          SweepValues::parse(number.given, static_cast<std::int64_t>(number.low),
                             static_cast<std::int64_t>(number.high), why);
      if (!values) {
        line.text_ = refusal(std::string(number.name) + ' ' + why);
        return line;
      }
      line.batch_.sweep.set(*sweeps(number.name), std::move(*values));
      continue;
    }
    const std::string range =
        "a whole number from " + std::to_string(number.low) + " to " + std::to_string(number.high);
    if (number.given.empty()) {
      line.text_ = refusal(std::string(number.name) + " needs a value: " + range);
      return line;
    }
    const std::optional<std::uint64_t> value = wholeNumber(number.given, number.low, number.high);
    if (!value) {
      line.text_ =
          refusal(std::string(number.name) + " takes " + range + ", not '" + number.given + "'");
      return line;
    }
    number.store(*value);
  }
  if (app.count("--rng") != 0) {
    if (rng == "classic" || rng == "stream") {
      line.plan_.picks = rng == "stream" ? RandomPlan::Picks::Stream : RandomPlan::Picks::Classic;
    } else {
      line.text_ = refusal(rng.empty() ? "--rng needs a value: classic or stream"
                                       : "--rng takes classic or stream, not '" + rng + "'");
      return line;
    }
  }
  if (!batch) {
    for (const char* name : {"--jobs", "--csv", "--trace", "--shard"}) {
      if (app.count(name) == 0) continue;
      line.text_ = refusal(std::string(name) + " is for a batch of runs: give --batch N too");
      return line;
    }
  } else {
    line.batch_.seed = line.plan_.seed;
    line.batch_.picks = line.plan_.picks;
    const std::optional<std::string> problem = batchProblem(line.batch_, app, csv, trace, shard);
    if (problem) {
      line.text_ = refusal(*problem);
      return line;
    }
    line.action_ = Action::Batch;
    return line;
  }
  const long long cells = static_cast<long long>(settings.size) * settings.size;
  if (static_cast<long long>(settings.humans) + settings.zombies > cells) {
    line.text_ =
        refusal("--humans " + std::to_string(settings.humans) + " and --zombies " +
                std::to_string(settings.zombies) + " do not fit into the " + std::to_string(cells) +
                " cells of --size " + std::to_string(settings.size) + ": together at most " +
                std::to_string(cells));
    return line;
  }
  line.action_ = Action::Run;
  return line;
}
