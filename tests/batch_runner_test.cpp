// The runs of a batch: each is the run the run control shows for the same seed (day for day,
// and the census), on either kind of picks, also on a worker's reused City; the rows arrive
// in order and are the same for one worker or eight; a listener stops the workers.
#include "batch/batch_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake/fake_console.h"
#include "interactive/run_control.h"
#include "interactive/session.h"
#include "scripted_keys.h"
#include "test_support.h"
#include "world/city.h"

// Names the picks in test listings instead of dumping their bytes.
void PrintTo(RandomPlan::Picks picks, std::ostream* os) {
  *os << (picks == RandomPlan::Picks::Stream ? "stream" : "classic");
}

namespace {

using Picks = RandomPlan::Picks;

// A small city, so that runs end in all three ways within a few hundred days.
Settings smallCity() {
  Settings settings;
  settings.size = 12;
  settings.humans = 40;
  settings.zombies = 4;
  settings.dayLimit = 300;
  return settings;
}

// What a run showed: the counts of every drawn day, then the census.
struct ShownRun {
  std::vector<DayCount> days;  // day 1 first
  int censusDay = -1;
  int censusHumans = -1;
  int censusZombies = -1;
};

int numberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + label.size()));
}

// Reads the days off what the run control drew: each presented day's header, then its board
// up to the status line below it; the census off the text written.
ShownRun readShown(const std::vector<std::string>& days, const std::string& text) {
  const std::string day = " DAY ";
  const std::string census = " CENSUS for DAY ";
  ShownRun shown;
  for (const std::string& drawn : days) {
    std::istringstream rows(drawn);
    std::string row;
    std::getline(rows, row);  // row 0 stays blank
    std::getline(rows, row);
    EXPECT_EQ(numberAfter(row, day), static_cast<int>(shown.days.size()) + 1);
    DayCount count{0, 0};
    while (std::getline(rows, row) && row.rfind("Humans ", 0) != 0) {
      for (char c : row) {
        count.humans += c == 'H';
        count.zombies += c == 'Z';
      }
    }
    shown.days.push_back(count);
  }
  const std::size_t censusAt = text.find(census);
  if (censusAt != std::string::npos) {
    const std::string rest = text.substr(censusAt);
    shown.censusDay = numberAfter(rest, census);
    shown.censusHumans = numberAfter(rest, "Human Count: ");
    shown.censusZombies = numberAfter(rest, "Zombie Count: ");
  }
  return shown;
}

// The interactive session started with this seed: yes to the start, no to another run, on a
// clock that never waits.
ShownRun interactiveRun(const Settings& settings, Picks picks, std::uint32_t seed) {
  RandomPlan plan;
  plan.picks = picks;
  plan.seed = seed;
  City city(settings, plan);
  ConsoleInput input(scriptedKeys(keyScript(std::string("y\rn\r"))));
  std::uint64_t now = 0;
  RunControl control(city, {[&now] { return now; }, [&now](std::uint64_t tick) { now = tick; }});
  Session session(city, input, control);
  CapturedCout out;
  fake_console::forgetDays();
  EXPECT_EQ(session.run(), 0);
  return readShown(fake_console::days(), out.text());
}

std::vector<RunResult> runAll(const Sweep& sweep, std::uint64_t runs, Picks picks, int jobs,
                              bool trace, std::uint32_t firstSeed = 4000) {
  BatchRunner::Plan plan;
  plan.sweep = &sweep;
  plan.runsPerCombination = runs;
  plan.firstSeed = firstSeed;
  plan.picks = picks;
  plan.endRow = *sweep.combinations() * runs;
  plan.jobs = jobs;
  plan.trace = trace;
  std::vector<RunResult> results;
  BatchRunner runner(plan);
  const bool complete = runner.run({[&results](const RunResult& result) {
                                      results.push_back(result);
                                      return true;
                                    },
                                    [] { return true; }});
  EXPECT_TRUE(complete);
  return results;
}

class SameAsOnScreenTest : public ::testing::TestWithParam<Picks> {};

TEST_P(SameAsOnScreenTest, EveryRowIsTheSeededInteractiveRun) {
  const Picks picks = GetParam();
  const Sweep sweep(smallCity());
  // One worker runs them all on one City, cleared between runs.
  const std::vector<RunResult> results = runAll(sweep, 6, picks, 1, true);
  ASSERT_EQ(results.size(), 6u);
  int ended[4] = {};
  for (const RunResult& result : results) {
    SCOPED_TRACE("seed " + std::to_string(result.seed));
    EXPECT_EQ(result.seed, 4000 + result.run);
    const ShownRun shown = interactiveRun(smallCity(), picks, result.seed);
    EXPECT_EQ(shown.censusDay, result.days);
    EXPECT_EQ(shown.censusHumans, result.humans);
    EXPECT_EQ(shown.censusZombies, result.zombies);
    ASSERT_EQ(result.trace.size(), shown.days.size() + 1);
    for (std::size_t day = 1; day < result.trace.size(); ++day) {
      ASSERT_EQ(result.trace[day].humans, shown.days[day - 1].humans) << "day " << day;
      ASSERT_EQ(result.trace[day].zombies, shown.days[day - 1].zombies) << "day " << day;
    }
    EXPECT_EQ(result.trace.front().humans, 40);
    EXPECT_EQ(result.trace.front().zombies, 4);
    ++ended[static_cast<int>(result.outcome)];
  }
  // The seeds are such that the runs do not all end alike.
  EXPECT_LT(ended[static_cast<int>(Outcome::DayLimit)], 6);
}

INSTANTIATE_TEST_SUITE_P(Picks, SameAsOnScreenTest,
                         ::testing::Values(Picks::Classic, Picks::Stream), [](const auto& info) {
                           return info.param == Picks::Stream ? "Stream" : "Classic";
                         });

TEST(BatchRunnerTest, RowsComeInOrderAndDoNotDependOnTheWorkers) {
  Sweep sweep(smallCity());
  std::string why;
  sweep.set(Sweep::Setting::Zombies, *SweepValues::parse("2,6", 0, 100, why));
  sweep.set(Sweep::Setting::Starve, *SweepValues::parse("1:3", 0, 100, why));
  const std::vector<RunResult> one = runAll(sweep, 7, Picks::Stream, 1, true);
  const std::vector<RunResult> eight = runAll(sweep, 7, Picks::Stream, 8, true);
  ASSERT_EQ(one.size(), 6u * 7u);
  ASSERT_EQ(eight.size(), one.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(one[i].row, i);
    EXPECT_EQ(one[i].combination, i / 7);
    EXPECT_EQ(one[i].run, i % 7);
    EXPECT_EQ(one[i].seed, 4000 + i % 7);
    EXPECT_EQ(eight[i].row, one[i].row);
    EXPECT_EQ(eight[i].seed, one[i].seed);
    EXPECT_EQ(eight[i].days, one[i].days);
    EXPECT_EQ(eight[i].humans, one[i].humans);
    EXPECT_EQ(eight[i].zombies, one[i].zombies);
    EXPECT_EQ(eight[i].outcome, one[i].outcome);
    ASSERT_EQ(eight[i].trace.size(), one[i].trace.size());
    for (std::size_t day = 0; day < one[i].trace.size(); ++day) {
      ASSERT_EQ(eight[i].trace[day].humans, one[i].trace[day].humans) << "day " << day;
    }
  }
  // The settings reach the runs: a zombie starving after one walk makes other runs.
  EXPECT_NE(one[0].days, one[14].days);
}

TEST(BatchRunnerTest, SeedsWrapAroundAsTheGeneratorTakesThem) {
  const Sweep sweep(smallCity());
  const std::vector<RunResult> results = runAll(sweep, 3, Picks::Classic, 2, false, 4294967294u);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].seed, 4294967294u);
  EXPECT_EQ(results[1].seed, 4294967295u);
  EXPECT_EQ(results[2].seed, 0u);
  EXPECT_TRUE(results[0].trace.empty());
}

// Seed 20's run of the default city lasts 11025 days with a limit of 20000: its first days
// wait in the spill, the last few thousand in memory, and together they are every day the
// run had, in order.
TEST(BatchRunnerTest, ALongRunsTraceComesBackWholeFromItsSpill) {
  Settings settings;
  settings.dayLimit = 20000;
  const Sweep sweep(settings);
  const std::vector<RunResult> results = runAll(sweep, 1, Picks::Classic, 1, true, 20);
  ASSERT_EQ(results.size(), 1u);
  const RunResult& result = results[0];
  ASSERT_TRUE(result.spill);
  EXPECT_EQ(result.traceFirstDay, result.spill->days());
  EXPECT_EQ(result.traceFirstDay % BatchRunner::TRACE_PIECE_DAYS, 0u);
  EXPECT_GE(result.traceFirstDay, 2 * BatchRunner::TRACE_PIECE_DAYS);
  EXPECT_LT(result.trace.size(), BatchRunner::TRACE_PIECE_DAYS);
  std::vector<DayCount> days;
  result.spill->read(0, static_cast<std::size_t>(result.spill->days()), days);
  days.insert(days.end(), result.trace.begin(), result.trace.end());
  ASSERT_EQ(days.size(), static_cast<std::size_t>(result.days) + 1);

  // The same run, counted day by day.
  RandomPlan plan;
  plan.seed = 20;
  City city(settings, plan);
  run::start(city);
  for (std::size_t day = 0;; ++day) {
    ASSERT_EQ(days[day].humans, city.humanCount) << "day " << day;
    ASSERT_EQ(days[day].zombies, city.zombieCount) << "day " << day;
    if (run::isOver(city)) break;
    city.step();
  }
}

TEST(BatchRunnerTest, AListenerThatSaysStopStopsTheWorkers) {
  Settings settings = smallCity();
  settings.dayLimit = 100000;
  const Sweep sweep(settings);
  BatchRunner::Plan plan;
  plan.sweep = &sweep;
  plan.runsPerCombination = 1000000;
  plan.endRow = plan.runsPerCombination;
  plan.jobs = 4;
  for (bool byTake : {true, false}) {
    SCOPED_TRACE(byTake ? "take" : "carryOn");
    int taken = 0;
    BatchRunner runner(plan);
    const bool complete = runner.run(
        {[&](const RunResult&) { return !byTake || ++taken < 3; }, [&] { return byTake; }});
    EXPECT_FALSE(complete);
    if (byTake) {
      EXPECT_EQ(taken, 3);
    }
  }
}

// A trace's spill that cannot be read back, or no memory on the caller's thread: what the
// listener throws ends the runs with its reason, the workers joined, nothing thrown on.
TEST(BatchRunnerTest, AListenerThatThrowsStopsTheWorkersAndSaysWhy) {
  const Sweep sweep(smallCity());
  BatchRunner::Plan plan;
  plan.sweep = &sweep;
  plan.runsPerCombination = 1000000;
  plan.endRow = plan.runsPerCombination;
  plan.jobs = 4;
  BatchRunner runner(plan);
  int taken = 0;
  const bool complete = runner.run({[&taken](const RunResult&) -> bool {
                                      if (++taken == 5) throw std::runtime_error("cannot read");
                                      return true;
                                    },
                                    [] { return true; }});
  EXPECT_FALSE(complete);
  EXPECT_EQ(taken, 5);
  EXPECT_EQ(runner.failure(), "cannot read");
}

TEST(BatchRunnerTest, OutcomeNamesTheKindThatDiedOut) {
  City city;
  const std::vector<std::pair<std::pair<int, int>, Outcome>> cases = {
      {{0, 3}, Outcome::HumansDiedOut},
      {{3, 0}, Outcome::ZombiesDiedOut},
      {{0, 0}, Outcome::BothDiedOut},
      {{3, 3}, Outcome::DayLimit}};
  for (const auto& [counts, outcome] : cases) {
    city.humanCount = counts.first;
    city.zombieCount = counts.second;
    EXPECT_EQ(run::outcomeOf(city), outcome) << counts.first << " " << counts.second;
  }
}

}  // namespace
