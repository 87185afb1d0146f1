// The run control on hand-placed cities, with a clock of the test's own: a run ends when
// either kind is gone or the day limit is reached, tested only after a pause; the pauses are
// counted from the end of the previous day; another run starts from a full population on day
// 0; and the board's form follows the window.
#include "interactive/run_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "interactive/session.h"
#include "scripted_keys.h"
#include "test_support.h"
#include "world/city.h"
#include "world/human.h"
#include "world/run.h"
#include "world/zombie.h"

namespace {

// A clock that moves only when it is read (a day takes a millisecond) or slept on.
struct FakeClock {
  std::uint64_t now = 1000;
  std::vector<std::uint64_t> deadlines;
  std::vector<std::uint64_t> sleptFrom;
  RunControl::Clock clock() {
    return {[this] { return now += 1; },
            [this](std::uint64_t tick) {
              sleptFrom.push_back(now);
              deadlines.push_back(tick);
              if (tick > now) now = tick;
            }};
  }
};

ConsoleInput keys(const std::string& typed) { return ConsoleInput(scriptedKeys(keyScript(typed))); }

// Runs the city's run to its end on the fake clock; what it drew.
std::string runToItsEnd(City& city, FakeClock& clock) {
  RunControl control(city, clock.clock());
  fake_console::forgetDays();
  control.run();
  return presentedDays();
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct EndCase {
  const char* name;
  void (*place)(City&);
  int daysDrawn;
  int lastDay;
  int humans;
  int zombies;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunEndTest, RunEndsAtThePauseAfterTheDayThatEndedIt) {
  const EndCase& c = GetParam();
  FixedDraw fixed(0);
  City city;
  c.place(city);
  city.countOrganisms();
  FakeClock clock;
  const std::string drawn = runToItsEnd(city, clock);
  EXPECT_EQ(city.day, c.lastDay);
  EXPECT_EQ(city.humanCount, c.humans);
  EXPECT_EQ(city.zombieCount, c.zombies);
  EXPECT_TRUE(run::isOver(city));
  // One board a day, and one pause more than days: the end is tested only after a pause.
  EXPECT_EQ(count(drawn, "*************** DAY "), c.daysDrawn);
  EXPECT_EQ(clock.deadlines.size(), static_cast<std::size_t>(c.daysDrawn) + 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, RunEndTest,
                         ::testing::Values(
                             // Its fourth walk without a meal: the only zombie starves on day 1.
                             EndCase{"ZombiesGone",
                                     [](City& city) {
                                       city.spawn<Zombie>(5, 5)->starveCounter =
                                           ZOMBIE_STARVE_LIMIT;
                                       city.spawn<Human>(15, 15);
                                     },
                                     1, 1, 2, 0},
                             // The only human is eaten on day 1.
                             EndCase{"HumansGone",
                                     [](City& city) {
                                       city.spawn<Zombie>(5, 5);
                                       city.spawn<Human>(6, 6);
                                     },
                                     1, 1, 0, 1},
                             // Neither kind can reach the other; the last day is the limit.
                             EndCase{"DayLimit",
                                     [](City& city) {
                                       city.spawn<Zombie>(0, 0);
                                       city.spawn<Human>(GRID_SIZE - 1, GRID_SIZE - 1);
                                       city.day = DAY_LIMIT - 1;
                                     },
                                     1, DAY_LIMIT, 1, 1},
                             // Over before it starts: not a single day is simulated.
                             EndCase{"NoZombiesAtAll", [](City& city) { city.spawn<Human>(3, 3); },
                                     0, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A zombie and a human in opposite corners, `days` before the day limit: the run lasts them.
void placeApartBeforeTheLimit(City& city, int days) {
  city.spawn<Zombie>(0, 0);
  city.spawn<Human>(GRID_SIZE - 1, GRID_SIZE - 1);
  city.day = DAY_LIMIT - days;
  city.countOrganisms();
}

TEST(RunPaceTest, EachPauseIsCountedFromTheEndOfThePreviousDay) {
  City city;
  // Three walks without a meal: not yet enough to starve.
  placeApartBeforeTheLimit(city, 3);
  FakeClock clock;
  runToItsEnd(city, clock);
  ASSERT_EQ(clock.deadlines.size(), 4u);
  for (std::size_t i = 0; i < clock.deadlines.size(); ++i) {
    // Each pause runs from a reading of the clock taken after the day before was drawn.
    EXPECT_EQ(clock.deadlines[i], clock.sleptFrom[i] + FRAME_DELAY_MS) << "pause " << i;
    if (i > 0) {
      EXPECT_GT(clock.sleptFrom[i], clock.deadlines[i - 1]) << "pause " << i;
    }
  }
}

// A first pause of a second or more is shown: the status line alone, before day 1, with when
// day 1 comes; the pauses are the same, read from the clock as often. A shorter one shows
// nothing before day 1.
TEST(RunPaceTest, ALongFirstPauseShowsTheStatusLineAndKeepsThePace) {
  for (const int delay : {RunControl::WAITING_LINE_MS, FRAME_DELAY_MS}) {
    City city;
    placeApartBeforeTheLimit(city, 2);
    FakeClock clock;
    RunControl control(city, clock.clock());
    control.setDelay(delay);
    fake_console::setWindowSize({100, 50});
    fake_console::forgetDays();
    control.run();
    fake_console::setWindowSize({});
    const std::vector<std::string>& days = fake_console::days();
    const bool long_ = delay >= RunControl::WAITING_LINE_MS;
    ASSERT_EQ(days.size(), long_ ? 3u : 2u) << delay;
    if (long_) {
      EXPECT_EQ(count(days[0], "*************** DAY "), 0);
      EXPECT_NE(days[0].find("Humans 1  Zombies 1  1000 ms a day  day 1 in 1 s"), std::string::npos)
          << days[0];
    }
    EXPECT_EQ(count(days[long_ ? 1 : 0], "*************** DAY "), 1) << delay;
    ASSERT_EQ(clock.deadlines.size(), 3u) << delay;
    for (std::size_t i = 0; i < clock.deadlines.size(); ++i) {
      EXPECT_EQ(clock.deadlines[i], clock.sleptFrom[i] + static_cast<std::uint64_t>(delay));
    }
  }
}

TEST(RunSessionTest, AnotherRunStartsFromAFullPopulationOnDayZero) {
  City city;
  ConsoleInput input = keys("y\ry\rn\r");
  FakeClock clock;
  struct State {
    int day, humans, zombies;
  };
  std::vector<State> atRunStart;
  RunControl::Clock watching = clock.clock();
  RunControl::Clock recording{
      watching.now, [&](std::uint64_t tick) {
        if (city.day == 0) {
          atRunStart.push_back({city.day, city.humanCount, city.zombieCount});
        }
        watching.sleepUntil(tick);
      }};
  RunControl control(city, recording);
  Session session(city, input, control);
  CapturedCout out;
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(atRunStart.size(), 2u);
  for (const State& state : atRunStart) {
    EXPECT_EQ(state.humans, START_HUMANS);
    EXPECT_EQ(state.zombies, START_ZOMBIES);
  }
  EXPECT_EQ(count(out.text(), "CENSUS for DAY"), 2);
  EXPECT_EQ(count(out.text(), "Simulation Ended: Run the simulation again? (Y or N): "), 2);
}

struct WindowCase {
  int columns;
  int rows;
  BoardLayout::Board board;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.columns << "x" << c.rows; }

class BoardChoiceTest : public ::testing::TestWithParam<WindowCase> {};

// The ruled board needs 55 x 48 (the restart question and an answer; row 0, the header, 41
// board rows, the census, the question and the line after it); the compact one 40 x 23 (the
// header, 20 cells of two columns; row 0, the header, 20 rows and the status line under them);
// the whole city dense 40 x 13 (the header's width; row 0, the header, 10 rows of two cells,
// the status line); a part of it 40 x 7 (four rows of two cells).
TEST_P(BoardChoiceTest, LargestFormThatFits) {
  if (GRID_SIZE != 20 || DAY_LIMIT != 1000) GTEST_SKIP() << "the table is for the default city";
  const WindowCase& c = GetParam();
  EXPECT_EQ(BoardLayout::boardFor({c.columns, c.rows}), c.board);
}

using Board = BoardLayout::Board;

INSTANTIATE_TEST_SUITE_P(
    Windows, BoardChoiceTest,
    ::testing::Values(WindowCase{100, 50, Board::Ruled}, WindowCase{55, 48, Board::Ruled},
                      WindowCase{54, 48, Board::Compact}, WindowCase{55, 47, Board::Compact},
                      WindowCase{80, 24, Board::Compact}, WindowCase{40, 23, Board::Compact},
                      WindowCase{80, 22, Board::Whole}, WindowCase{40, 13, Board::Whole},
                      WindowCase{40, 12, Board::Part}, WindowCase{100, 7, Board::Part},
                      WindowCase{40, 7, Board::Part}, WindowCase{39, 50, Board::SizeNotice},
                      WindowCase{80, 6, Board::SizeNotice}, WindowCase{0, 0, Board::Ruled}),
    [](const auto& info) {
      return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
    });

}  // namespace

// The forms follow the city's settings: a 30 x 30 ruled board needs 61 x 68 (row 0, the
// header, 61 board rows, the census, the question, the line after it), its compact board 60 x
// 33 (two columns a cell; row 0, the header, 30 rows, the status line), its dense board 40 x 18
// (the header's width; 15 rows of two cells), in letters 40 x 33 (a row a cell); a 5 x 5 ruled
// board fits a window of 55 x 18 (the question is the widest line); a day limit of a million
// widens the header to 43, wider than a 15 x 15 compact board. A 200 x 200 city dense needs
// 200 x 103, in letters 200 x 203; any part of it 40 x 7 (four character rows).
TEST(BoardChoiceTest, FormsFollowTheCitysSettings) {
  struct Case {
    int size;
    int days;
    BoardForm cells;
    int columns;
    int rows;
    Board board;
  };
  constexpr BoardForm DENSE = BoardForm::Dense;
  constexpr BoardForm LETTERS = BoardForm::Letters;
  const Case cases[] = {
      {30, 1000, DENSE, 61, 68, Board::Ruled},      {30, 1000, DENSE, 60, 68, Board::Compact},
      {30, 1000, DENSE, 61, 67, Board::Compact},    {30, 1000, DENSE, 60, 33, Board::Compact},
      {30, 1000, DENSE, 59, 33, Board::Whole},      {30, 1000, DENSE, 60, 32, Board::Whole},
      {30, 1000, DENSE, 40, 18, Board::Whole},      {30, 1000, DENSE, 40, 17, Board::Part},
      {30, 1000, LETTERS, 59, 33, Board::Whole},    {30, 1000, LETTERS, 59, 32, Board::Part},
      {30, 1000, DENSE, 39, 17, Board::SizeNotice}, {5, 1000, DENSE, 55, 18, Board::Ruled},
      {5, 1000, DENSE, 55, 17, Board::Compact},     {15, 1000000, DENSE, 42, 18, Board::SizeNotice},
      {15, 1000000, DENSE, 43, 18, Board::Compact}, {200, 1000, DENSE, 210, 110, Board::Whole},
      {200, 1000, DENSE, 200, 103, Board::Whole},   {200, 1000, DENSE, 199, 103, Board::Part},
      {200, 1000, DENSE, 200, 102, Board::Part},    {200, 1000, LETTERS, 210, 110, Board::Part},
      {200, 1000, DENSE, 100, 50, Board::Part},     {200, 1000, LETTERS, 40, 7, Board::Part},
      {200, 1000, DENSE, 40, 6, Board::SizeNotice}, {200, 1000, LETTERS, 39, 7, Board::SizeNotice}};
  for (const Case& c : cases) {
    Settings settings;
    settings.size = c.size;
    settings.dayLimit = c.days;
    EXPECT_EQ(BoardLayout::boardFor({c.columns, c.rows}, settings, c.cells), c.board)
        << c.size << " cells, " << c.columns << " x " << c.rows
        << (c.cells == LETTERS ? " in letters" : "");
  }
  Settings settings;
  settings.size = 30;
  EXPECT_EQ(BoardLayout::sizeNotice(3, {20, 10}, settings), "Window 20 x 10, needs 40 x 7. DAY 3");
}
