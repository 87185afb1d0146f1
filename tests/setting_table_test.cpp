// The settings table: each setting once, in the order of the CSV columns, with the build's
// constants as defaults; a population fits when it holds no more creatures than cells; the one
// reading of a whole number.
#include "world/setting_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SettingTableTest, EachSettingOnceInTheOrderOfItsIdsWithTheBuildsDefault) {
  const Settings build;
  const Settings defaults = SettingTable::defaults();
  std::set<std::string> names;
  std::set<std::string> columns;
  int index = 0;
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    // Ids must run 0, 1, 2 and so on in table order; the count left in index is compared with
    // COUNT after the loop.
    EXPECT_EQ(static_cast<int>(entry.id), index++);
    // insert gives second as false for a name already in the set, so a duplicate fails here.
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_TRUE(columns.insert(entry.column).second) << entry.column;
    EXPECT_EQ(entry.option(), std::string("--") + entry.name);
    // A default-built Settings and SettingTable::defaults() must both agree with the entry's own
    // default.
    EXPECT_EQ(entry.of(build), entry.defaultValue) << entry.name;
    EXPECT_EQ(entry.of(defaults), entry.defaultValue) << entry.name;
    EXPECT_LE(entry.low, entry.defaultValue) << entry.name;
    EXPECT_LE(entry.defaultValue, entry.high) << entry.name;
    // Compares addresses: looking up an id must give the table's own entry, not an equal copy.
    EXPECT_EQ(&SettingTable::of(entry.id), &entry);
  }
  EXPECT_EQ(index, SettingTable::COUNT);
  EXPECT_EQ(SettingTable::of(SettingTable::Id::Size).defaultValue, GRID_SIZE);
  EXPECT_EQ(SettingTable::of(SettingTable::Id::Days).defaultValue, DAY_LIMIT);
  EXPECT_EQ(SettingTable::of(SettingTable::Id::Days).field, &Settings::dayLimit);
}

TEST(SettingTableTest, APopulationFitsWhenItHoldsNoMoreCreaturesThanCells) {
  Settings settings;
  settings.size = 2;
  settings.humans = 3;
  settings.zombies = 1;
  EXPECT_TRUE(SettingTable::fits(settings));  // a full city
  settings.zombies = 2;
  EXPECT_FALSE(SettingTable::fits(settings));
  // Size 2 gives 2 x 2 = 4 cells, and 3 + 2 = 5 creatures is one too many.
  EXPECT_EQ(SettingTable::notFitting(settings),
            "--humans 3 and --zombies 2 do not fit into the 4 cells of --size 2: together at "
            "most 4");
  // 1000 x 1000 cells hold exactly the 1000000 humans; the same number of zombies doubles that.
  settings.size = 1000;
  settings.humans = 1000000;
  settings.zombies = 0;
  EXPECT_TRUE(SettingTable::fits(settings));
  settings.zombies = 1000000;
  EXPECT_FALSE(SettingTable::fits(settings));  // no overflow
}

TEST(SettingTableTest, AWholeNumberIsDecimalDigitsWithinItsLimits) {
  EXPECT_EQ(SettingTable::wholeNumber("0", 0, 5), 0u);
  EXPECT_EQ(SettingTable::wholeNumber("007", 0, 9), 7u);
  // The largest 64-bit value, 2^64 - 1, still reads; one more, in the list below, must be refused
  // rather than wrap to 0.
  EXPECT_EQ(SettingTable::wholeNumber("18446744073709551615", 0, UINT64_MAX), UINT64_MAX);
  for (const char* text : {"", " 1", "1 ", "-1", "+1", "1.5", "1e3", "0x10", "18446744073709551616",
                           "99999999999999999999999"}) {
    EXPECT_FALSE(SettingTable::wholeNumber(text, 0, UINT64_MAX)) << text;
  }
  // One past either end of the range is refused, though the text is a valid number.
  EXPECT_FALSE(SettingTable::wholeNumber("6", 0, 5));
  EXPECT_FALSE(SettingTable::wholeNumber("0", 1, 5));
}

}  // namespace
