// The batch's tables: a CSV row and the trace's rows hold the settings and the run; the
// summary's shares, means and median (odd and even counts of runs); the progress line.
#include "batch/batch_report.h"

#include <gtest/gtest.h>

#include <string>

#include "batch/batch_progress.h"

namespace {

Settings someSettings() {
  Settings settings;
  settings.size = 12;
  settings.humans = 40;
  settings.zombies = 4;
  settings.humanBreed = 2;
  settings.zombieBreed = 7;
  settings.starve = 5;
  settings.dayLimit = 300;
  return settings;
}

RunResult result(int days, int humans, int zombies, Outcome outcome) {
  RunResult run;
  run.seed = 17;
  run.days = days;
  run.humans = humans;
  run.zombies = zombies;
  run.outcome = outcome;
  return run;
}

TEST(BatchReportTest, RowsHoldTheSettingsAndTheRun) {
  EXPECT_EQ(BatchReport::csvHeader(),
            "size,humans,zombies,human_breed,zombie_breed,starve,day_limit,rng,seed,days,"
            "final_humans,final_zombies,outcome\n");
  std::string rows;
  BatchReport::appendCsvRow(rows, someSettings(), RandomPlan::Picks::Stream,
                            result(123, 0, 9, Outcome::HumansDiedOut));
  BatchReport::appendCsvRow(rows, someSettings(), RandomPlan::Picks::Classic,
                            result(300, 5, 2, Outcome::DayLimit));
  EXPECT_EQ(rows,
            "12,40,4,2,7,5,300,stream,17,123,0,9,humans_died_out\n"
            "12,40,4,2,7,5,300,classic,17,300,5,2,day_limit\n");

  EXPECT_EQ(BatchReport::traceHeader(),
            "size,humans,zombies,human_breed,zombie_breed,starve,day_limit,rng,seed,day,"
            "humans,zombies\n");
  RunResult traced = result(2, 3, 0, Outcome::ZombiesDiedOut);
  traced.trace = {{40, 4}, {38, 5}, {3, 0}};
  std::string trace;
  BatchReport::appendTraceRows(trace, someSettings(), RandomPlan::Picks::Classic, traced);
  EXPECT_EQ(trace,
            "12,40,4,2,7,5,300,classic,17,0,40,4\n"
            "12,40,4,2,7,5,300,classic,17,1,38,5\n"
            "12,40,4,2,7,5,300,classic,17,2,3,0\n");
}

TEST(BatchReportTest, SummaryGivesSharesMeansAndTheMedian) {
  BatchReport::Summary summary;
  summary.add(result(300, 10, 2, Outcome::DayLimit));
  summary.add(result(40, 0, 7, Outcome::HumansDiedOut));
  summary.add(result(10, 50, 0, Outcome::ZombiesDiedOut));
  EXPECT_EQ(summary.medianDays(), 40);
  EXPECT_EQ(summary.line(someSettings()),
            "size 12, humans 40, zombies 4, human-breed 2, zombie-breed 7, starve 5, days 300: "
            "3 runs; humans died out 33.3 %, zombies died out 33.3 %, day limit 33.3 %; days "
            "mean 116.7, median 40.0; final humans mean 20.0, zombies mean 3.0\n");
  summary.add(result(40, 0, 9, Outcome::HumansDiedOut));
  EXPECT_EQ(summary.medianDays(), 40);  // 10 40 40 300
  summary.add(result(300, 1, 1, Outcome::DayLimit));
  summary.add(result(301, 1, 1, Outcome::DayLimit));
  EXPECT_EQ(summary.medianDays(), 170);  // 10 40 40 300 300 301
  EXPECT_EQ(summary.runs(), 6u);
}

TEST(BatchReportTest, SummaryNamesBothDyingOutOnlyWhenItHappened) {
  BatchReport::Summary summary;
  summary.add(result(0, 0, 0, Outcome::BothDiedOut));
  const std::string line = summary.line(someSettings());
  EXPECT_NE(line.find("1 run; humans died out 0.0 %, zombies died out 0.0 %, both died out "
                      "100.0 %, day limit 0.0 %"),
            std::string::npos)
      << line;
}

TEST(BatchProgressTest, OneLineRewrittenInPlace) {
  EXPECT_EQ(BatchProgress::text(0, 300, 0), "0 of 300 runs");
  EXPECT_EQ(BatchProgress::text(100, 300, 4), "100 of 300 runs, 25.0 runs/s, 8 s left");
  EXPECT_EQ(BatchProgress::text(10, 100000, 1), "10 of 100000 runs, 10.0 runs/s, 2 h 46 min left");
  BatchProgress progress(300);
  EXPECT_EQ(progress.clear(), "");
  EXPECT_EQ(progress.update(100, 4), "\r100 of 300 runs, 25.0 runs/s, 8 s left");
  // A shorter line covers the rest of the longer one.
  EXPECT_EQ(progress.update(299, 100), "\r299 of 300 runs, 3.0 runs/s, 0 s left ");
  // The column past the last line's end is blank already.
  EXPECT_EQ(progress.clear(), "\r" + std::string(37, ' ') + "\r");
}

TEST(BatchProgressTest, NeverWiderThanTheTerminalAndNoFigurePastAYear) {
  // 30,000,000 s is under a year; a thousand runs a second's worth of a billion years is not.
  EXPECT_EQ(BatchProgress::text(1, 2, 30000000), "1 of 2 runs, 0.0 runs/s, 8333 h 20 min left");
  EXPECT_EQ(BatchProgress::text(1, UINT64_MAX, 1e-3),
            "1 of 18446744073709551615 runs, 1000.0 runs/s, more than a year left");
  BatchProgress progress(300);
  // One column short of the window: the line never reaches its last column.
  EXPECT_EQ(progress.update(100, 4, 30), "\r100 of 300 runs, 25.0 runs/s,");
  // A narrower window: cut again, and blanks over the rest of the longer line.
  EXPECT_EQ(progress.update(100, 4, 12), "\r100 of 300 " + std::string(29 - 11, ' '));
  EXPECT_EQ(progress.clear(), "\r" + std::string(11, ' ') + "\r");
  EXPECT_EQ(progress.update(100, 4, 0), "\r100 of 300 runs, 25.0 runs/s, 8 s left");
}

}  // namespace
