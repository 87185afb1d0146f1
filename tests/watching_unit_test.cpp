// The parts of watching a run that need no terminal: the chart's scale (days onto columns,
// counts onto rows), the status line fitted to a width, the pace the keys set, and a run
// driven by keys on a clock of the test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fake/recording_canvas.h"
#include "interactive/chart_scale.h"
#include "interactive/population_chart.h"
#include "interactive/run_control.h"
#include "interactive/run_keys.h"
#include "interactive/status_line.h"
#include "test_support.h"
#include "world/city.h"
#include "world/human.h"
#include "world/run.h"
#include "world/zombie.h"

namespace {

struct ScaleCase {
  int days;
  int columns;
  int daysPerColumn;
  int columnsUsed;
  int lastColumnFirstDay;
  int lastColumnLastDay;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.days << " days in " << c.columns; }

class ChartScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ChartScaleTest, DayAColumnUntilFullThenMoreDaysEach) {
  const ScaleCase& c = GetParam();
  const ChartScale scale(c.days, c.columns);
  EXPECT_EQ(scale.daysPerColumn(), c.daysPerColumn);
  EXPECT_EQ(scale.columnsUsed(), c.columnsUsed);
  EXPECT_LE(scale.columnsUsed(), c.columns);
  if (c.columnsUsed > 0) {
    EXPECT_EQ(scale.firstDayOf(c.columnsUsed - 1), c.lastColumnFirstDay);
    EXPECT_EQ(scale.lastDayOf(c.columnsUsed - 1), c.lastColumnLastDay);
    EXPECT_EQ(scale.lastDayOf(0), c.daysPerColumn < c.days ? c.daysPerColumn : c.days);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartScaleTest,
    ::testing::Values(ScaleCase{0, 57, 1, 0, 0, 0}, ScaleCase{1, 57, 1, 1, 1, 1},
                      ScaleCase{57, 57, 1, 57, 57, 57},
                      // One day more than columns: two days a column, the last one half full.
                      ScaleCase{58, 57, 2, 29, 57, 58}, ScaleCase{114, 57, 2, 57, 113, 114},
                      ScaleCase{115, 57, 3, 39, 115, 115}, ScaleCase{1000, 57, 18, 56, 991, 1000},
                      ScaleCase{1000, 26, 39, 26, 976, 1000}, ScaleCase{5, 1, 5, 1, 1, 5}),
    [](const auto& info) {
      return std::to_string(info.param.days) + "DaysIn" + std::to_string(info.param.columns);
    });

TEST(ChartScaleTest, CountAxisTopIsRoundAndRowsRunFromTopToZero) {
  const std::vector<std::pair<int, int>> tops = {{0, 1},     {1, 1},     {7, 7},
                                                 {95, 95},   {100, 100}, {101, 150},
                                                 {385, 400}, {400, 400}, {1234, 1500}};
  for (const auto& [highest, top] : tops) EXPECT_EQ(ChartScale::topFor(highest), top) << highest;
  EXPECT_EQ(ChartScale::rowOf(400, 400, 38), 0);
  EXPECT_EQ(ChartScale::rowOf(0, 400, 38), 37);
  EXPECT_EQ(ChartScale::rowOf(200, 400, 39), 19);
  EXPECT_EQ(ChartScale::rowOf(500, 400, 10), 0);  // above the top: on the top row
  EXPECT_EQ(ChartScale::rowOf(5, 400, 38), 37);   // rounded to the nearest row
  EXPECT_EQ(ChartScale::rowOf(6, 400, 38), 36);
}

TEST(StatusLineTest, FitsTheWidthGivingUpTheKeysFirst) {
  StatusLine::State state;
  state.humans = 95;
  state.zombies = 5;
  state.pauseMs = 90;
  const std::string counts = "Humans 95  Zombies 5";
  const std::string keys = "keys: Space pause, . one day, + faster, - slower, q quit, ? all";
  EXPECT_EQ(StatusLine::compose(state, 0), counts + "  90 ms a day  " + keys);
  EXPECT_EQ(StatusLine::compose(state, 60), counts + "  90 ms a day  Space . + - 0 q ?");
  EXPECT_EQ(StatusLine::compose(state, 41), counts + "  90 ms a day  ? keys");
  EXPECT_EQ(StatusLine::compose(state, 40), counts + "  90 ms a day");
  EXPECT_EQ(StatusLine::compose(state, 10), "Humans 95 ");
  state.paused = true;
  state.seed = 42;
  EXPECT_EQ(StatusLine::compose(state, 0), counts + "  90 ms a day  paused  seed 42  " + keys);
  EXPECT_EQ(StatusLine::compose(state, 45), counts + "  90 ms a day  paused");
  EXPECT_EQ(StatusLine::compose(state, 30), counts + "  paused");
  for (int columns = 1; columns <= 130; ++columns) {
    const std::string line = StatusLine::compose(state, columns);
    EXPECT_LE(static_cast<int>(line.size()), columns);
    // The counts come first, whole or cut at the edge.
    EXPECT_EQ(line.substr(0, counts.size()), counts.substr(0, line.size())) << line;
  }
}

// The chart drawn a day at a time is the chart drawn whole from the same days: each day it
// composes the columns it changes, and composes the whole picture only when its scale moves
// (an axis's top, the days a column). On a canvas that keeps its rows it puts only what
// changed: a few cells a day, not the whole picture. Each kind's line lies in its own panel.
TEST(PopulationChartTest, ADayAddsItsColumnAndLooksAsIfDrawnWhole) {
  constexpr int COLUMNS = 58;
  constexpr int ROWS = 40;
  PopulationChart daily;
  // A chart drawn on a canvas that keeps its rows, whose puts are counted.
  struct Counting : fake_console::RecordingCanvas {
    long puts = 0;
    void put(char32_t character, screen::Style style) override {
      ++puts;
      RecordingCanvas::put(character, style);
    }
  };
  PopulationChart alongside;
  Counting counted;
  counted.setKeepsRows(true);
  long putsOnLaterDays = 0;
  std::vector<std::pair<int, int>> counts;
  for (int day = 1; day <= 300; ++day) {
    // Humans rising to 380 and falling back, zombies from 5 to 40 and back.
    const int humans = 100 + (day < 150 ? day * 28 / 15 : (300 - day) * 28 / 15);
    const int zombies = 5 + (day % 100 < 50 ? day % 100 : 100 - day % 100) * 35 / 50;
    counts.emplace_back(humans, zombies);
    daily.record(humans, zombies);
    fake_console::RecordingCanvas drawnDaily;
    daily.draw(drawnDaily, 0, 0, COLUMNS, ROWS);
    alongside.record(humans, zombies);
    counted.startDay();
    const long before = counted.puts;
    const int wholeBefore = alongside.wholeCompositions();
    alongside.draw(counted, 0, 0, COLUMNS, ROWS);
    if (alongside.wholeCompositions() == wholeBefore) putsOnLaterDays += counted.puts - before;

    PopulationChart whole;
    for (const auto& [h, z] : counts) whole.record(h, z);
    fake_console::RecordingCanvas drawnWhole;
    whole.draw(drawnWhole, 0, 0, COLUMNS, ROWS);
    for (int y = 0; y < ROWS; ++y) {
      for (int x = 0; x < COLUMNS; ++x) {
        ASSERT_EQ(drawnDaily.at(x, y), drawnWhole.at(x, y))
            << "day " << day << ", column " << x << ", row " << y;
        ASSERT_EQ(counted.at(x, y), drawnWhole.at(x, y))
            << "kept, day " << day << ", column " << x << ", row " << y;
      }
    }
    // The humans' panel above the zombies' title row, the zombies' below it.
    int zombiesTitle = -1;
    for (int y = 0; y < ROWS && zombiesTitle < 0; ++y) {
      if (drawnDaily.text(y).find("zombies  highest") != std::string::npos) zombiesTitle = y;
    }
    ASSERT_GT(zombiesTitle, 2) << "day " << day;
    for (int y = 0; y < ROWS; ++y) {
      for (int x = 0; x < COLUMNS; ++x) {
        const screen::Style style = drawnDaily.at(x, y).style;
        if (style == screen::Style::HumanSeries) {
          EXPECT_LT(y, zombiesTitle) << day;
        } else if (style == screen::Style::ZombieSeries) {
          EXPECT_GT(y, zombiesTitle) << day;
        }
      }
    }
  }
  // 300 days in 54 columns: 1 to 6 days a column, and the tops the counts rise through (the
  // zombies' in steps of 5); a tenth of the days at most.
  EXPECT_LE(daily.wholeCompositions(), 30);
  EXPECT_GE(daily.wholeCompositions(), 6);
  // The days of the same scale put the cells of a column that changed (both panels) and of the
  // labels that moved (6 a day on average here); the whole picture is some 800 cells.
  const int sameScaleDays = 300 - alongside.wholeCompositions();
  EXPECT_LT(putsOnLaterDays / sameScaleDays, 20) << putsOnLaterDays << " over " << sameScaleDays;
}

// The state of a run's start: the start population at that pace.
StatusLine::State startOfRun(int pauseMs) {
  StatusLine::State state;
  state.humans = 100;
  state.zombies = 5;
  state.pauseMs = pauseMs;
  return state;
}

// At 55 columns a replayable run keeps a short form of the keys: the seed goes first.
TEST(StatusLineTest, KeepsTheShortKeysAt55Columns) {
  StatusLine::State state = startOfRun(90);
  state.seed = 1798;
  EXPECT_EQ(StatusLine::compose(state, 55),
            "Humans 100  Zombies 5  90 ms a day  Space . + - 0 q ?");
  EXPECT_EQ(StatusLine::compose(state, 70),
            "Humans 100  Zombies 5  90 ms a day  seed 1798  Space . + - 0 q ?");
}

// "?" puts every key in the line's place, in a form that fits; before the first day the line
// says when it comes.
TEST(StatusLineTest, TellsTheKeysOnAskingAndWhenTheFirstDayComes) {
  StatusLine::State state = startOfRun(5000);
  state.firstDayInMs = 5000;
  EXPECT_EQ(StatusLine::compose(state, 100),
            "Humans 100  Zombies 5  5000 ms a day  day 1 in 5 s  Space . + - 0 q ?");
  state.paused = true;
  EXPECT_NE(StatusLine::compose(state, 100).find("day 1 after Space"), std::string::npos);
  state.keysShown = true;
  for (const int columns : {100, 81, 70, 55, 40}) {
    const std::string line = StatusLine::compose(state, columns);
    EXPECT_LE(static_cast<int>(line.size()), columns);
    for (const char* key : {"Space", "+", "-", "0", "q"}) {
      EXPECT_NE(line.find(key), std::string::npos) << columns << ": " << line;
    }
  }
  struct Span {
    std::uint64_t milliseconds;
    const char* reads;
  };
  for (const Span& span :
       {Span{90, "90 ms"}, Span{2500, "2.5 s"}, Span{5000, "5 s"}, Span{61000, "61 s"},
        Span{720000, "12 min"}, Span{2147483647, "597 h"}}) {
    EXPECT_EQ(StatusLine::duration(span.milliseconds), span.reads);
  }
}

TEST(RunKeysTest, PlusAndMinusHalveAndDoubleThePauseWithinBounds) {
  RunKeys keys(90);
  std::vector<int> pauses;
  for (const char key : std::string("++++++")) {
    keys.press(key);
    pauses.push_back(keys.pauseMs());
  }
  EXPECT_EQ(pauses, (std::vector<int>{45, 22, 11, 10, 10, 10}));
  pauses.clear();
  for (const char key : std::string("--------")) {
    keys.press(key);
    pauses.push_back(keys.pauseMs());
  }
  EXPECT_EQ(pauses, (std::vector<int>{20, 40, 80, 160, 320, 640, 1280, 2000}));
  EXPECT_EQ(keys.press('-'), RunKeys::Action::None);
  // A build's own pause outside the bounds is never made slower by "+" nor faster by "-".
  RunKeys quick(1);
  EXPECT_EQ(quick.press('+'), RunKeys::Action::None);
  EXPECT_EQ(quick.pauseMs(), 1);
  quick.press('-');
  EXPECT_EQ(quick.pauseMs(), RunKeys::SHORTEST_PAUSE_MS);
  RunKeys slow(5000);
  EXPECT_EQ(slow.press('-'), RunKeys::Action::None);
  EXPECT_EQ(slow.pauseMs(), 5000);
  // A pace longer than the bound is its own bound: halved, then doubled back, never beyond;
  // the longest a pause can be doubles without overflowing.
  EXPECT_EQ(slow.press('+'), RunKeys::Action::Redraw);
  EXPECT_EQ(slow.pauseMs(), 2500);
  slow.press('-');
  slow.press('-');
  EXPECT_EQ(slow.pauseMs(), 5000);
  RunKeys longest(2147483647);
  EXPECT_EQ(longest.press('-'), RunKeys::Action::None);
  EXPECT_EQ(longest.pauseMs(), 2147483647);
  longest.press('+');
  EXPECT_EQ(longest.pauseMs(), 1073741823);
  longest.press('-');
  EXPECT_EQ(longest.pauseMs(), 2147483646);
  // "." only steps a paused run; other keys do nothing.
  EXPECT_EQ(keys.press('.'), RunKeys::Action::None);
  EXPECT_EQ(keys.press('x'), RunKeys::Action::None);
  EXPECT_EQ(keys.press(' '), RunKeys::Action::Redraw);
  EXPECT_EQ(keys.press('.'), RunKeys::Action::OneDay);
  EXPECT_EQ(keys.press('q'), RunKeys::Action::Quit);
}

// "0" and "=" bring back the pause the run started with; "?" shows the keys until the next key,
// which still does what it does.
TEST(RunKeysTest, ZeroBringsBackTheStartingPaceAndQuestionMarkShowsTheKeys) {
  RunKeys keys(90);
  keys.press('+');
  keys.press('+');
  ASSERT_EQ(keys.pauseMs(), 22);
  EXPECT_EQ(keys.press('0'), RunKeys::Action::Redraw);
  EXPECT_EQ(keys.pauseMs(), 90);
  EXPECT_EQ(keys.press('='), RunKeys::Action::None);
  keys.press('-');
  EXPECT_EQ(keys.press('='), RunKeys::Action::Redraw);
  EXPECT_EQ(keys.pauseMs(), 90);

  EXPECT_FALSE(keys.keysShown());
  EXPECT_EQ(keys.press('?'), RunKeys::Action::Redraw);
  EXPECT_TRUE(keys.keysShown());
  EXPECT_EQ(keys.press('x'), RunKeys::Action::Redraw);  // hidden again
  EXPECT_FALSE(keys.keysShown());
  keys.press('?');
  EXPECT_EQ(keys.press('+'), RunKeys::Action::Redraw);
  EXPECT_FALSE(keys.keysShown());
  EXPECT_EQ(keys.pauseMs(), 45);
  keys.press('?');
  keys.press('?');
  EXPECT_FALSE(keys.keysShown());
}

// A wait that lasts to its tick, among the keys of a script.
constexpr int NONE = -2;

// A clock that moves only when it is read or slept on, and keys pressed in a given order, one
// for each wait, each KEY_DELAY_MS into it (NO_KEY: the wait lasts to its tick).
constexpr std::uint64_t KEY_DELAY_MS = 30;

struct ScriptedRun {
  std::uint64_t now = 1000;
  std::vector<std::uint64_t> deadlines;  // of the waits that lasted to their tick
  std::vector<std::uint64_t> waitsFrom;
  std::deque<int> keys;
  RunControl::Clock clock() {
    return {[this] { return now += 1; }, [this](std::uint64_t tick) { now = std::max(now, tick); }};
  }
  RunControl::KeyWait keyWait() {
    return [this](std::uint64_t tick) {
      const int key = keys.empty() ? NONE : keys.front();
      if (!keys.empty()) keys.pop_front();
      if (key != NONE) now = std::min(now + KEY_DELAY_MS, std::max(now, tick));
      if (key == NONE) {
        waitsFrom.push_back(now);
        deadlines.push_back(tick);
        now = std::max(now, tick);
        return console::Key::of(console::Key::Kind::None);
      }
      return console::Key::fromCode(key);
    };
  }
};

// Two kinds that never meet and a zombie far from starving, so that only the keys end the run.
void placeApart(City& city) {
  city.spawn<Zombie>(0, 0)->starveCounter = -DAY_LIMIT;
  city.spawn<Human>(GRID_SIZE - 1, GRID_SIZE - 1);
  city.countOrganisms();
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(RunKeysTest, PausedRunPassesNoDayButOnDotAndQEndsIt) {
  FixedDraw fixed(0);
  City city;
  placeApart(city);
  ScriptedRun script;
  const int none = NONE;
  // Day 1; pause; three long waits; two steps; resume; day 4; q.
  script.keys = {none, ' ', none, none, none, '.', '.', ' ', none, 'q'};
  RunControl control(city, script.clock(), script.keyWait());
  fake_console::forgetDays();
  control.run();
  EXPECT_EQ(city.day, 4);
  EXPECT_FALSE(run::isOver(city));
  // Four days, and the day on screen drawn again as the pause began and ended.
  EXPECT_EQ(count(presentedDays(), "*************** DAY "), 6);
  EXPECT_EQ(count(presentedDays(), "paused"), 3);
  // Only the pauses of a going run wait for FRAME_DELAY_MS; a paused one waits for a key.
  ASSERT_EQ(script.deadlines.size(), 5u);
  EXPECT_EQ(script.deadlines[0], script.waitsFrom[0] + FRAME_DELAY_MS);
  EXPECT_GT(script.deadlines[1], script.waitsFrom[1] + 2000);
}

TEST(RunKeysTest, PaceKeysChangeTheWaitForTheNextDay) {
  FixedDraw fixed(0);
  City city;
  placeApart(city);
  ScriptedRun script;
  const int none = NONE;
  script.keys = {none, '-', none, '+', '+', none, 'q'};
  RunControl control(city, script.clock(), script.keyWait());
  fake_console::forgetDays();
  control.run();
  EXPECT_EQ(city.day, 3);
  ASSERT_EQ(script.deadlines.size(), 3u);
  const std::uint64_t usual = FRAME_DELAY_MS;
  const std::uint64_t slower = std::max<std::uint64_t>(2 * usual, RunKeys::SHORTEST_PAUSE_MS);
  EXPECT_EQ(script.deadlines[0] - script.waitsFrom[0], usual);
  // Counted from the same start of the pause, a key or not: the key came KEY_DELAY_MS into it.
  EXPECT_LE(script.deadlines[1] - script.waitsFrom[1], slower - KEY_DELAY_MS);
  EXPECT_GT(script.deadlines[1] - script.waitsFrom[1], slower - KEY_DELAY_MS - 5);
  // Twice faster: a quarter of that, already over when the second key came.
  const std::uint64_t quarter = std::max<std::uint64_t>(slower / 4, RunKeys::SHORTEST_PAUSE_MS);
  ASSERT_LT(quarter, 2 * KEY_DELAY_MS);
  EXPECT_GE(script.waitsFrom[2] - script.deadlines[2], 2 * KEY_DELAY_MS - quarter);
  EXPECT_LE(script.waitsFrom[2] - script.deadlines[2], 2 * KEY_DELAY_MS - quarter + 5);
}

}  // namespace
