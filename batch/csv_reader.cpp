/*
 * Parses the files line by line into an ExperimentSummary, stopping at the first problem, whose
 * text is all the caller then gets. Each line is recognised as a header, a run or a day of a
 * trace, its fields are checked against the ranges of the settings, and a run goes into the
 * summary at once, while the days of a trace are gathered until their run ends. What only the
 * whole set of rows can show, namely repeated runs and seeds out of range, is checked after the
 * last file from a small record kept of each run. The plan is set last, since it is derived from
 * those seeds.
 */
#include "batch/csv_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "batch/batch_report.h"

namespace {

constexpr std::size_t SETTINGS = SettingTable::COUNT;
// The settings, the rng, the seed, then a run's days, final counts and outcome, or a day's
// number and counts.
constexpr std::size_t RUN_FIELDS = SETTINGS + 2 + 4;
// One field fewer than a run, which has an outcome at its end; this difference is what tells the
// two kinds of row apart in a file without a header.
constexpr std::size_t TRACE_FIELDS = SETTINGS + 2 + 3;

enum class Kind { Unknown, Runs, Trace };

// Where a row was read: an index into the paths and a line number counted from 1, kept so that a
// later message can point back to it.
struct Place {
  std::size_t file;
  std::uint64_t line;
};

using Key = std::array<int, SETTINGS>;

// A run of the experiment: its combination's settings and its seed.
struct RunKey {
  Key settings;
  std::uint32_t seed;
  // Orders by settings, then seed. The map of traced runs needs it, and readDay tests equality
  // with it, as neither run being less than the other.
  bool operator<(const RunKey& other) const {
    return std::tie(settings, seed) < std::tie(other.settings, other.seed);
  }
};

class Reader {
 public:
  explicit Reader(const std::vector<std::string>& paths) : paths_(paths) {}

  // Good for one call, as the summary is moved out at the end. The last trace has no following row
  // to close it, so it is closed here, before the checks over all the runs.
  std::optional<ExperimentSummary> read(std::string& why) {
    for (std::size_t file = 0; file < paths_.size(); ++file) {
      if (!readFile(file)) break;
    }
    if (problem_.empty()) finishTraceRun();
    if (problem_.empty()) checkRuns();
    if (!problem_.empty()) {
      why = problem_;
      return std::nullopt;
    }
    return std::move(summary_);
  }

 private:
  std::string where(const Place& place) const {
    return paths_[place.file] + ':' + std::to_string(place.line);
  }
  // Always returns false, so that a caller can record the problem and give up in one statement.
  bool fail(const Place& place, const std::string& what) {
    problem_ = where(place) + ": " + what;
    return false;
  }

  bool readFile(std::size_t file) {
    finishTraceRun();  // a run's days are all in one file
    std::ifstream stream(paths_[file], std::ios::binary);
    if (!stream) {
      problem_ = "cannot read '" + paths_[file] + "': " + std::strerror(errno);
      return false;
    }
    Kind kind = Kind::Unknown;
    std::string line;
    Place place{file, 0};
    while (std::getline(stream, line)) {
      ++place.line;
      // getline succeeds and sets eof together only when the text ran out before a line end. A
      // file that ends properly gives its last line without eof, and the next call then fails and
      // ends the loop. Without this test a number cut short, such as 12 from 123, could pass as
      // whole.
      if (stream.eof()) return fail(place, "the last line is cut short (it has no line end)");
      if (!readLine(place, line, kind)) return false;
    }
    // The loop ends in the same way at the end of the file and on a read error; bad() tells them
    // apart, so a partly read file is not taken for a complete one.
    if (stream.bad()) {
      problem_ = "cannot read '" + paths_[file] + "': " + std::strerror(errno);
      return false;
    }
    return true;
  }

  bool readLine(const Place& place, const std::string& line, Kind& kind) {
    // getline dropped the line end, which the headers compared with include.
    const std::string withEnd = line + '\n';
    const bool runsHeader = withEnd == BatchReport::csvHeader();
    const bool traceHeader = withEnd == BatchReport::traceHeader();
    // A row of data starts with a number, so a line that starts with this column name can only be
    // a header; one that matches neither known header is refused here rather than as a bad number.
    if (runsHeader || traceHeader || line.rfind("size,", 0) == 0) {
      if (!runsHeader && !traceHeader) {
        return fail(place, "not the header of this program's CSV or trace");
      }
      if (place.line != 1) return fail(place, "a header in the middle of the rows");
      kind = runsHeader ? Kind::Runs : Kind::Trace;
      return true;
    }
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    // Splits at every comma, keeping empty fields, so "1,,2" gives three. After the last comma the
    // length passed to substr is larger than what is left, and substr stops at the end of the
    // line.
    for (;;) {
      const std::string::size_type comma = line.find(',', start);
      fields.push_back(line.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    const Kind rowKind = fields.size() == RUN_FIELDS     ? Kind::Runs
                         : fields.size() == TRACE_FIELDS ? Kind::Trace
                                                         : Kind::Unknown;
    if (rowKind == Kind::Unknown) {
      return fail(place, std::to_string(fields.size()) + " fields, not " +
                             std::to_string(RUN_FIELDS) + " (a run) or " +
                             std::to_string(TRACE_FIELDS) + " (a day of a trace)");
    }
    // Without a header the first row settles the kind of the file, and later rows must agree with
    // it.
    if (kind == Kind::Unknown) kind = rowKind;
    if (rowKind != kind) {
      return fail(place, kind == Kind::Runs ? "a day of a trace among the rows of runs"
                                            : "a run among the rows of a trace");
    }
    return readRow(place, fields, kind);
  }

  // A whole number within [low, high] into value.
  bool number(const Place& place, const std::string& field, const char* column,
              std::uint64_t low, std::uint64_t high, std::uint64_t& value) {
    const std::optional<std::uint64_t> read = SettingTable::wholeNumber(field, low, high);
    if (!read) {
      return fail(place, std::string(column) + " takes a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                             field + "'");
    }
    value = *read;
    return true;
  }

  bool readRow(const Place& place, const std::vector<std::string>& fields, Kind kind) {
    Settings settings;
    std::uint64_t value = 0;
    // The entry's id is also its column, so the order of the ids must match the order of the
    // columns in the files.
    for (const SettingTable::Entry& entry : SettingTable::entries()) {
      const auto index = static_cast<std::size_t>(entry.id);
      if (!number(place, fields[index], entry.column, static_cast<std::uint64_t>(entry.low),
                  static_cast<std::uint64_t>(entry.high), value)) {
        return false;
      }
      entry.of(settings) = static_cast<int>(value);
    }
    const std::string& rng = fields[SETTINGS];
    if (rng != "classic" && rng != "stream") {
      return fail(place, "rng takes classic or stream, not '" + rng + "'");
    }
    // The first valid row of any file, run or trace, fixes the rng for all of them. Its place is
    // kept to name both sides of a conflict.
    if (rng_.empty()) {
      rng_ = rng;
      rngPlace_ = place;
    } else if (rng != rng_) {
      return fail(place, "rng " + rng + ", but " + where(rngPlace_) + " has " + rng_ +
                             ": not one experiment");
    }
    if (!number(place, fields[SETTINGS + 1], "seed", 0, UINT32_MAX, value)) return false;
    const auto seed = static_cast<std::uint32_t>(value);
    return kind == Kind::Runs ? readRun(place, fields, settings, seed)
                              : readDay(place, fields, settings, seed);
  }

  // The three numbers after the seed: a day (at most the day limit) and two counts (at most
  // the cells), under these names.
  bool dayAndCounts(const Place& place, const std::vector<std::string>& fields,
                    const Settings& settings, const std::array<const char*, 3>& names,
                    std::uint64_t& day, std::uint64_t& humans, std::uint64_t& zombies) {
    // Widened before multiplying, so that a large size does not overflow an int. The settings must
    // be filled from the row before this is called, as they give the upper limits.
    const std::uint64_t cells = static_cast<std::uint64_t>(settings.size) * settings.size;
    return number(place, fields[SETTINGS + 2], names[0], 0,
                  static_cast<std::uint64_t>(settings.dayLimit), day) &&
           number(place, fields[SETTINGS + 3], names[1], 0, cells, humans) &&
           number(place, fields[SETTINGS + 4], names[2], 0, cells, zombies);
  }

  bool readRun(const Place& place, const std::vector<std::string>& fields,
               const Settings& settings, std::uint32_t seed) {
    std::uint64_t days = 0, humans = 0, zombies = 0;
    if (!dayAndCounts(place, fields, settings, {"the run's days", "final_humans", "final_zombies"},
                      days, humans, zombies)) {
      return false;
    }
    const std::string& name = fields[SETTINGS + 5];
    std::optional<Outcome> outcome;
    for (Outcome candidate : {Outcome::HumansDiedOut, Outcome::ZombiesDiedOut,
                              Outcome::BothDiedOut, Outcome::DayLimit}) {
      if (name == BatchReport::nameOf(candidate)) outcome = candidate;
    }
    if (!outcome) return fail(place, "no outcome is called '" + name + "'");
    // The outcome follows from the counts and the days: a row where it does not is damaged.
    const Outcome expected = humans == 0 && zombies == 0 ? Outcome::BothDiedOut
                             : humans == 0               ? Outcome::HumansDiedOut
                             : zombies == 0              ? Outcome::ZombiesDiedOut
                                                         : Outcome::DayLimit;
    // With a day limit of 100, a row with 5 humans and 3 zombies left must have 100 days. A row
    // with 0 humans and 3 zombies may have any number of days up to 100, since a kind can also die
    // out on the last day.
    if (*outcome != expected ||
        (expected == Outcome::DayLimit && days != static_cast<std::uint64_t>(settings.dayLimit))) {
      return fail(place, "the outcome " + name + " does not follow from the days and counts");
    }
    runs_.push_back({keyOf(settings), seed, place});
    summary_.addRun(settings, static_cast<int>(days), static_cast<int>(humans),
                    static_cast<int>(zombies), *outcome);
    return true;
  }

  bool readDay(const Place& place, const std::vector<std::string>& fields,
               const Settings& settings, std::uint32_t seed) {
    std::uint64_t day = 0, humans = 0, zombies = 0;
    if (!dayAndCounts(place, fields, settings, {"day", "day_humans", "day_zombies"}, day, humans,
                      zombies)) {
      return false;
    }
    const RunKey run{keyOf(settings), seed};
    // No gathered days means that no run is open, and traceRun_ is then left over from an earlier
    // one and must not be compared.
    const bool sameRun = !traceDays_.empty() && !(run < traceRun_) && !(traceRun_ < run);
    if (!sameRun) {
      // Closes the previous run first, while traceSettings_ still holds its settings.
      finishTraceRun();
      if (day != 0) return fail(place, "a run's trace starts at day " + std::to_string(day) + ", not 0");
      // Remembers the row of day 0 for every run traced, across all files, so a second trace of
      // the same run is refused even when others lie between.
      const auto [earlier, added] = tracedRuns_.emplace(run, place);
      if (!added) return fail(place, "the trace of this run again (first at " + where(earlier->second) + ")");
      traceRun_ = run;
      traceSettings_ = settings;
    } else if (day != traceDays_.size()) {
      return fail(place, "day " + std::to_string(day) + " after day " +
                             std::to_string(traceDays_.size() - 1) + " of the same run");
    }
    traceDays_.push_back({static_cast<int>(humans), static_cast<int>(zombies)});
    return true;
  }

  // Does nothing when no run is open, so it can be called at every point where a run might end: a
  // new run, a new file and the end of the input.
  void finishTraceRun() {
    if (traceDays_.empty()) return;
    summary_.addTrace(traceSettings_, traceDays_);
    traceDays_.clear();
  }

  static Key keyOf(const Settings& settings) {
    Key key{};
    for (const SettingTable::Entry& entry : SettingTable::entries()) {
      key[static_cast<std::size_t>(entry.id)] = entry.of(settings);
    }
    return key;
  }

  // No run twice; the seeds one run S, S + 1, ... (modulo 2^32) as long as the longest
  // combination.
  void checkRuns() {
    if (runs_.empty()) {
      problem_ = "no rows of runs: give the CSV of the runs (a trace goes beside it)";
      return;
    }
    std::vector<std::size_t> order(runs_.size());
    // Indices are sorted instead of the rows, because the search for a stray seed below goes
    // through runs_ in the order read.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto before = [this](std::size_t a, std::size_t b) {
      // The place breaks ties, so of two equal runs the one read later is reported as the repeat.
      return std::tie(runs_[a].settings, runs_[a].seed, runs_[a].place.file, runs_[a].place.line) <
             std::tie(runs_[b].settings, runs_[b].seed, runs_[b].place.file, runs_[b].place.line);
    };
    std::sort(order.begin(), order.end(), before);
    std::uint64_t longest = 0, length = 0;
    std::set<std::uint32_t> seeds;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const Row& row = runs_[order[i]];
      seeds.insert(row.seed);
      if (i > 0 && runs_[order[i - 1]].settings == row.settings) {
        if (runs_[order[i - 1]].seed == row.seed) {
          fail(row.place, "this run again (the same settings and seed as " +
                              where(runs_[order[i - 1]].place) + ")");
          return;
        }
        ++length;
      } else {
        length = 1;
      }
      longest = std::max(longest, length);
    }
    // The first seed: the one after the widest gap between the seeds, going round.
    std::uint32_t first = *seeds.begin();
    std::uint64_t widest = 0;
    std::uint32_t previous = *seeds.rbegin();
    // Starting from the largest seed makes the first gap the one across zero. For seeds 0, 1 and
    // 4294967295 the gaps are 1, 1 and 4294967294, so the first seed is 4294967295. A lone seed
    // has gap 0 and needs the extra condition.
    for (std::uint32_t seed : seeds) {
      const std::uint64_t gap = static_cast<std::uint32_t>(seed - previous);
      if (gap > widest || seeds.size() == 1) {
        widest = gap;
        first = seed;
      }
      previous = seed;
    }
    // The first row, as read, whose seed lies outside the run of seeds.
    const Row* outside = nullptr;
    for (const Row& row : runs_) {
      // The unsigned difference is the offset from the first seed, going round past zero: with
      // first 4294967295 and longest 3, seed 1 has offset 2 and belongs, while seed 2 has offset 3
      // and does not. The longest combination therefore fills the whole range, but a shorter one
      // may lack some of its seeds.
      if (static_cast<std::uint32_t>(row.seed - first) >= longest) {
        outside = &row;
        break;
      }
    }
    if (outside != nullptr) {
      fail(outside->place, "seed " + std::to_string(outside->seed) +
                               " is not of this experiment, whose seeds run from " +
                               std::to_string(first) + " for " + std::to_string(longest) +
                               " runs per combination");
      return;
    }
    const RandomPlan::Picks picks =
        rng_ == "stream" ? RandomPlan::Picks::Stream : RandomPlan::Picks::Classic;
    // The planned number of combinations is taken to be the number found with runs, as the rows
    // carry no other record of it.
    summary_.setPlan(first, picks, summary_.combinations().size(), longest);
  }

  struct Row {
    Key settings;
    std::uint32_t seed;
    Place place;
  };

  // A reference, so the caller's paths must outlive the reader.
  const std::vector<std::string>& paths_;
  ExperimentSummary summary_;
  std::string problem_;
  std::string rng_;
  Place rngPlace_{0, 0};
  std::vector<Row> runs_;
  // The trace's run being read: its days so far.
  RunKey traceRun_{};
  Settings traceSettings_;
  // Empty exactly when no run of a trace is open.
  std::vector<DayCount> traceDays_;
  std::map<RunKey, Place> tracedRuns_;
};

}  // namespace

std::optional<ExperimentSummary> CsvReader::read(const std::vector<std::string>& paths,
                                                 std::string& why) {
  return Reader(paths).read(why);
}
