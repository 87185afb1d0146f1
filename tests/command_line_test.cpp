// The command line: what each kind of command line asks for, the settings it gives, and the
// one-line refusals of what the program cannot run.
#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test passes a list of arguments through parse and reads the returned CommandLine: first
// what it asks for with action(), then the exit status, text or settings that go with it. No
// process is started, so a case costs one function call. The defaults are a parameter, which lets
// tenByTen() stand in for the table's own when a test needs a population that overfills its city.
// Refusals are compared as whole texts, put together by refused() from the messages kept in
// RefusalCase.
CommandLine parse(std::vector<const char*> arguments,
                  const Settings& defaults = SettingTable::defaults()) {
  // The program's name takes the place of argv[0], so even parse({}) passes a count of 1. The
  // array has no null pointer at its end, which leaves the count as its only bound, and it is gone
  // once this function returns.
  arguments.insert(arguments.begin(), "zombie-city");
  return CommandLine::parse(static_cast<int>(arguments.size()), arguments.data(), defaults);
}

// The defaults of a build whose start population does not fit its city (cmake
// -DGRID_SIZE=10): 105 creatures for 100 cells.
Settings tenByTen() {
  // The fields not set below keep the table's defaults. Humans and zombies are set even so,
  // because the expected messages spell out 100 and 5.
  Settings settings = SettingTable::defaults();
  settings.size = 10;
  settings.humans = 100;
  settings.zombies = 5;
  return settings;
}

// Compares through the table's entries, so a new setting takes part once it has an entry, and a
// field without one would go unnoticed.
bool operator==(const Settings& a, const Settings& b) {
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    if (entry.of(a) != entry.of(b)) return false;
  }
  return true;
}

// The refusal's sentence stands between the program's name and the hint. Since the whole text is
// compared, an extra line or a lost newline fails the test.
std::string refused(const std::string& line) {
  return "zombie-city: " + line + "\nTry 'zombie-city --help'.\n";
}

// The message is kept without prefix and hint, and also labels a failed check. The same arguments
// can be refused or accepted depending on the defaults, which each test chooses for itself.
struct RefusalCase {
  std::vector<const char*> arguments;
  std::string message;
};

TEST(CommandLineTest, RefusesWhatCannotRunInOneLineNamingTheOptionAndWhatIsAllowed) {
  // Numbers are tried just past their limits: 0 and 1001 for 1 to 1000, 4294967296 for a seed that
  // ends at 4294967295. The whole word must be a number, so '12x', ' 12' and '1.5' are refused,
  // and the 23-digit seed must be quoted as typed, not wrapped round. '-5' counts as a bad value,
  // while '--seed' after '--days' means that the value is missing. The last case takes its 100
  // humans from the defaults.
  const RefusalCase cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--size", "5", "city"}, "unexpected argument 'city'; only options are taken"},
      {{"--size"}, "--size needs a value: a whole number from 1 to 1000"},
      {{"--size="}, "--size needs a value: a whole number from 1 to 1000"},
      {{"--days", "--seed", "3"}, "--days needs a value: a whole number from 0 to 2147483647"},
      {{"--size", "0"}, "--size takes a whole number from 1 to 1000, not '0'"},
      {{"--size", "1001"}, "--size takes a whole number from 1 to 1000, not '1001'"},
      {{"--size", "-5"}, "--size takes a whole number from 1 to 1000, not '-5'"},
      {{"--size", "12x"}, "--size takes a whole number from 1 to 1000, not '12x'"},
      {{"--size", " 12"}, "--size takes a whole number from 1 to 1000, not ' 12'"},
      {{"--humans", "1000001"}, "--humans takes a whole number from 0 to 1000000, not '1000001'"},
      {{"--starve", "2147483648"},
       "--starve takes a whole number from 0 to 2147483647, not '2147483648'"},
      {{"--delay", "1.5"}, "--delay takes a whole number from 0 to 2147483647, not '1.5'"},
      {{"--seed", "4294967296"},
       "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
      {{"--seed", "99999999999999999999999"},
       "--seed takes a whole number from 0 to 4294967295, not '99999999999999999999999'"},
      {{"--rng", "fast"}, "--rng takes classic or stream, not 'fast'"},
      {{"--rng"}, "--rng needs a value: classic or stream"},
      {{"--humans", "100", "--zombies", "5", "--size", "10"},
       "--humans 100 and --zombies 5 do not fit into the 100 cells of --size 10: together at "
       "most 100"},
      {{"--size", "3", "--zombies", "0"},
       "--humans 100 and --zombies 0 do not fit into the 9 cells of --size 3: together at most 9"},
  };
  for (const RefusalCase& c : cases) {
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.action(), CommandLine::Action::Refuse) << c.message;
    EXPECT_EQ(line.exitStatus(), 2) << c.message;
    EXPECT_EQ(line.text(), refused(c.message));
  }
}

TEST(CommandLineTest, AcceptsEveryValueAtItsLimitsAndGivesTheSettings) {
  // 1000 x 1000 cells hold exactly the 1000000 humans, so these limits go together only with no
  // zombies. '--zombies=0' also covers the form with an equals sign.
  const CommandLine line =
      parse({"--size", "1000", "--humans", "1000000", "--zombies=0", "--human-breed", "0",
             "--zombie-breed", "2147483647", "--starve", "7", "--days", "0", "--delay", "0",
             "--seed", "4294967295", "--rng", "stream", "--full-repaint"});
  // A refusal ends the test here and prints its text, as the settings checked below belong to a
  // run.
  ASSERT_EQ(line.action(), CommandLine::Action::Run) << line.text();
  EXPECT_EQ(line.exitStatus(), 0);
  const Settings& s = line.settings();
  EXPECT_EQ(s.size, 1000);
  EXPECT_EQ(s.humans, 1000000);
  EXPECT_EQ(s.zombies, 0);
  EXPECT_EQ(s.humanBreed, 0);
  EXPECT_EQ(s.zombieBreed, 2147483647);
  EXPECT_EQ(s.starve, 7);
  EXPECT_EQ(s.dayLimit, 0);
  EXPECT_EQ(line.delayMs(), 0);
  // Must stop the test when no seed is there, because the next check dereferences the optional.
  ASSERT_TRUE(line.plan().seed.has_value());
  EXPECT_EQ(*line.plan().seed, 4294967295u);
  EXPECT_EQ(line.plan().picks, RandomPlan::Picks::Stream);
  EXPECT_TRUE(line.fullRepaint());

  // The last of a repeated option counts; the smallest city holds one creature.
  const CommandLine small =
      parse({"--size", "9", "--size", "1", "--humans", "1", "--zombies", "0", "--seed", "0"});
  ASSERT_EQ(small.action(), CommandLine::Action::Run) << small.text();
  EXPECT_EQ(small.settings().size, 1);
  // Seed 0 is a given seed, distinct from the empty optional that stands for none.
  EXPECT_EQ(*small.plan().seed, 0u);
  EXPECT_EQ(small.plan().picks, RandomPlan::Picks::Classic);
}

// The expected values are the build's constants, so the checks follow a build configured with
// others.
TEST(CommandLineTest, NoOptionsIsTheClassicCity) {
  const CommandLine line = parse({});
  ASSERT_EQ(line.action(), CommandLine::Action::Run);
  const Settings& s = line.settings();
  EXPECT_EQ(s.size, GRID_SIZE);
  EXPECT_EQ(s.humans, START_HUMANS);
  EXPECT_EQ(s.zombies, START_ZOMBIES);
  EXPECT_EQ(s.humanBreed, HUMAN_BREED_INTERVAL);
  EXPECT_EQ(s.zombieBreed, ZOMBIE_BREED_INTERVAL);
  EXPECT_EQ(s.starve, ZOMBIE_STARVE_LIMIT);
  EXPECT_EQ(s.dayLimit, DAY_LIMIT);
  EXPECT_EQ(line.delayMs(), FRAME_DELAY_MS);
  EXPECT_FALSE(line.plan().seed.has_value());
  EXPECT_EQ(line.plan().picks, RandomPlan::Picks::Classic);
  EXPECT_FALSE(line.fullRepaint());
}

TEST(CommandLineTest, AFullCityRuns) {
  // As many creatures as cells: the rule places them all.
  for (const auto& arguments :
       {std::vector<const char*>{"--size", "2", "--humans", "3", "--zombies", "1"},
        std::vector<const char*>{"--size", "10", "--zombies", "0"},
        std::vector<const char*>{"--size", "1", "--humans", "0", "--zombies", "1"}}) {
    // The cities are filled to the last cell: 3 + 1 in 2 x 2, the default 100 humans in 10 x 10,
    // and one zombie in 1 x 1.
    const CommandLine line = parse(arguments);
    ASSERT_EQ(line.action(), CommandLine::Action::Run) << line.text();
    EXPECT_TRUE(SettingTable::fits(line.settings()));
  }
  const CommandLine batch =
      parse({"--batch", "1", "--size", "2,3", "--humans", "3", "--zombies", "0:1"});
  ASSERT_EQ(batch.action(), CommandLine::Action::Batch) << batch.text();
  // Two sizes, one number of humans and two of zombies give 2 x 1 x 2 = 4. The tightest, 3 + 1
  // creatures in 2 x 2 cells, still fits.
  EXPECT_EQ(batch.batch().sweep.combinations(), 4u);
}

TEST(CommandLineTest, DefaultsThatDoNotFitAreUsedAsTheyAreUnlessThePopulationIsGiven) {
  // No options: the build's constants exactly; the rule refuses to populate such a city.
  const CommandLine plain = parse({}, tenByTen());
  // 105 creatures for 100 cells, and still a run: the parser leaves a population nobody asked for
  // unchecked.
  ASSERT_EQ(plain.action(), CommandLine::Action::Run) << plain.text();
  EXPECT_TRUE(plain.settings() == tenByTen());
  // Options that leave the population alone leave it as the build has it.
  const CommandLine paced = parse({"--days", "5", "--seed", "3", "--delay", "1"}, tenByTen());
  ASSERT_EQ(paced.action(), CommandLine::Action::Run) << paced.text();
  EXPECT_EQ(paced.settings().size, 10);
  EXPECT_EQ(paced.settings().humans, 100);
  EXPECT_EQ(paced.settings().dayLimit, 5);
  // A population given fits, or is refused; what it is given with counts too.
  const CommandLine full = parse({"--zombies", "0"}, tenByTen());
  // Naming the zombies brings the check on, and 100 + 0 just fills the 100 cells.
  ASSERT_EQ(full.action(), CommandLine::Action::Run) << full.text();
  EXPECT_EQ(full.settings().humans, 100);
  // Naming a size or a population is enough to be checked, even when '--size 10' only repeats the
  // default. With 96 humans the 5 default zombies make 101, one too many.
  const RefusalCase refusals[] = {
      {{"--size", "10"},
       "--humans 100 and --zombies 5 do not fit into the 100 cells of --size 10: together at "
       "most 100"},
      {{"--humans", "96"},
       "--humans 96 and --zombies 5 do not fit into the 100 cells of --size 10: together at "
       "most 100"},
      {{"--size", "9", "--days", "3"},
       "--humans 100 and --zombies 5 do not fit into the 81 cells of --size 9: together at "
       "most 81"},
      // Every combination of a batch must fit: the rule's refusal would go among the rows.
      {{"--batch", "1"},
       "--humans 100 and --zombies 5 do not fit into the 100 cells of --size 10: together at "
       "most 100"},
  };
  for (const RefusalCase& c : refusals) {
    const CommandLine line = parse(c.arguments, tenByTen());
    EXPECT_EQ(line.action(), CommandLine::Action::Refuse) << c.message;
    EXPECT_EQ(line.exitStatus(), 2) << c.message;
    EXPECT_EQ(line.text(), refused(c.message));
  }
  // 11 x 11 gives 121 cells, room for the 105 creatures.
  const CommandLine fitting = parse({"--batch", "1", "--size", "11"}, tenByTen());
  EXPECT_EQ(fitting.action(), CommandLine::Action::Batch) << fitting.text();
  // The help gives the defaults the parser was handed.
  const std::string help = parse({"--help"}, tenByTen()).text();
  // The newline in the searched text keeps 'default 10' from matching 'default 100' or 'default
  // 1000'.
  EXPECT_NE(help.find("1 to 1000, default 10\n"), std::string::npos) << help;
  EXPECT_NE(help.find("the classic one: 10 x 10 cells, 100 humans,\n5 zombies"), std::string::npos)
      << help;
}

TEST(CommandLineTest, HelpNamesEveryOptionWithItsLimitsAndDefault) {
  for (const char* asked : {"-h", "--help"}) {
    const CommandLine line = parse({"--size", "0", asked});  // help is answered before values
    ASSERT_EQ(line.action(), CommandLine::Action::ShowHelp);
    EXPECT_EQ(line.exitStatus(), 0);
    const std::string& help = line.text();
    // The position after the first newline is where the second line starts, so exactly one line
    // comes before the usage.
    EXPECT_EQ(help.find("Usage: zombie-city [OPTIONS]"), help.find('\n') + 1) << help;
    // These defaults are written as numbers, so they hold for a build with just these constants,
    // and a changed default or limit has to be changed here too.
    for (const char* entry :
         {"-h,--help", "-V,--version", "--size N", "1 to 1000, default 20", "--humans N",
          "0 to 1000000, default 100", "--zombies N", "0 to 1000000, default 5", "--human-breed N",
          "0 to 2147483647, default 3", "--zombie-breed N", "0 to 2147483647, default 8",
          "--starve N", "--days N", "0 to 2147483647, default 1000", "--delay MS",
          "0 to 2147483647, default 90", "--seed S", "0 to 4294967295", "--rng classic|stream",
          "default classic",
          // the keys of a run, what it shows beside the board
          "Space pauses", "q ends the run", "0 brings back", "? shows the keys", "status line",
          "chart", "who died out", "NO_COLOR"}) {
      EXPECT_NE(help.find(entry), std::string::npos) << entry;
    }
    // Every line fits a window of 80 columns, and the words are a user's, not the code's.
    std::istringstream lines(help);
    // The length counts bytes, so a character of several bytes would use up more of the 80 than
    // the one column it fills.
    for (std::string helpLine; std::getline(lines, helpLine);) {
      EXPECT_LE(helpLine.size(), 80u) << helpLine;
    }
    EXPECT_EQ(help.find("breeding count"), std::string::npos) << help;
    // Painting every day in full is for comparisons, not for users: a hidden option.
    EXPECT_EQ(help.find("full-repaint"), std::string::npos) << help;
  }
}

TEST(CommandLineTest, VersionIsTheProjectsOwn) {
  for (const char* asked : {"-V", "--version"}) {
    const CommandLine line = parse({asked});
    ASSERT_EQ(line.action(), CommandLine::Action::ShowVersion);
    EXPECT_EQ(line.exitStatus(), 0);
    // The number is written out here, so a new version of the project needs this line changed with
    // it.
    EXPECT_EQ(line.text(), "zombie-city 1.1.0\n");
  }
}

}  // namespace
