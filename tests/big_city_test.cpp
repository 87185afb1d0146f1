// A city bigger than the window, without a terminal: the view point the arrows move, the
// status line's rows and columns, and the run control drawing the whole city dense (with the
// chart), in letters where the window shows no half blocks, and the part around the view
// point, which an arrow moves and a resize keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>

#include "fake/recording_canvas.h"
#include "interactive/board_layout.h"
#include "interactive/run_control.h"
#include "interactive/status_line.h"
#include "interactive/view_point.h"
#include "test_support.h"
#include "world/city.h"
#include "world/human.h"
#include "world/zombie.h"

namespace {

using Arrow = ViewPoint::Arrow;

// A 200-cell city seen 100 across and 94 down: from the middle, a quarter of the part (25
// across, 23 down) an arrow, and never past the city's edge.
TEST(ViewPointTest, ArrowsMoveAQuarterOfThePartAndStopAtTheEdge) {
  struct Step {
    Arrow arrow;
    bool moves;
    int left;
    int top;
  };
  const Step steps[] = {
      {Arrow::Right, true, 75, 53},   {Arrow::Right, true, 100, 53}, {Arrow::Right, false, 100, 53},
      {Arrow::Down, true, 100, 76},   {Arrow::Down, true, 100, 99},  {Arrow::Down, true, 100, 106},
      {Arrow::Down, false, 100, 106}, {Arrow::Left, true, 75, 106},  {Arrow::Up, true, 75, 83},
      {Arrow::Left, true, 50, 83},    {Arrow::Left, true, 25, 83},   {Arrow::Left, true, 0, 83},
      {Arrow::Left, false, 0, 83},    {Arrow::Right, true, 25, 83}};
  ViewPoint point;
  EXPECT_EQ(point.partOf(200, 100, 94), (BoardView{50, 53, 100, 94}));
  for (const Step& step : steps) {
    EXPECT_EQ(point.move(step.arrow, 200, 100, 94), step.moves);
    EXPECT_EQ(point.partOf(200, 100, 94), (BoardView{step.left, step.top, 100, 94}))
        << step.left << ", " << step.top;
  }
}

// A resize keeps the point: the part grows or shrinks around it, and stays inside the city;
// a part as big as the city is all of it; a tiny part moves a cell an arrow.
TEST(ViewPointTest, AResizeKeepsThePointAndThePartInsideTheCity) {
  ViewPoint point;
  point.move(Arrow::Right, 200, 100, 94);
  EXPECT_EQ(point.partOf(200, 100, 94).left, 75);
  EXPECT_EQ(point.partOf(200, 40, 10), (BoardView{105, 95, 40, 10}));
  EXPECT_EQ(point.partOf(200, 180, 94), (BoardView{20, 53, 180, 94}));
  EXPECT_EQ(point.partOf(200, 300, 300), (BoardView{0, 0, 200, 200}));
  EXPECT_FALSE(point.move(Arrow::Up, 200, 300, 300));
  ViewPoint small;
  EXPECT_EQ(small.partOf(10, 2, 2), (BoardView{4, 4, 2, 2}));
  EXPECT_TRUE(small.move(Arrow::Left, 10, 2, 2));
  EXPECT_EQ(small.partOf(10, 2, 2), (BoardView{3, 4, 2, 2}));
}

// The rows and columns of the part, counted from 1, whole in a wide window; shortened before
// the counts go in a narrow one; never past the width. On "?" the arrows are named as keys.
TEST(StatusLineTest, SaysWhichPartOfTheCityIsShown) {
  StatusLine::State state;
  state.humans = 20000;
  state.zombies = 500;
  state.pauseMs = 90;
  state.part = StatusLine::State::Part{75, 53, 100, 94, 200};
  const std::string counts = "Humans 20000  Zombies 500";
  const std::string part = "rows 54-147 of 200, cols 76-175 of 200";
  EXPECT_EQ(StatusLine::compose(state, 100),
            counts + "  " + part + "  90 ms a day  Space . + - 0 q ?");
  EXPECT_EQ(StatusLine::compose(state, 65), counts + "  " + part);
  EXPECT_EQ(StatusLine::compose(state, 55), counts + "  rows 54-147 cols 76-175");
  EXPECT_EQ(StatusLine::compose(state, 40), "rows 54-147 cols 76-175");
  state.paused = true;
  EXPECT_EQ(StatusLine::compose(state, 40), "rows 54-147 cols 76-175  paused");
  for (int columns = 1; columns <= 140; ++columns) {
    EXPECT_LE(static_cast<int>(StatusLine::compose(state, columns).size()), columns);
  }
  // On "?", the arrows with the other keys where they fit.
  state.keysShown = true;
  EXPECT_EQ(StatusLine::compose(state, 100),
            "Space pause/resume  . one day  + faster  - slower  0 starting pace  q end the run"
            "  arrows move");
  EXPECT_EQ(StatusLine::compose(state, 62),
            "Space pause . day + faster - slower 0 reset q end  arrows move");
  EXPECT_EQ(StatusLine::compose(state, 61),
            "Space pause . day +/- pace 0 reset q end  arrows move");
  EXPECT_EQ(StatusLine::compose(state, 52), "Space pause . day + faster - slower 0 reset q end");
  state.part.reset();
  EXPECT_EQ(StatusLine::compose(state, 100),
            "Space pause/resume  . one day  + faster  - slower  0 starting pace  q end the run");
}

// Keys for a run, one for each wait (None: the wait lasts to its tick), on a clock that moves
// only when read or slept on.
struct KeyedRun {
  std::uint64_t now = 1000;
  std::deque<console::Key> keys;
  // The window's sizes that each WindowChanged key brings, in turn.
  std::deque<console::WindowSize> sizes;
  RunControl::Clock clock() {
    return {[this] { return now += 1; }, [this](std::uint64_t tick) { now = std::max(now, tick); }};
  }
  RunControl::KeyWait keyWait() {
    return [this](std::uint64_t tick) {
      const console::Key key = keys.empty() ? console::Key::typed('q') : keys.front();
      if (!keys.empty()) keys.pop_front();
      if (key.kind == console::Key::Kind::None) now = std::max(now, tick);
      if (key.kind == console::Key::Kind::WindowChanged && !sizes.empty()) {
        fake_console::setWindowSize(sizes.front());
        sizes.pop_front();
      }
      return key;
    };
  }
};

constexpr console::Key NO_KEY = console::Key::of(console::Key::Kind::None);
constexpr console::Key RIGHT_ARROW{console::Key::Kind::Special, console::ARROW_RIGHT};
constexpr console::Key DOWN_ARROW{console::Key::Kind::Special, console::ARROW_DOWN};

Settings citySettings(int size) {
  Settings settings;
  settings.size = size;
  settings.humans = 0;
  settings.zombies = 0;
  return settings;
}

// Humans and zombies that neither breed, convert nor starve in a short run: only eating and
// walking change the city.
void placeLasting(City& city, const Cells& humans, const Cells& zombies) {
  for (const auto& [x, y] : humans) {
    Human* human = city.spawn<Human>(x, y);
    human->breedCounter = -DAY_LIMIT;
  }
  for (const auto& [x, y] : zombies) {
    Zombie* zombie = city.spawn<Zombie>(x, y);
    zombie->starveCounter = -DAY_LIMIT;
    zombie->breedCounter = -DAY_LIMIT;
  }
  city.countOrganisms();
}

// The cells the board's rows show on the fake console's canvas, from row `first` on.
std::string boardCells(const fake_console::RecordingCanvas& canvas, int first, int rows,
                       int columns) {
  std::string cells;
  for (int y = first; y < first + rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const screen::Cell cell = canvas.at(x, y);
      cells +=
          std::to_string(cell.character) + ":" + std::to_string(static_cast<int>(cell.style)) + " ";
    }
    cells += "\n";
  }
  return cells;
}

// In a 100 x 50 window a 200-cell city shows the part around its middle, 100 cells across and
// 94 down (47 rows of two), the same cells as the city draws of that part; an arrow to the
// right shows the part a quarter further on, at once and without a day passing; an arrow
// down another quarter lower. The status line says which part each time.
TEST(BigCityRunTest, APartAroundTheViewPointThatTheArrowsMove) {
  FixedDraw fixed(0);
  City city(citySettings(200));
  // Every cell full, so that no human moves: humans, and a block of zombies with humans strewn
  // in it, which the part's edges cut through.
  Cells humans;
  Cells zombies;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool zombie = x >= 110 && x < 160 && y >= 60 && y < 120 && (x + y) % 7 != 0;
      (zombie ? zombies : humans).emplace_back(x, y);
    }
  }
  placeLasting(city, humans, zombies);
  fake_console::setWindowSize({100, 50});
  KeyedRun run;
  // Day 1; pause; right; down; q.
  run.keys = {NO_KEY, console::Key::typed(' '), RIGHT_ARROW, DOWN_ARROW, console::Key::typed('q')};
  RunControl control(city, run.clock(), run.keyWait());
  fake_console::forgetDays();
  control.run();
  fake_console::setWindowSize({});
  ASSERT_EQ(fake_console::days().size(), 4u);
  EXPECT_EQ(city.day, 1);
  // Each day presented, against the city drawn on a canvas of the test's own.
  const BoardView parts[] = {
      {50, 53, 100, 94}, {50, 53, 100, 94}, {75, 53, 100, 94}, {75, 76, 100, 94}};
  const char* said[] = {
      "rows 54-147 of 200, cols 51-150 of 200", "rows 54-147 of 200, cols 51-150 of 200",
      "rows 54-147 of 200, cols 76-175 of 200", "rows 77-170 of 200, cols 76-175 of 200"};
  // The last day presented is on the fake console's canvas; the earlier ones as text.
  for (int day = 0; day < 4; ++day) {
    EXPECT_NE(fake_console::days()[static_cast<std::size_t>(day)].find(said[day]),
              std::string::npos)
        << day;
  }
  fake_console::RecordingCanvas expected;
  city.drawOn(expected);
  expected.moveTo(0, BoardLayout::FIRST_ROW);
  city.display(BoardForm::Dense, parts[3]);
  EXPECT_EQ(boardCells(fake_console::canvas(), 2, 47, 100), boardCells(expected, 2, 47, 100));
}

// A resize keeps the view point: the part grows or shrinks around it. The part 75 .. 174 of a
// 100 x 50 window, its middle at (125, 100), is 60 x 54 cells around that middle in a 60 x 30
// window, and the same part again when the window is 100 x 50 once more.
TEST(BigCityRunTest, AResizeKeepsTheViewPoint) {
  FixedDraw fixed(0);
  City city(citySettings(200));
  placeLasting(city, {{10, 10}}, {{190, 190}});
  fake_console::setWindowSize({100, 50});
  KeyedRun run;
  const console::Key resized = console::Key::of(console::Key::Kind::WindowChanged);
  run.keys = {NO_KEY, console::Key::typed(' '), RIGHT_ARROW, resized, resized};
  run.sizes = {{60, 30}, {100, 50}};
  RunControl control(city, run.clock(), run.keyWait());
  fake_console::forgetDays();
  control.run();
  fake_console::setWindowSize({});
  ASSERT_EQ(fake_console::days().size(), 5u);
  const std::string& small = fake_console::days()[3];
  EXPECT_NE(small.find("rows 74-127 cols 96-155"), std::string::npos) << small;
  const std::string& again = fake_console::days()[4];
  EXPECT_NE(again.find("rows 54-147 of 200, cols 76-175 of 200"), std::string::npos) << again;
}

// A window that holds the whole city dense but not its compact board shows all of it a
// character per two cells, the chart beside it where there is room; a window that shows no
// half blocks gets a letter a cell, H and Z, and a part of the city where the letters do not
// fit (37 rows of 60 around the middle; an arrow down moves it 9 rows). Arrows do nothing to a
// whole board.
TEST(BigCityRunTest, TheWholeCityDenseWithTheChartOrInLetters) {
  struct Case {
    bool halfBlocks;
    console::WindowSize window;
    const char* part;  // what the status line says of the part, if one is shown
    bool chart;
  };
  const Case cases[] = {{true, {110, 40}, nullptr, true},
                        {true, {60, 40}, nullptr, false},
                        {false, {110, 40}, "rows 22-58 of 60, cols 1-60 of 60", false},
                        {false, {110, 64}, nullptr, true}};
  for (const Case& c : cases) {
    FixedDraw fixed(0);
    City city(citySettings(60));
    placeLasting(city, {{0, 0}, {59, 58}, {30, 30}}, {{0, 1}, {1, 0}, {59, 59}, {40, 40}});
    fake_console::setWindowSize(c.window);
    fake_console::setHalfBlocks(c.halfBlocks);
    KeyedRun run;
    run.keys = {NO_KEY, DOWN_ARROW, console::Key::typed('q')};
    RunControl control(city, run.clock(), run.keyWait());
    fake_console::forgetDays();
    control.run();
    fake_console::setWindowSize({});
    fake_console::setHalfBlocks(true);
    const std::string where = std::to_string(c.window.columns) + " x " +
                              std::to_string(c.window.rows) + (c.halfBlocks ? "" : " in letters");
    // Day 1 only: an arrow redraws nothing where no part is shown.
    ASSERT_EQ(fake_console::days().size(), c.part ? 2u : 1u) << where;
    // The board, against the city drawn in that form on a canvas of the test's own.
    const fake_console::RecordingCanvas& canvas = fake_console::canvas();
    fake_console::RecordingCanvas expected;
    city.drawOn(expected);
    expected.moveTo(0, BoardLayout::FIRST_ROW);
    const BoardForm form = c.halfBlocks ? BoardForm::Dense : BoardForm::Letters;
    city.display(form, c.part ? BoardView{0, 21, 60, 37} : BoardView());
    const int rows = c.part ? 37 : City::displayRows(form, city.settings()) - 1;
    EXPECT_EQ(boardCells(canvas, 2, rows, 61), boardCells(expected, 2, rows, 61)) << where;
    EXPECT_EQ(canvas.text(2 + rows).substr(0, 7), "Humans ") << where;
    const std::string last = fake_console::days().back();
    if (c.part) {
      EXPECT_NE(last.find(c.part), std::string::npos) << where << "\n" << last;
    } else {
      EXPECT_EQ(last.find("rows "), std::string::npos) << where;
    }
    // The chart beside the board, after a blank column.
    bool chart = false;
    for (int y = 2; y < 30; ++y) {
      for (int x = 61; x < c.window.columns; ++x) chart = chart || canvas.at(x, y) != screen::BLANK;
    }
    EXPECT_EQ(chart, c.chart) << where;
  }
}

}  // namespace
