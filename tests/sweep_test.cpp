// The values of a swept setting as the user writes them (one, a list, a range, a list of
// ranges; what is refused and why), the order of the combinations, and a crowded sweep.
#include "batch/sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expands a parsed setting through count() and at(), so the cases compare the whole sequence in
// order, not only its ends.
std::vector<int> all(const SweepValues& values) {
  std::vector<int> out;
  for (std::uint64_t i = 0; i < values.count(); ++i) out.push_back(values.at(i));
  return out;
}

struct ValuesCase {
  const char* text;
  std::vector<int> values;  // empty: refused
  const char* why;          // part of the refusal
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValuesCase; without it a failing case is printed as raw bytes.
void PrintTo(const ValuesCase& c, std::ostream* os) { *os << '\'' << c.text << '\''; }

class SweepValuesTest : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(SweepValuesTest, ParsesOrRefuses) {
  const ValuesCase& c = GetParam();
  std::string why;
  const std::optional<SweepValues> values = SweepValues::parse(c.text, 1, 100, why);
  // An empty list selects the refusal branch. Such a case needs a non-empty fragment in why, since
  // an empty one is found in every message.
  if (c.values.empty()) {
    EXPECT_FALSE(values) << "took it";
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    return;
  }
  ASSERT_TRUE(values) << why;
  EXPECT_EQ(all(*values), c.values);
  EXPECT_EQ(values->smallest(), *std::min_element(c.values.begin(), c.values.end()));
  EXPECT_EQ(values->largest(), *std::max_element(c.values.begin(), c.values.end()));
}

// Values come out in the order written, not sorted: "1,90:100:5,2" gives 1, 90, 95, 100, 2.
// "4:4:9" is one value because the first step already passes the end. The 20-digit number does not
// fit in 64 bits and is refused as unreadable text, not as out of range. Cases are named by index
// because a test name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, SweepValuesTest,
    ::testing::Values(
        ValuesCase{"7", {7}, ""}, ValuesCase{"20,5,10", {20, 5, 10}, ""},
        ValuesCase{"5:50:5", {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}, ""},
        // The last value need not be on the step; a range without a step counts by one.
        ValuesCase{"5:12:5", {5, 10}, ""}, ValuesCase{"3:6", {3, 4, 5, 6}, ""},
        ValuesCase{"1,90:100:5,2", {1, 90, 95, 100, 2}, ""}, ValuesCase{"4:4:9", {4}, ""},
        ValuesCase{"100", {100}, ""}, ValuesCase{"", {}, "not ''"},
        ValuesCase{"101", {}, "from 1 to 100"}, ValuesCase{"0", {}, "from 1 to 100"},
        ValuesCase{"5,", {}, "not '5,'"}, ValuesCase{"-5", {}, "not '-5'"},
        ValuesCase{" 5", {}, "not ' 5'"}, ValuesCase{"5:1", {}, "FIRST at most LAST"},
        ValuesCase{"1:9:0", {}, "STEP at least 1"}, ValuesCase{"1:2:3:4", {}, "not '1:2:3:4'"},
        ValuesCase{"1:200", {}, "from 1 to 100"},
        ValuesCase{"99999999999999999999", {}, "not '99999999999999999999'"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

Settings values(int size, int humans, int zombies, int days) {
  Settings settings;
  settings.size = size;
  settings.humans = humans;
  settings.zombies = zombies;
  settings.dayLimit = days;
  return settings;
}

// Only for texts that parse within 0 to 1000000: the result is dereferenced unchecked and the
// reason for a refusal is dropped.
SweepValues parsed(const char* text) {
  std::string why;
  return *SweepValues::parse(text, 0, 1000000, why);
}

TEST(SweepTest, CombinationsNestTheSizeOutermostAndTheDayLimitInnermost) {
  Sweep sweep;
  sweep.set(Sweep::Setting::Size, parsed("10,20"));
  sweep.set(Sweep::Setting::Zombies, parsed("1:3"));
  sweep.set(Sweep::Setting::Days, parsed("50,60"));
  // 2 sizes * 3 zombie counts * 2 day limits; the unswept settings add no factor.
  ASSERT_EQ(sweep.combinations(), 12u);
  const Settings first = sweep.combination(0);
  EXPECT_EQ(first.humanBreed, HUMAN_BREED_INTERVAL);  // an unswept setting keeps its value
  EXPECT_EQ(first.humans, START_HUMANS);
  const std::vector<std::vector<int>> expected = {
      {10, 1, 50}, {10, 1, 60}, {10, 2, 50}, {10, 2, 60}, {10, 3, 50}, {10, 3, 60},
      {20, 1, 50}, {20, 1, 60}, {20, 2, 50}, {20, 2, 60}, {20, 3, 50}, {20, 3, 60}};
  // The day limit changes with every index, the zombies every 2, the size every 6: index 7 is size
  // 20, zombies 1, days 60.
  for (std::uint64_t i = 0; i < 12; ++i) {
    const Settings s = sweep.combination(i);
    EXPECT_EQ((std::vector<int>{s.size, s.zombies, s.dayLimit}), expected[i])
        << "combination " << i;
  }
}

TEST(SweepTest, CountsPastTheMostThatFitsAreNone) {
  Sweep sweep;
  // The cast needs the settings numbered from 0 without gaps. Four of them already give 10^24,
  // past the 1.8 * 10^19 of 64 bits.
  for (int i = 0; i < Sweep::SETTINGS; ++i) {
    sweep.set(static_cast<Sweep::Setting>(i), parsed("1:1000000"));  // 10^42 combinations
  }
  EXPECT_FALSE(sweep.combinations());
}

TEST(SweepTest, CrowdedWhenTheSmallestCityCannotHoldTheLargestPopulation) {
  Sweep sweep(values(10, 90, 5, 100));
  EXPECT_FALSE(sweep.crowded());
  // The smallest size is listed last, so taking the first value of each setting would miss the
  // crowded pair.
  sweep.set(Sweep::Setting::Size, parsed("20,10"));
  sweep.set(Sweep::Setting::Zombies, parsed("5,11"));
  ASSERT_TRUE(sweep.crowded());  // 90 + 11 in the 100 cells of size 10
  const Settings example = sweep.crowdedExample();
  EXPECT_EQ(example.size, 10);
  EXPECT_EQ(example.humans, 90);
  EXPECT_EQ(example.zombies, 11);
  sweep.set(Sweep::Setting::Zombies, parsed("5,10"));
  EXPECT_FALSE(sweep.crowded());  // exactly full
}

}  // namespace
