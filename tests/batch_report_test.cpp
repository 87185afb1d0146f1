// The batch's tables: a CSV row and the trace's rows hold the settings and the run, the day's
// counts under names of their own; the progress line.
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

// The seed is fixed and the trace stays empty; a test that needs a trace fills it in afterwards.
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
            "day_humans,day_zombies\n");
  RunResult traced = result(2, 3, 0, Outcome::ZombiesDiedOut);
  traced.trace = {{40, 4}, {38, 5}, {3, 0}};
  std::string trace;
  BatchReport::appendTraceRows(trace, someSettings(), RandomPlan::Picks::Classic, traced);
  EXPECT_EQ(trace,
            "12,40,4,2,7,5,300,classic,17,0,40,4\n"
            "12,40,4,2,7,5,300,classic,17,1,38,5\n"
            "12,40,4,2,7,5,300,classic,17,2,3,0\n");
}

TEST(BatchProgressTest, OneLineRewrittenInPlace) {
  // With no time passed and no run done there is no rate to work out, so the rate and the time
  // left are dropped.
  EXPECT_EQ(BatchProgress::text(0, 300, 0), "0 of 300 runs");
  // 100 runs in 4 s make 25 a second; the 200 still to do take 8 s.
  EXPECT_EQ(BatchProgress::text(100, 300, 4), "100 of 300 runs, 25.0 runs/s, 8 s left");
  // 99990 runs at 10 a second take 9999 s, which is 2 h 46 min 39 s; the seconds are dropped.
  EXPECT_EQ(BatchProgress::text(10, 100000, 1), "10 of 100000 runs, 10.0 runs/s, 2 h 46 min left");
  // The first line below is 38 characters long and the second 37, hence its one trailing blank and
  // the 37 spaces that clear it.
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
