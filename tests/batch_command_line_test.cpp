// The command line of a batch: the options reach the experiment (the swept settings, the runs,
// the seed and the picks, the workers, the files and the part), and what a batch cannot run is
// refused in one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/command_line.h"

namespace {

// Puts the program's name in front, because the parser gets the whole argv and the options begin
// at index 1. The vector is a copy, so the insert leaves the caller's list alone, and its pointers
// are to string literals, which outlive the call.
CommandLine parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "zombie-city");
  return CommandLine::parse(static_cast<int>(arguments.size()), arguments.data());
}

TEST(BatchCommandLineTest, TheOptionsReachTheExperiment) {
  // Two settings are swept: 2:6:2 stands for 2, 4 and 6, and 10,20 for two sizes, so there are 3 x
  // 2 = 6 combinations. The settings given one value add no factor.
  const CommandLine line =
      parse({"--batch",  "5",     "--humans", "50",    "--zombies", "2:6:2",  "--size", "10,20",
             "--starve", "1",     "--seed",   "7",     "--rng",     "stream", "--jobs", "3",
             "--csv",    "a.csv", "--trace",  "t.csv", "--shard",   "2/3"});
  ASSERT_EQ(line.action(), CommandLine::Action::Batch) << line.text();
  const BatchOptions& batch = line.batch();
  EXPECT_EQ(batch.runs, 5u);
  EXPECT_EQ(batch.sweep.combinations(), 6u);
  // Indexes run from 0 to 5, so the last one has each swept setting at its last value, whichever
  // of them varies fastest.
  const Settings last = batch.sweep.combination(5);
  EXPECT_EQ(last.size, 20);
  EXPECT_EQ(last.zombies, 6);
  EXPECT_EQ(last.starve, 1);
  EXPECT_EQ(last.humans, 50);
  // Not among the options, so it must keep its default.
  EXPECT_EQ(last.humanBreed, HUMAN_BREED_INTERVAL);
  EXPECT_EQ(batch.seed, 7u);
  EXPECT_EQ(batch.picks, RandomPlan::Picks::Stream);
  EXPECT_EQ(batch.jobs, 3);
  EXPECT_EQ(batch.csvPath, "a.csv");
  EXPECT_EQ(batch.tracePath, "t.csv");
  EXPECT_EQ(batch.shard.part, 2u);
  EXPECT_EQ(batch.shard.parts, 3u);
  // 30 rows in three parts of ten.
  EXPECT_EQ(batch.shard.firstRow(30), 10u);
  // The end is exclusive: part 2 holds rows 10 to 19 of the 6 x 5 = 30, and part 3 would begin at
  // 20.
  EXPECT_EQ(batch.shard.endRow(30), 20u);

  const CommandLine plain = parse({"--batch", "1"});
  ASSERT_EQ(plain.action(), CommandLine::Action::Batch);
  // Without --seed the seed stays unset.
  EXPECT_FALSE(plain.batch().seed);
  EXPECT_EQ(plain.batch().jobs, 0);  // the machine's cores
  EXPECT_TRUE(plain.batch().shard.isWhole());
}

// Ten rows in four parts fall into 0-3, 3-6, 6-8 and 8-10, each end exclusive.
TEST(BatchCommandLineTest, PartsCoverEveryRowOnceAsEvenlyAsCanBe) {
  BatchOptions::Shard shard;
  shard.parts = 4;
  std::uint64_t end = 0;
  for (shard.part = 1; shard.part <= 4; ++shard.part) {
    // Each part must begin where the one before ended, which rules out both gaps and overlaps.
    EXPECT_EQ(shard.firstRow(10), end) << "part " << shard.part;
    end = shard.endRow(10);
    // 10 = 4 x 2 + 2, so the two rows left over go to the first two parts, one each.
    EXPECT_EQ(end - shard.firstRow(10), shard.part <= 2 ? 3u : 2u) << "part " << shard.part;
  }
  EXPECT_EQ(end, 10u);
}

TEST(BatchCommandLineTest, RefusesWhatABatchCannotRun) {
  // Each message stands without the program's name and the help hint, which the loop adds. In the
  // case that does not fit, the first values would (90 + 5 in 400 cells); only the largest counts
  // in the smallest city fail, 95 + 11 = 106 in 100. The last case asks for 2 x 101 x 101 x 2^31 x
  // 2^31 runs, far past 64 bits.
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
      {{"--batch", "0"}, "--batch takes a whole number from 1 to 4294967296, not '0'"},
      {{"--humans", "5,6"}, "--humans takes a whole number from 0 to 1000000, not '5,6'"},
      {{"--batch", "2", "--zombies", "5:1"},
       "--zombies takes ranges FIRST:LAST:STEP with FIRST at most LAST and STEP at least 1, not "
       "'5:1'"},
      {{"--batch", "2", "--size", "0:10"},
       "--size takes whole numbers from 1 to 1000 (N, a list N,N,... or a range "
       "FIRST:LAST:STEP), not '0:10'"},
      {{"--jobs", "2"}, "--jobs is for a batch of runs: give --batch N too"},
      {{"--trace", "t.csv"}, "--trace is for a batch of runs: give --batch N too"},
      {{"--batch", "2", "--jobs", "1025"},
       "--jobs takes a whole number from 1 to 1024, not '1025'"},
      {{"--batch", "2", "--delay", "5"},
       "--delay is for runs drawn on screen: a batch does not pause"},
      {{"--batch", "2", "--csv"}, "--csv needs a value: a file"},
      {{"--batch", "2", "--shard", "0/2", "--seed", "1"},
       "--shard takes K/M, part K of M parts with 1 <= K <= M, not '0/2'"},
      {{"--batch", "2", "--shard", "3/2", "--seed", "1"},
       "--shard takes K/M, part K of M parts with 1 <= K <= M, not '3/2'"},
      {{"--batch", "2", "--shard", "1/2"},
       "--shard needs --seed S, so that every part runs the same experiment"},
      {{"--batch", "2", "--size", "20,10", "--humans", "90:95", "--zombies", "5,11"},
       "--humans 95 and --zombies 11 do not fit into the 100 cells of --size 10: together at "
       "most 100"},
      {{"--batch", "2", "--humans", "0:100", "--zombies", "0:100", "--days", "0:2147483647",
        "--starve", "0:2147483647"},
       "the batch would make more than 18446744073709551615 runs"},
  };
  for (const auto& [arguments, message] : cases) {
    const CommandLine line = parse(arguments);
    EXPECT_EQ(line.action(), CommandLine::Action::Refuse) << message;
    EXPECT_EQ(line.text(), "zombie-city: " + message + "\nTry 'zombie-city --help'.\n");
    EXPECT_EQ(line.exitStatus(), 2);
  }
}

}  // namespace
