// Watching a run over a pseudo-terminal, read off the screen a terminal shows: the keys of a
// run (pause, one day, pace, q), the status line under the board, the chart beside it where
// there is room, a new run over the last one's census, and the keys at a question (Escape,
// Ctrl-D, a rejected answer).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The day the header on row 1 shows, or -1.
int headerDay(const VtScreen& screen) {
  std::smatch day;
  const std::string row = screen.row(1);
  if (!std::regex_match(row, day, std::regex(R"(\*{15} DAY (\d+) \*{15})"))) return -1;
  return std::stoi(day[1]);
}

// A slow run (20 ms a day), or the program given, on a window of the given size, some days
// into it.
struct Watching {
  explicit Watching(int columns = 100, int rows = 50) : Watching(SLOW_PROGRAM, columns, rows) {}
  Watching(const Command& program, int columns, int rows)
      : session(program, {columns, rows, false}), columns(columns), rows(rows) {
    session.onOutput([this](const std::string& chunk, Clock::time_point at) {
      for (std::size_t i = chunk.find(FRAME_ENDS); i != std::string::npos;
           i = chunk.find(FRAME_ENDS, i + 1)) {
        frameEnds.push_back(at);
      }
    });
  }
  bool start(int days) {
    if (!session.waitFor(START, milliseconds(5000))) return false;
    session.send("y\r");
    return waitForFrames(session, 0, days, milliseconds(5000)) != std::string::npos;
  }
  // The status line under the ruled board.
  std::string statusLine() const { return screen().row(43); }
  VtScreen screen() const { return screenOf(session.output(), columns, rows); }
  // Sends key and waits until the window shows text (or the timeout has passed). Frames
  // carry only the cells that changed, so the window is read, not the bytes.
  bool press(const std::string& key, const std::string& text,
             milliseconds timeout = milliseconds(2000)) {
    session.send(key);
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      if (screen().text().find(text) != std::string::npos) return true;
      if (Clock::now() >= deadline) return false;
      session.waitFor(FRAME_ENDS, milliseconds(20), session.output().size());
    }
  }
  // Waits for the next `frames` frames; the median gap between them.
  double medianGapOfNext(int frames) {
    const std::size_t from = frameEnds.size();
    if (waitForFrames(session, session.output().size(), frames, milliseconds(5000)) ==
        std::string::npos) {
      return -1;
    }
    return medianGapMs(from);
  }
  // The median gap between the frames that end from index `from` on.
  double medianGapMs(std::size_t from) const {
    std::vector<double> gaps;
    for (std::size_t i = from + 1; i < frameEnds.size(); ++i) {
      gaps.push_back(std::chrono::duration<double, std::milli>(frameEnds[i] - frameEnds[i - 1])
                         .count());
    }
    if (gaps.empty()) return -1;
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return gaps[gaps.size() / 2];
  }

  PtySession session;
  int columns;
  int rows;
  std::vector<Clock::time_point> frameEnds;
};

TEST(WatchingTest, SpacePausesTheRunAndDotStepsItOneDay) {
  Watching run;
  ASSERT_TRUE(run.start(5));
  ASSERT_TRUE(run.press(" ", "paused"));
  const int pausedOn = headerDay(run.screen());
  ASSERT_GT(pausedOn, 0);
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_EQ(headerDay(run.screen()), pausedOn) << "a day passed while paused";

  ASSERT_TRUE(run.press(".", "DAY " + std::to_string(pausedOn + 1) + " "));
  std::this_thread::sleep_for(milliseconds(300));
  const VtScreen stepped = run.screen();
  EXPECT_EQ(headerDay(stepped), pausedOn + 1);
  EXPECT_NE(stepped.row(43).find("paused"), std::string::npos) << stepped.row(43);

  // Space again: the days go on, and the status line no longer says paused.
  ASSERT_TRUE(run.press(" ", "DAY " + std::to_string(pausedOn + 3) + " "));
  const VtScreen going = run.screen();
  EXPECT_GE(headerDay(going), pausedOn + 3);
  EXPECT_EQ(going.row(43).find("paused"), std::string::npos) << going.row(43);
  endWithCtrlC(run.session);
}

// Keys that arrive in one read are each taken in turn, not left waiting for the next key.
TEST(WatchingTest, KeysTypedTogetherAreEachTaken) {
  Watching run;
  ASSERT_TRUE(run.start(5));
  ASSERT_TRUE(run.press(" ", "paused"));
  std::this_thread::sleep_for(milliseconds(100));
  const int pausedOn = headerDay(run.screen());
  ASSERT_GT(pausedOn, 0);
  EXPECT_TRUE(run.press("..", "DAY " + std::to_string(pausedOn + 2) + " "))
      << "paused on day " << pausedOn << ", two days stepped at once";
  endWithCtrlC(run.session);
}

TEST(WatchingTest, QEndsTheRunWithTheCensusOfTheDayReached) {
  Watching run;
  ASSERT_TRUE(run.start(5));
  const std::size_t mark = run.session.output().size();
  run.session.send("q");
  ASSERT_TRUE(run.session.waitFor(RESTART, milliseconds(500), mark));
  const VtScreen screen = run.screen();
  const int day = headerDay(screen);
  ASSERT_GT(day, 0);
  // A 20 ms run lasts far longer than this: q ended it, with the census of the last board.
  EXPECT_LT(day, 200);
  EXPECT_EQ(screen.row(43),
            "*************** CENSUS for DAY " + std::to_string(day) + " ***************");
  const Glyphs glyphs = ruledBoardGlyphs(screen, 2, 20);
  EXPECT_EQ(censusCount(screen, "Human Count"), glyphs.humans);
  EXPECT_EQ(censusCount(screen, "Zombie Count"), glyphs.zombies);
  // The chart stays beside the census.
  EXPECT_NE(screen.row(2).find("humans"), std::string::npos) << screen.row(2);
  run.session.send("n\r");
  EXPECT_EQ(WEXITSTATUS(run.session.waitForExit(milliseconds(5000))), 0);
}

TEST(WatchingTest, PlusAndMinusChangeThePaceBetweenDays) {
  Watching run;
  ASSERT_TRUE(run.start(3));
  const double usual = run.medianGapOfNext(10);

  // Twice slower: 80 ms a day.
  ASSERT_TRUE(run.press("-", "40 ms a day"));
  ASSERT_TRUE(run.press("-", "80 ms a day"));
  const double slower = run.medianGapOfNext(8);

  // Three times faster: at the bound, 10 ms a day.
  ASSERT_TRUE(run.press("+", "40 ms a day"));
  ASSERT_TRUE(run.press("+", "20 ms a day"));
  ASSERT_TRUE(run.press("+", "10 ms a day"));
  const double faster = run.medianGapOfNext(20);
  ASSERT_GT(usual, 0);
  ASSERT_GT(faster, 0);

  EXPECT_GT(slower, 2 * usual) << usual << " ms, then " << slower << " ms";
  EXPECT_LT(faster, slower / 3) << slower << " ms, then " << faster << " ms";
  endWithCtrlC(run.session);
}

TEST(WatchingTest, StatusLineCountsWhatTheBoardShows) {
  for (const auto& [columns, rows] : {std::pair<int, int>{100, 50}, {80, 24}}) {
    Watching run(columns, rows);
    ASSERT_TRUE(run.start(1));
    const std::size_t mark = run.session.output().size();
    const std::size_t tenthDay = waitForFrames(run.session, mark, 10, milliseconds(5000));
    ASSERT_NE(tenthDay, std::string::npos);
    const VtScreen screen = screenOf(run.session.output(), columns, rows, tenthDay);
    const bool ruled = rows == 50;
    const int statusRow = ruled ? 43 : 22;
    const Glyphs glyphs =
        ruled ? ruledBoardGlyphs(screen, 2, 20) : compactBoardGlyphs(screen, 2, 20);
    EXPECT_EQ(glyphs.others, 0);
    int humans = -1;
    int zombies = -1;
    ASSERT_TRUE(statusCounts(screen, statusRow, humans, zombies)) << screen.row(statusRow);
    EXPECT_EQ(humans, glyphs.humans) << columns << " x " << rows;
    EXPECT_EQ(zombies, glyphs.zombies) << columns << " x " << rows;
    // It fits the window's width and never wraps onto the next row.
    EXPECT_LE(static_cast<int>(screen.row(statusRow).size()), columns);
    EXPECT_TRUE(screen.isBlankRow(statusRow + 1)) << screen.row(statusRow + 1);
    EXPECT_EQ(screen.scrolls(), 0);
    endWithCtrlC(run.session);
  }
}

// The cells of the chart's lines, to the right of column `left`, on rows first..last: the
// humans' in bright blue, the zombies' in bright green, on the terminal's own background.
Glyphs chartLines(const VtScreen& screen, int left, int first, int last) {
  Glyphs glyphs;
  for (int y = first; y <= last; ++y) {
    for (int x = left; x < screen.columns(); ++x) {
      const VtScreen::Cell& cell = screen.at(x, y);
      if (cell.background != 49 || cell.character == " ") continue;
      if (cell.foreground == 94) ++glyphs.humans;
      if (cell.foreground == 92) ++glyphs.zombies;
    }
  }
  return glyphs;
}

struct ChartCase {
  int columns;
  int rows;
  bool chart;
  int left;  // the chart's first column; the one before it stays blank
  int lastRow;
};

class ChartTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(ChartTest, ChartBesideTheBoardWhereThereIsRoom) {
  const ChartCase& c = GetParam();
  Watching run(c.columns, c.rows);
  ASSERT_TRUE(run.start(1));
  const std::size_t mark = run.session.output().size();
  const std::size_t later = waitForFrames(run.session, mark, 40, milliseconds(5000));
  ASSERT_NE(later, std::string::npos);
  const VtScreen screen = screenOf(run.session.output(), c.columns, c.rows, later);
  const Glyphs lines = chartLines(screen, c.left, 2, c.lastRow);
  bool anyText = false;
  for (int y = 2; y <= c.lastRow; ++y) {
    EXPECT_EQ(screen.at(c.left - 1, y).character, " ") << "row " << y;
    for (int x = c.left; x < c.columns; ++x) anyText = anyText || screen.at(x, y).character != " ";
  }
  EXPECT_EQ(anyText, c.chart);
  if (c.chart) {
    // A cell of each kind's line for every column so far (one or two days a column by now);
    // the labels: each kind's highest count and the day range.
    EXPECT_GE(lines.humans, 15);
    EXPECT_GE(lines.zombies, 15);
    EXPECT_NE(screen.row(2).find("humans  highest"), std::string::npos) << screen.row(2);
    EXPECT_NE(screen.text().find("zombies  highest"), std::string::npos);
    EXPECT_NE(screen.row(c.lastRow).find("day 1 "), std::string::npos) << screen.row(c.lastRow);
    EXPECT_NE(screen.row(c.lastRow).find("day " + std::to_string(headerDay(screen))),
              std::string::npos)
        << screen.row(c.lastRow);
  }
  EXPECT_EQ(screen.scrolls(), 0);
  endWithCtrlC(run.session);
}

INSTANTIATE_TEST_SUITE_P(Windows, ChartTest,
                         ::testing::Values(ChartCase{100, 50, true, 42, 42},
                                           ChartCase{80, 24, true, 41, 21},
                                           ChartCase{55, 48, false, 42, 42},
                                           ChartCase{71, 50, false, 42, 42}),
                         [](const auto& info) {
                           return std::to_string(info.param.columns) + "x" +
                                  std::to_string(info.param.rows);
                         });

// A run shorter than the least chart is wide still gets it where the window has room: its
// ten days take the first ten columns and the rest stay blank. It stands beside the census at
// the end.
TEST(WatchingTest, ShortRunHasItsChartToo) {
  PtySession session({PROGRAM_PATH, "--days", "10", "--delay", "0", "--seed", "3"},
                     {100, 50, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(5000)));
  const VtScreen screen = screenOf(session.output(), 100, 50);
  EXPECT_NE(screen.row(2).find("humans  highest"), std::string::npos) << screen.row(2);
  EXPECT_NE(screen.row(42).find("days 1-10"), std::string::npos) << screen.row(42);
  const Glyphs lines = chartLines(screen, 42, 2, 42);
  EXPECT_GE(lines.humans, 10);
  EXPECT_GE(lines.zombies, 10);
  session.send("n\r");
  EXPECT_EQ(WEXITSTATUS(session.waitForExit(milliseconds(5000))), 0);
}

// The text of row y from column `from` to the window's right edge.
std::string textFrom(const VtScreen& screen, int from, int y) {
  std::string text;
  for (int x = from; x < screen.columns(); ++x) text += screen.at(x, y).character;
  return text;
}

// A kind's panel of the chart as a user reads it: its axis's top and rows, its highest count,
// and the steps (two a row, from 0 at the top) that one column's line covers.
struct PanelReading {
  int top = -1;  // the count at the axis's top
  int firstRow = -1;
  int lastRow = -1;  // the row of 0
  int highest = -1;  // the title's highest count
  int fromStep = -1;
  int toStep = -1;
};

// The chart of a 100 x 50 window: its count axes stand in column axisX; `column` is the plot's
// column to read (from 0).
struct ChartReading {
  int axisX = -1;
  PanelReading humans;
  PanelReading zombies;
  int lastDay = -1;  // the day range's last day
};

const char TICK[] = "\u2524";      // ┤
const char UPPER[] = "\u2580";     // ▀
const char LOWER[] = "\u2584";     // ▄
const char FULL[] = "\u2588";      // █

ChartReading readChart(const VtScreen& screen, int left, int firstRow, int lastRow, int column) {
  ChartReading chart;
  std::smatch match;
  const std::string range = textFrom(screen, left, lastRow);
  if (std::regex_search(range, match, std::regex(R"(days? (?:1-)?(\d+)\s*$)"))) {
    chart.lastDay = std::stoi(match[1]);
  }
  // The ticks on the axes: each panel's top, then its 0.
  std::vector<int> ticks;
  for (int y = firstRow; y <= lastRow; ++y) {
    for (int x = left; x < left + 8; ++x) {
      if (screen.at(x, y).character != TICK) continue;
      chart.axisX = x;
      ticks.push_back(y);
    }
  }
  if (ticks.size() != 4) return chart;
  PanelReading* panels[] = {&chart.humans, &chart.zombies};
  const char* titles[] = {"humans  highest (\\d+)", "zombies  highest (\\d+)"};
  for (int i = 0; i < 2; ++i) {
    PanelReading& panel = *panels[i];
    panel.firstRow = ticks[2 * i];
    panel.lastRow = ticks[2 * i + 1];
    panel.top = std::atoi(textFrom(screen, left, panel.firstRow).c_str());
    const std::string title = textFrom(screen, left, panel.firstRow - 1);
    if (std::regex_search(title, match, std::regex(titles[i]))) panel.highest = std::stoi(match[1]);
    const int x = chart.axisX + 1 + column;
    for (int y = panel.firstRow; y <= panel.lastRow; ++y) {
      const std::string& glyph = screen.at(x, y).character;
      const int step = 2 * (y - panel.firstRow);
      const bool upper = glyph == UPPER || glyph == FULL;
      const bool lower = glyph == LOWER || glyph == FULL;
      if (!upper && !lower) continue;
      if (panel.fromStep < 0) panel.fromStep = upper ? step : step + 1;
      panel.toStep = lower ? step + 1 : step;
    }
  }
  return chart;
}

// Each day's counts are on that day's chart and status line, not the next day's, each kind
// against its own axis: a run paused on its first day and stepped one day at a time, every day
// read against the board drawn with it.
TEST(WatchingTest, ChartAndStatusLineShowTheCountsOfTheBoardsOwnDay) {
  PtySession session(PROGRAM_PATH, {"--seed", "1", "--delay", "500"}, {100, 50, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_NE(waitForFrames(session, 0, 1, milliseconds(5000)), std::string::npos);
  std::size_t mark = session.output().size();
  session.send(" ");
  std::size_t drawn = waitForFrames(session, mark, 1, milliseconds(5000));
  ASSERT_NE(drawn, std::string::npos);
  int highestHumans = 0;
  int highestZombies = 0;
  int humansBefore = -1;
  int zombiesBefore = -1;
  for (int day = 1; day <= 12; ++day) {
    const VtScreen screen = screenOf(session.output(), 100, 50, drawn);
    ASSERT_EQ(headerDay(screen), day) << "the run was to be paused on its first day";
    const Glyphs board = ruledBoardGlyphs(screen, 2, 20);
    highestHumans = std::max(highestHumans, board.humans);
    highestZombies = std::max(highestZombies, board.zombies);
    int humans = -1;
    int zombies = -1;
    ASSERT_TRUE(statusCounts(screen, 43, humans, zombies)) << screen.row(43);
    EXPECT_EQ(humans, board.humans) << "day " << day;
    EXPECT_EQ(zombies, board.zombies) << "day " << day;

    const ChartReading chart = readChart(screen, 42, 2, 42, day - 1);
    ASSERT_GT(chart.axisX, 0) << screen.text();
    EXPECT_EQ(chart.lastDay, day) << screen.row(42);
    struct Kind {
      const PanelReading& panel;
      int highest;
      int count;
      int before;
      const char* name;
    };
    for (const Kind& kind : {Kind{chart.humans, highestHumans, board.humans, humansBefore, "humans"},
                             Kind{chart.zombies, highestZombies, board.zombies, zombiesBefore,
                                  "zombies"}}) {
      const PanelReading& panel = kind.panel;
      EXPECT_EQ(panel.highest, kind.highest) << kind.name << ", day " << day;
      // Each axis rises to a round top just above its own kind's highest count.
      EXPECT_GE(panel.top, kind.highest) << kind.name << ", day " << day;
      EXPECT_LE(panel.top, kind.highest * 3 / 2 + 1) << kind.name << ", day " << day;
      // The column's line reaches the step of the day's count, from the day before's.
      const int steps = 2 * (panel.lastRow - panel.firstRow + 1);
      auto stepFor = [&](int count) {
        return static_cast<int>(
            std::lround((steps - 1) * static_cast<double>(panel.top - count) / panel.top));
      };
      ASSERT_GE(panel.fromStep, 0) << kind.name << ", day " << day << "\n" << screen.text();
      const int now = stepFor(kind.count);
      const int then = kind.before < 0 ? now : stepFor(kind.before);
      EXPECT_NEAR(panel.fromStep, std::min(now, then), 1) << kind.name << ", day " << day;
      EXPECT_NEAR(panel.toStep, std::max(now, then), 1) << kind.name << ", day " << day;
    }
    humansBefore = board.humans;
    zombiesBefore = board.zombies;

    mark = session.output().size();
    session.send(".");
    drawn = waitForFrames(session, mark, 1, milliseconds(5000));
    ASSERT_NE(drawn, std::string::npos);
  }
  endWithCtrlC(session);
}

// With no pause at all every key still works: the wait looks at the input before it returns.
// The run is a seeded one of eleven thousand days, so that it lasts while the keys are tried.
TEST(WatchingTest, KeysWorkAtDelayZero) {
  Watching run({PROGRAM_PATH, "--seed", "20", "--days", "1000000", "--delay", "0"}, 100, 50);
  ASSERT_TRUE(run.start(20));
  ASSERT_TRUE(run.press(" ", "paused")) << run.statusLine();
  const int pausedOn = headerDay(run.screen());
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(headerDay(run.screen()), pausedOn) << "a day passed while paused";
  EXPECT_TRUE(run.press(".", "DAY " + std::to_string(pausedOn + 1) + " "));
  EXPECT_TRUE(run.press("-", "10 ms a day")) << run.statusLine();
  EXPECT_TRUE(run.press("0", "  0 ms a day")) << run.statusLine();
  EXPECT_TRUE(run.press("?", "Space pause/resume")) << run.statusLine();
  EXPECT_TRUE(run.press(" ", "Humans ")) << run.statusLine();  // going again, the keys hidden
  const std::size_t mark = run.session.output().size();
  run.session.send("q");
  ASSERT_TRUE(run.session.waitFor(RESTART, milliseconds(2000), mark)) << run.statusLine();
  EXPECT_EQ(outcomeBeside(run.screen()), "You ended the run on day " +
                                             std::to_string(headerDay(run.screen())));
  endWithCtrlC(run.session);
}

// The longest pause a user can give is doubled without overflowing: "-" keeps it, "+" halves
// it and "-" doubles that back. Meanwhile the first pause shows the status line, and no day
// comes.
TEST(WatchingTest, MinusAtTheLongestPaceKeepsIt) {
  Watching run({PROGRAM_PATH, "--seed", "14", "--delay", "2147483647"}, 100, 50);
  ASSERT_TRUE(run.session.waitFor(START, milliseconds(5000)));
  run.session.send("y\r");
  ASSERT_TRUE(run.press("", "2147483647 ms a day  day 1 in 597 h")) << run.statusLine();
  run.session.send("-");
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_NE(run.statusLine().find("2147483647 ms a day"), std::string::npos) << run.statusLine();
  EXPECT_TRUE(run.press("+", "1073741823 ms a day")) << run.statusLine();
  EXPECT_TRUE(run.press("-", "2147483646 ms a day")) << run.statusLine();
  EXPECT_TRUE(run.press("0", "2147483647 ms a day")) << run.statusLine();
  EXPECT_EQ(headerDay(run.screen()), -1) << "a day came";
  endWithCtrlC(run.session);
}

// A long first pause: at once the window is cleared, the question and its answer gone, and the
// status line stands where it will under the board, saying when day 1 comes; the keys work
// meanwhile, and day 1 still comes a pause after the yes.
TEST(WatchingTest, ALongFirstPauseShowsTheStatusLineAtOnce) {
  Watching run({PROGRAM_PATH, "--seed", "14", "--delay", "1500"}, 100, 50);
  ASSERT_TRUE(run.session.waitFor(START, milliseconds(5000)));
  const auto yes = Clock::now();
  run.session.send("y\r");
  ASSERT_NE(waitForFrames(run.session, 0, 1, milliseconds(1000)), std::string::npos);
  EXPECT_LT(Clock::now() - yes, milliseconds(1000)) << "nothing drawn before day 1";
  VtScreen screen = run.screen();
  EXPECT_EQ(screen.row(43), "Humans 100  Zombies 5  1500 ms a day  day 1 in 1.5 s  seed 14  "
                            "Space . + - 0 q ?");
  for (int y = 0; y < 50; ++y) {
    if (y != 43) {
      EXPECT_TRUE(screen.isBlankRow(y)) << "row " << y << ": " << screen.row(y);
    }
  }
  EXPECT_TRUE(run.press("?", "Space pause/resume"));
  EXPECT_TRUE(run.press("x", "day 1 in "));
  // Day 1 one pause after the yes, in its place above the status line.
  ASSERT_TRUE(run.press("", "DAY 1 ", milliseconds(5000)));
  EXPECT_GE(Clock::now() - yes, milliseconds(1400));
  screen = run.screen();
  EXPECT_EQ(headerDay(screen), 1);
  int humans = -1;
  int zombies = -1;
  EXPECT_TRUE(statusCounts(screen, 43, humans, zombies)) << screen.row(43);
  EXPECT_EQ(screen.row(43).find("day 1 in"), std::string::npos) << screen.row(43);
  endWithCtrlC(run.session);
}

// How the run ended stands beside the census, which stays where and as it is, and the
// question under it.
struct OutcomeCase {
  const char* name;
  Command program;
  const char* key;  // pressed during the run ("" for none)
  const char* outcome;  // a pattern
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class OutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeTest, TheOutcomeStandsBesideTheCensus) {
  const OutcomeCase& c = GetParam();
  PtySession session(c.program, {100, 50, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_NE(waitForFrames(session, 0, 1, milliseconds(5000)), std::string::npos);
  session.send(c.key);
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
  const VtScreen screen = screenOf(session.output(), 100, 50);
  const int day = headerDay(screen);
  EXPECT_EQ(screen.row(43),
            "*************** CENSUS for DAY " + std::to_string(day) + " ***************");
  const int humans = censusCount(screen, "Human Count");
  const int zombies = censusCount(screen, "Zombie Count");
  EXPECT_EQ(censusLine(screen, 44), "Human Count: " + std::to_string(humans));
  EXPECT_EQ(screen.row(45), "Zombie Count: " + std::to_string(zombies));
  EXPECT_EQ(screen.row(46) + " ", RESTART);
  EXPECT_EQ(screen.cursorY(), 46);
  const std::string outcome = outcomeBeside(screen);
  EXPECT_TRUE(std::regex_match(outcome, std::regex(c.outcome))) << outcome;
  // On the day of the census.
  EXPECT_NE(outcome.find("day " + std::to_string(day)), std::string::npos) << outcome;
  session.send("n\r");
  EXPECT_EQ(WEXITSTATUS(session.waitForExit(milliseconds(5000))), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"DayLimit", FAST_PROGRAM, "", "The day limit was reached: day 1000"},
        OutcomeCase{"ZombiesDiedOut",
                    {PROGRAM_PATH, "--seed", "14", "--days", "5000", "--delay", "0"},
                    "",
                    "Zombies died out on day \\d+"},
        OutcomeCase{"HumansDiedOut",
                    {PROGRAM_PATH, "--seed", "6", "--zombies", "60", "--starve", "8", "--delay",
                     "1"},
                    "",
                    "Humans died out on day \\d+"},
        OutcomeCase{"EndedByTheUser", SLOW_PROGRAM, "q", "You ended the run on day \\d+"}),
    [](const auto& info) { return std::string(info.param.name); });

// A window too narrow for the outcome beside the census gets it without the day, which the
// census's title gives, and one too narrow for that gets none: never a line the window's edge
// cuts mid-word.
TEST(WatchingTest, TheOutcomeBesideTheCensusIsNeverCutMidWord) {
  struct Case {
    int columns;
    const char* beside;  // what follows the humans' count
  };
  for (const Case& c : {Case{45, "     The day limit came"}, Case{30, ""}}) {
    PtySession session({PROGRAM_PATH, "--days", "30", "--delay", "0", "--seed", "1"},
                       {c.columns, 24, false});
    ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
    session.send("y\r");
    ASSERT_TRUE(session.waitFor(RESTART, milliseconds(5000)));
    const VtScreen screen = screenOf(session.output(), c.columns, 24);
    int humansRow = -1;
    for (int y = 0; y < 24; ++y) {
      if (screen.row(y).rfind("Human Count: ", 0) == 0) humansRow = y;
    }
    ASSERT_GE(humansRow, 0) << screen.text();
    const std::string row = screen.row(humansRow);
    const std::size_t count = row.find_first_not_of("0123456789", 13);
    EXPECT_EQ(count == std::string::npos ? "" : row.substr(count), c.beside)
        << c.columns << " columns: " << row;
    session.send("n\r");
    EXPECT_EQ(WEXITSTATUS(session.waitForExit(milliseconds(5000))), 0);
  }
}

TEST(WatchingTest, NewRunClearsTheCensusAndQuestionOfTheLastOne) {
  PtySession session(FAST_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
  // A wrong answer first: the question is asked again one row further down.
  const std::size_t answered = session.output().size();
  session.send("x\r");
  ASSERT_TRUE(session.waitFor(FAILURE, milliseconds(5000), answered));
  ASSERT_TRUE(session.waitFor(RESTART, milliseconds(5000), session.output().rfind(FAILURE)));
  const VtScreen atQuestion = screenOf(session.output(), 100, 50);
  ASSERT_EQ(atQuestion.row(48) + " ", RESTART);
  const std::size_t mark = session.output().size();
  session.send("y\r");
  const std::size_t dayOne = waitForFrames(session, mark, 1, milliseconds(5000));
  ASSERT_NE(dayOne, std::string::npos);
  const VtScreen screen = screenOf(session.output(), 100, 50, dayOne);
  EXPECT_EQ(headerDay(screen), 1);
  EXPECT_EQ(screen.row(43).substr(0, 7), "Humans ");
  for (int y = 44; y < 50; ++y) {
    EXPECT_TRUE(screen.isBlankRow(y)) << "row " << y << ": " << screen.row(y);
  }
  endWithCtrlC(session);
}

TEST(QuestionTest, EscapeErasesTheAnswerAndTheQuestionStandsInPlace) {
  PtySession session(FAST_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  session.send("abc");
  ASSERT_TRUE(session.waitFor(std::string(START) + "abc", milliseconds(5000)));
  std::size_t mark = session.output().size();
  session.send("\x1b");
  // At once, before any other key: the question alone, the cursor right after it.
  const auto deadline = Clock::now() + milliseconds(2000);
  VtScreen screen = screenOf(session.output(), 100, 50);
  while (screen.row(0) + " " != START && Clock::now() < deadline) {
    session.waitFor(START, milliseconds(20), session.output().size());
    screen = screenOf(session.output(), 100, 50);
  }
  EXPECT_EQ(screen.row(0) + " ", START);
  EXPECT_EQ(screen.cursorX(), static_cast<int>(sizeof START - 1));
  session.send("xy");
  ASSERT_TRUE(session.waitFor("xy", milliseconds(5000), mark));
  screen = screenOf(session.output(), 100, 50);
  EXPECT_EQ(screen.row(0), std::string(START) + "xy");
  EXPECT_EQ(screen.cursorX(), static_cast<int>(sizeof START - 1) + 2);
  EXPECT_TRUE(screen.isBlankRow(1));

  // A rejected answer: the input-failure line whole, the question on the row after it.
  mark = session.output().size();
  session.send("\r");
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000), mark));
  screen = screenOf(session.output(), 100, 50);
  EXPECT_EQ(screen.row(1) + " ", FAILURE);
  EXPECT_EQ(screen.row(2) + " ", START);
  EXPECT_EQ(screen.scrolls(), 0);
  endWithCtrlC(session);
}

// A new width at a question: the question and what was typed are wrapped as a window of that
// width shows text written into it, the cursor after the answer; back at the old width they
// stand on one row again, and typing goes on at the end of the answer.
struct ResizeCase {
  const char* name;
  bool afterARun;  // at the restart question, or at the start one
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class QuestionResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(QuestionResizeTest, ResizeAtAQuestionRewrapsItAndTypingGoesOn) {
  const ResizeCase& c = GetParam();
  PtySession session(FAST_PROGRAM, {100, 50, false});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  std::string question = START;
  if (c.afterARun) {
    session.send("y\r");
    ASSERT_TRUE(session.waitFor(RESTART, milliseconds(60000)));
    question = RESTART;
  }
  session.send("ab");
  ASSERT_TRUE(session.waitFor(question + "ab", milliseconds(5000)));
  const int row = screenOf(session.output(), 100, 50).cursorY();
  std::vector<Resize> resizes;
  auto resizeTo = [&](int columns) {
    const std::size_t mark = session.output().size();
    resizes.push_back({mark, columns, 50});
    session.resize(columns, 50);
    // The whole window is shown again, the question last.
    ASSERT_TRUE(session.waitFor("ab", milliseconds(5000), mark));
  };
  const std::string answered = question + "ab";
  resizeTo(40);
  VtScreen screen = screenOf(session.output(), 100, 50, resizes);
  for (std::size_t at = 0, y = static_cast<std::size_t>(row); at < answered.size(); at += 40, ++y) {
    std::string expected = answered.substr(at, 40);
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(screen.row(static_cast<int>(y)), expected) << "row " << y;
  }
  EXPECT_EQ(screen.cursorY(), row + static_cast<int>(answered.size()) / 40);
  EXPECT_EQ(screen.cursorX(), static_cast<int>(answered.size()) % 40);
  resizeTo(100);
  screen = screenOf(session.output(), 100, 50, resizes);
  EXPECT_EQ(screen.row(row), answered);
  EXPECT_EQ(screen.cursorY(), row);
  EXPECT_EQ(screen.cursorX(), static_cast<int>(answered.size()));
  const std::size_t mark = session.output().size();
  session.send("y");
  ASSERT_TRUE(session.waitFor("y", milliseconds(5000), mark));
  screen = screenOf(session.output(), 100, 50, resizes);
  EXPECT_EQ(screen.row(row), answered + "y");
  EXPECT_EQ(screen.cursorX(), static_cast<int>(answered.size()) + 1);
  endWithCtrlC(session);
}

INSTANTIATE_TEST_SUITE_P(Questions, QuestionResizeTest,
                         ::testing::Values(ResizeCase{"Start", false}, ResizeCase{"Restart", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuestionTest, CtrlDAtAnEmptyAnswerEndsTheProgram) {
  PtySession session(FAST_PROGRAM, {});
  ASSERT_TRUE(session.waitFor(START, milliseconds(5000)));
  // Typed into an answer that holds something, it does nothing.
  session.send("n\x04");
  EXPECT_EQ(session.waitForExit(milliseconds(300)), -1);
  session.send("\b\x04");
  const int status = session.waitForExit(milliseconds(5000));
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(session.terminalIsCooked());
}

}  // namespace
