// The summary's figures: Wilson intervals against their closed forms, the days' mean, sd,
// median and quartiles (odd and even runs), the trace's bands with ended runs carried; the
// text fits 100 columns with three long swept settings and names both dying out only when it
// happened; the text plot. CsvReader: parts in any order make the whole's summary, and each
// kind of damaged or mixed input is refused with its file and line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_report.h"
#include "batch/combination_summary.h"
#include "batch/csv_reader.h"
#include "batch/experiment_summary.h"
#include "batch/summary_table.h"
#include "batch/text_plot.h"
#include "batch/trace_summary.h"

namespace {

// Checks CombinationSummary::wilson against values worked out without calling it. With z2 about
// 3.8415, 0 of 10 must give 0 to 3.8415 / 13.8415, about 0.2775, and 0 of 100 must give 0 to about
// 0.0370, so the interval keeps a width even when an outcome was not seen. For 50 of 100 the half
// width is 1.96 / 1.0384 x sqrt(0.0025 + 0.000096), about 0.0962, which makes 0.4038 to 0.5962;
// the 40000 is 4 x 100 squared.
TEST(CombinationSummaryTest, WilsonIntervalsMeetTheirClosedForms) {
  const double z2 = 1.959963984540054 * 1.959963984540054;
  struct Case {
    std::uint64_t successes, trials;
    double low, high;
  };
  // None or all: the far bound is n / (n + z^2) from the other end; the middle: symmetric.
  const Case cases[] = {
      {0, 10, 0.0, z2 / (10 + z2)},
      {10, 10, 10 / (10 + z2), 1.0},
      {0, 100, 0.0, z2 / (100 + z2)},
      {50, 100, 0.5 - 1.959963984540054 / (1 + z2 / 100) * std::sqrt(0.25 / 100 + z2 / 40000),
       0.5 + 1.959963984540054 / (1 + z2 / 100) * std::sqrt(0.25 / 100 + z2 / 40000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.successes) + " of " + std::to_string(c.trials));
    const CombinationSummary::Interval interval = CombinationSummary::wilson(c.successes, c.trials);
    EXPECT_NEAR(interval.low, c.low, 1e-6);
    EXPECT_NEAR(interval.high, c.high, 1e-6);
  }
  // k of n is the mirror of n - k of n.
  for (std::uint64_t k : {1, 3, 17, 50}) {
    // The numbers are unsigned, so k must not go above 100 or 100 - k would wrap. At k = 50 the
    // mirror is the interval itself, which checks that it is symmetric about one half.
    const CombinationSummary::Interval interval = CombinationSummary::wilson(k, 100);
    const CombinationSummary::Interval mirror = CombinationSummary::wilson(100 - k, 100);
    EXPECT_NEAR(interval.low, 1 - mirror.high, 1e-12) << k;
    EXPECT_NEAR(interval.high, 1 - mirror.low, 1e-12) << k;
    // For these k the observed share lies strictly inside its interval; with none or all of the
    // trials it would sit on a bound instead, as in the cases above.
    EXPECT_LT(interval.low, k / 100.0);
    EXPECT_GT(interval.high, k / 100.0);
  }
}

// The one summary grows through the test, so every expectation holds for the runs added up to that
// line, and moving an add changes the numbers below it. The runs arrive unsorted on purpose of the
// check: daysAt has to answer by sorted order, and asking it between two adds must not spoil later
// answers.
TEST(CombinationSummaryTest, DaysMeanSpreadMedianAndQuartiles) {
  CombinationSummary summary;
  summary.add(300, 10, 2, Outcome::DayLimit);
  summary.add(40, 0, 7, Outcome::HumansDiedOut);
  summary.add(10, 50, 0, Outcome::ZombiesDiedOut);
  EXPECT_EQ(summary.daysAt(0.5), 40);  // 10 40 300
  EXPECT_NEAR(summary.meanDays(), 350.0 / 3, 1e-9);
  // Deviations -76.67, -106.67, 183.33 from the mean: squares 51,766.67 over n - 1 = 2.
  EXPECT_NEAR(summary.sdDays(), std::sqrt((76.0 + 2.0 / 3) * (76.0 + 2.0 / 3) +
                                          (106.0 + 2.0 / 3) * (106.0 + 2.0 / 3) +
                                          (183.0 + 1.0 / 3) * (183.0 + 1.0 / 3)) /
                                    std::sqrt(2.0),
              1e-9);
  // The final counts are averaged over all runs, whatever their outcome: humans (10 + 0 + 50) / 3
  // = 20 and zombies (2 + 7 + 0) / 3 = 3.
  EXPECT_NEAR(summary.meanHumans(), 20, 1e-12);
  EXPECT_NEAR(summary.meanZombies(), 3, 1e-12);
  EXPECT_NEAR(summary.share(Outcome::DayLimit), 1.0 / 3, 1e-12);
  summary.add(40, 0, 9, Outcome::HumansDiedOut);
  EXPECT_EQ(summary.daysAt(0.5), 40);  // 10 40 40 300
  summary.add(300, 1, 1, Outcome::DayLimit);
  summary.add(301, 1, 1, Outcome::DayLimit);
  // 10 40 40 300 300 301: positions 1.25, 2.5 and 3.75.
  EXPECT_EQ(summary.daysAt(0.5), 170);
  EXPECT_EQ(summary.daysAt(0.25), 40);
  EXPECT_EQ(summary.daysAt(0.75), 300);
  // The ends of the range for p are the smallest and the largest value; at p = 1 there is no value
  // above to interpolate towards.
  EXPECT_EQ(summary.daysAt(0), 10);
  EXPECT_EQ(summary.daysAt(1), 301);
  summary.add(20, 0, 1, Outcome::HumansDiedOut);
  // 10 20 40 40 300 300 301: position 1.5 lies between 20 and 40.
  EXPECT_EQ(summary.daysAt(0.25), 30);
  EXPECT_EQ(summary.runs(), 7u);
  CombinationSummary one;
  one.add(5, 1, 0, Outcome::ZombiesDiedOut);
  // A single run leaves n - 1 = 0 as the divisor of the spread, so the expected answer is a plain
  // 0, not NaN. Its only value is also every quantile.
  EXPECT_EQ(one.sdDays(), 0);
  EXPECT_EQ(one.daysAt(0.25), 5);
}

// Each run is a list of {humans, zombies} pairs, one per day from day 0. A run that ended must
// keep counting with its last pair until the longest run ends; otherwise later days would average
// only the survivors. On day 2 the humans' mean is 216 / 10 = 21.6, while the nine longer runs
// alone would give 24.
TEST(TraceSummaryTest, RunsThatEndedCountWithTheirFinalCounts) {
  TraceSummary trace;
  // Ten runs: nine that last three days, and one that ends on day 1 with 0 humans, 8 zombies.
  for (int run = 0; run < 9; ++run) trace.addRun({{10, 1}, {10 + run, 2}, {20 + run, 3}});
  trace.addRun({{10, 1}, {0, 8}});
  const std::vector<TraceSummary::Day> days = trace.days();
  ASSERT_EQ(days.size(), 3u);
  // On day 0 the ten runs agree, so the mean and both ends of the band coincide.
  EXPECT_EQ(days[0].humans.mean, 10);
  EXPECT_EQ(days[0].humans.low, 10);
  EXPECT_EQ(days[0].humans.high, 10);
  // Day 2: 20 ... 28 and the ended run's 0; the 10th percentile is the 1st of 10, the 90th the
  // 9th.
  EXPECT_NEAR(days[2].humans.mean, (20 * 9 + 36) / 10.0, 1e-12);
  EXPECT_EQ(days[2].humans.low, 0);
  // The bands take a value that occurred, by rank, unlike daysAt, which interpolates. Sorted, day
  // 2 is 0, 20, 21 ... 28: the 9th is 27, where interpolation would give 27.1, and the 1st is 0,
  // where it would give 18.
  EXPECT_EQ(days[2].humans.high, 27);
  EXPECT_NEAR(days[2].zombies.mean, (3 * 9 + 8) / 10.0, 1e-12);
  // Nine runs have 3 zombies and the ended one 8, so the 8 is the 10th value and stays outside the
  // band, though it lifts the mean to 3.5.
  EXPECT_EQ(days[2].zombies.high, 3);
  EXPECT_EQ(days[1].zombies.high, 2);
}

// An experiment with three swept settings of the longest names, its figures as wide as they go
// in a city of 20 x 20 with a day limit of 9999.
ExperimentSummary wideExperiment(bool bothDiedOut) {
  // The arguments are the first seed, the way of picking, the planned combinations and the runs of
  // each. The 8 must match the 2 x 2 x 2 values of the loops below, and the 1000 the inner loop.
  // The size, zombies and starve are left at the defaults of Settings, which the tests below
  // expect to be 20, 5 and 3.
  ExperimentSummary summary(4000000000u, RandomPlan::Picks::Stream, 8, 1000);
  for (int breed : {1000000, 2000000}) {
    for (int human : {999999, 1000000}) {
      for (int humans : {0, 100}) {
        Settings settings;
        settings.zombieBreed = breed;
        settings.humanBreed = human;
        settings.humans = humans;
        settings.dayLimit = 9999;
        for (int run = 0; run < 1000; ++run) {
          // With bothDiedOut, the four combinations without humans end that way in all their runs.
          // Otherwise the outcomes rotate: run % 3 == 0 holds for 0, 3 ... 999, which is 334 of
          // 1000 runs, and the other two get 333 each.
          const Outcome outcome = bothDiedOut && humans == 0 ? Outcome::BothDiedOut
                                  : run % 3 == 0             ? Outcome::HumansDiedOut
                                  : run % 3 == 1             ? Outcome::ZombiesDiedOut
                                                             : Outcome::DayLimit;
          // Runs at the day limit last 9999 days, the others at most 999 x 9 = 8991. The counts
          // are chosen for their width, up to the 400 cells of the city, and do not fit the
          // outcomes; rows like these would be refused by CsvReader.
          summary.addRun(settings, run % 3 == 2 ? 9999 : run * 9, 400, 399, outcome);
        }
      }
    }
  }
  return summary;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // getline drops the line ends, and the newline that closes the text adds no empty last line.
  // Blank lines inside the text are kept, so the tests can index lines by their place.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(SummaryTableTest, FitsOneHundredColumnsWithThreeSweptSettings) {
  const std::string text = SummaryTable::text(wideExperiment(false));
  for (const std::string& line : linesOf(text)) {
    EXPECT_LE(line.size(), 100u) << line;
  }
  // One row per combination in each table, under the swept settings' names.
  const std::vector<std::string> lines = linesOf(text);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "held: size 20, zombies 5, starve 3, days 9999");
  // The swept settings appear in the order of the CSV's columns, not in the order of the loops
  // that added the runs.
  EXPECT_EQ(lines[3].rfind("humans  human-breed  zombie-breed  runs", 0), 0u) << lines[3];
  EXPECT_EQ(text.find("both died out"), std::string::npos);
  EXPECT_NE(SummaryTable::text(wideExperiment(true)).find("both died out"), std::string::npos);
}

TEST(SummaryTableTest, CsvHasAStableHeaderAndARowPerCombination) {
  const std::string csv = SummaryTable::csv(wideExperiment(false));
  const std::vector<std::string> lines = linesOf(csv);
  ASSERT_EQ(lines.size(), 9u);
  // csvHeader ends in a newline, which linesOf took off, so it is put back for the comparison.
  EXPECT_EQ(lines[0] + '\n', SummaryTable::csvHeader());
  EXPECT_EQ(lines[0].rfind("size,humans,zombies,human_breed,zombie_breed,starve,day_limit,rng,runs,"
                           "humans_died_out_share,humans_died_out_low,humans_died_out_high,",
                           0),
            0u);
  // The first row is the combination with the lowest values, and 0.334000 is its 334 runs of 1000
  // in which the humans died out.
  EXPECT_EQ(lines[1].rfind("20,0,5,999999,1000000,3,9999,stream,1000,0.334000,", 0), 0u) << lines[1];
}

TEST(TextPlotTest, ABarPerValueOfTheFirstSweptSetting) {
  ExperimentSummary summary(1, RandomPlan::Picks::Classic, 2, 4);
  Settings settings;
  for (int starve : {1, 12}) {
    settings.starve = starve;
    // Starve 1: all four zombies died out; 12: one of each other kind, two at the day limit.
    for (int run = 0; run < 4; ++run) {
      const Outcome outcome = starve == 1   ? Outcome::ZombiesDiedOut
                              : run == 0    ? Outcome::HumansDiedOut
                              : run == 1    ? Outcome::ZombiesDiedOut
                                            : Outcome::DayLimit;
      summary.addRun(settings, 10, 1, 1, outcome);
    }
  }
  const std::vector<std::string> lines = linesOf(TextPlot::of(summary));
  ASSERT_EQ(lines.size(), 4u);
  // Each bar is 50 characters wide and its letter names the side that is left: H where the zombies
  // died out, Z where the humans did. The label is padded on the left to the width of "starve 12",
  // so that the bars line up.
  EXPECT_EQ(lines[2], " starve 1 |" + std::string(50, 'H') + "|");
  // A quarter of 50 is 12.5, yet the parts must fill exactly 50: one quarter gets 13, the other
  // 12, and the half at the day limit 25.
  EXPECT_EQ(lines[3], "starve 12 |" + std::string(13, 'Z') + std::string(12, 'H') +
                          std::string(25, '.') + "|");
  // Nothing swept: no plot.
  ExperimentSummary single(1, RandomPlan::Picks::Classic, 1, 1);
  single.addRun(settings, 10, 1, 1, Outcome::DayLimit);
  EXPECT_EQ(TextPlot::of(single), "");
}

// Files of CSV text in the test's temporary folder.
class CsvFiles {
 public:
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "summary_test_" + name;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is handed to a reader. Binary mode keeps the line ends as written. Writing a
    // name again replaces the file.
    std::ofstream(path, std::ios::binary) << text;
    paths_.push_back(path);
    return path;
  }
  // The files go with the object, so it has to outlive every read of its paths.
  ~CsvFiles() {
    for (const std::string& path : paths_) std::remove(path.c_str());
  }

 private:
  std::vector<std::string> paths_;
};

// The headers come from the code that writes them, so a changed column there reaches these tests.
// Both end in a newline, and rows can be appended directly.
const std::string HEADER = BatchReport::csvHeader();
const std::string TRACE_HEADER = BatchReport::traceHeader();
// Two combinations (zombies 4 and 6) of three runs, seeds 7 to 9.
const std::string ROWS[] = {
    "12,40,4,3,8,3,200,classic,7,200,5,2,day_limit\n",
    "12,40,4,3,8,3,200,classic,8,31,0,9,humans_died_out\n",
    "12,40,4,3,8,3,200,classic,9,12,40,0,zombies_died_out\n",
    "12,40,6,3,8,3,200,classic,7,50,0,3,humans_died_out\n",
    "12,40,6,3,8,3,200,classic,8,200,1,1,day_limit\n",
    "12,40,6,3,8,3,200,classic,9,13,30,0,zombies_died_out\n",
};

// The range is half open, and end must not exceed the six rows.
std::string rows(std::size_t first, std::size_t end) {
  std::string text;
  for (std::size_t i = first; i < end; ++i) text += ROWS[i];
  return text;
}

TEST(CsvReaderTest, PartsInAnyOrderGiveTheSummaryOfTheWhole) {
  CsvFiles files;
  std::string why;
  const auto whole = CsvReader::read({files.write("whole.csv", HEADER + rows(0, 6))}, why);
  ASSERT_TRUE(whole) << why;
  EXPECT_EQ(whole->seed(), 7u);
  EXPECT_EQ(whole->runsPerCombination(), 3u);
  EXPECT_EQ(whole->plannedCombinations(), 2u);
  // Only the first part has a header, as when one file is split. The cuts fall inside the
  // combinations: zombies 4 has its seeds 7 and 8 in part1 and 9 in part2, zombies 6 its seed 7 in
  // part2 and the rest in part3.
  const std::string part1 = files.write("part1.csv", HEADER + rows(0, 2));
  const std::string part2 = files.write("part2.csv", rows(2, 4));
  const std::string part3 = files.write("part3.csv", rows(4, 6));
  const std::string empty = files.write("part4.csv", "");  // a part with no rows
  // The first row read has seed 8, so the experiment's seed 7 cannot simply be taken from it.
  const auto parts = CsvReader::read({part3, empty, part1, part2}, why);
  ASSERT_TRUE(parts) << why;
  EXPECT_EQ(SummaryTable::text(*parts), SummaryTable::text(*whole));
  EXPECT_EQ(SummaryTable::csv(*parts), SummaryTable::csv(*whole));
  EXPECT_EQ(parts->seed(), 7u);
  // Seeds that wrap round 2^32 are still one run of seeds.
  const auto wrapped = CsvReader::read(
      {files.write("wrapped.csv", "12,40,4,3,8,3,200,stream,4294967295,12,40,0,zombies_died_out\n"
                                  "12,40,4,3,8,3,200,stream,0,12,40,0,zombies_died_out\n")},
      why);
  ASSERT_TRUE(wrapped) << why;
  // The first seed is the one that starts the unbroken run, 4294967295 followed by 0, not the
  // smallest number.
  EXPECT_EQ(wrapped->seed(), 4294967295u);
  EXPECT_EQ(wrapped->picks(), RandomPlan::Picks::Stream);
}

TEST(CsvReaderTest, ATraceBesideTheRowsGivesTheDays) {
  CsvFiles files;
  std::string why;
  const auto read = CsvReader::read(
      {files.write("runs.csv", HEADER + ROWS[2]),
       files.write("trace.csv", TRACE_HEADER + "12,40,4,3,8,3,200,classic,9,0,40,4\n"
                                               "12,40,4,3,8,3,200,classic,9,1,41,2\n")},
      why);
  ASSERT_TRUE(read) << why;
  ASSERT_TRUE(read->traced());
  // A row of a trace has 12 fields, ending in day, humans and zombies, against 13 for a run. With
  // one run traced, each mean is that run's own count.
  const std::vector<TraceSummary::Day> days = read->combinations()[0]->trace.days();
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[1].humans.mean, 41);
  EXPECT_EQ(days[1].zombies.mean, 2);
}

TEST(CsvReaderTest, MixedOrDamagedInputIsRefusedWithItsFileAndLine) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // the first named a.csv, the next b.csv, ...
    std::string problem;             // the start of the refusal
  };
  const std::string good = HEADER + rows(0, 3);
  const Case cases[] = {
      {"another header", {"size,humans,zombies\n" + rows(0, 1)}, "a.csv:1: not the header"},
      {"a header in the middle", {good + HEADER}, "a.csv:5: a header in the middle"},
      {"a last line cut short", {HEADER + ROWS[0] + "12,40,4,3,8,3,200,class"}, "a.csv:3: the last line is cut short"},
      {"too few fields", {HEADER + "12,40,4,3,8\n"}, "a.csv:2: 5 fields, not 13"},
      {"a value out of range", {HEADER + "0,40,4,3,8,3,200,classic,7,200,5,2,day_limit\n"},
       "a.csv:2: size takes a whole number from 1 to 1000, not '0'"},
      {"not a number", {HEADER + "12,40,4,3,8,3,200,classic,x,200,5,2,day_limit\n"},
       "a.csv:2: seed takes"},
      {"an unknown rng", {HEADER + "12,40,4,3,8,3,200,other,7,200,5,2,day_limit\n"},
       "a.csv:2: rng takes classic or stream"},
      {"an unknown outcome", {HEADER + "12,40,4,3,8,3,200,classic,7,200,5,2,won\n"},
       "a.csv:2: no outcome is called 'won'"},
      {"an outcome against the counts", {HEADER + "12,40,4,3,8,3,200,classic,7,200,5,2,humans_died_out\n"},
       "a.csv:2: the outcome humans_died_out does not follow"},
      {"two rngs", {good, "12,40,6,3,8,3,200,stream,7,50,0,3,humans_died_out\n"},
       "b.csv:1: rng stream, but a.csv:2 has classic"},
      {"a row twice", {good, rows(3, 6), ROWS[1]}, "c.csv:1: this run again (the same settings and seed as a.csv:3)"},
      {"the same part twice", {good, good}, "b.csv:2: this run again (the same settings and seed as a.csv:2)"},
      {"another seed's runs", {good, "12,40,4,3,8,3,200,classic,90,12,40,0,zombies_died_out\n"},
       "b.csv:1: seed 90 is not of this experiment"},
      {"a trace among runs", {good + "12,40,4,3,8,3,200,classic,7,0,40,4\n"},
       "a.csv:5: a day of a trace among the rows of runs"},
      {"a trace's day missing", {good, TRACE_HEADER + "12,40,4,3,8,3,200,classic,7,0,40,4\n12,40,4,3,8,3,200,classic,7,2,40,4\n"},
       "b.csv:3: day 2 after day 0 of the same run"},
      {"a trace not from day 0", {good, "12,40,4,3,8,3,200,classic,7,3,40,4\n"},
       "b.csv:1: a run's trace starts at day 3"},
      {"a run traced twice", {good, TRACE_HEADER + "12,40,4,3,8,3,200,classic,7,0,40,4\n", "12,40,4,3,8,3,200,classic,7,0,40,4\n"},
       "c.csv:1: the trace of this run again (first at b.csv:2)"},
      {"a trace alone", {TRACE_HEADER + "12,40,4,3,8,3,200,classic,7,0,40,4\n"}, "no rows of runs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so that its files are gone before the next case reuses the names
    // a.csv, b.csv and c.csv.
    CsvFiles files;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      paths.push_back(files.write(std::string(1, static_cast<char>('a' + i)) + ".csv", c.files[i]));
    }
    std::string why;
    EXPECT_FALSE(CsvReader::read(paths, why));
    const std::string prefix = ::testing::TempDir() + "summary_test_";
    std::string shown = why;
    // A refusal can name two files, so the folder and prefix are removed wherever they occur. The
    // prefix must stay the same as the one CsvFiles::write puts before a name, or no expected text
    // would match.
    for (std::size_t at; (at = shown.find(prefix)) != std::string::npos;) shown.erase(at, prefix.size());
    EXPECT_EQ(shown.rfind(c.problem, 0), 0u) << shown;
  }
  std::string why;
  EXPECT_FALSE(CsvReader::read({::testing::TempDir() + "summary_test_none.csv"}, why));
  EXPECT_EQ(why.rfind("cannot read '", 0), 0u) << why;
}

}  // namespace
