// Painting the window's model onto a terminal: whatever the days and whatever the window showed
// before, after each paint the terminal shows exactly the model's rows, in their colours, blank
// after each row's end, without ever scrolling. Random days, fed to a VtScreen, over many days:
// rows written anew, and rows kept from the day before with a few cells put on them.
#include "platform/vt/frame_painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/styles.h"
#include "platform/vt/terminal_cursor.h"
#include "platform/vt/vt_sequences.h"
#include "platform/window_model.h"
#include "vt_screen.h"

namespace {

using console::Cell;

VtScreen::Cell shownAs(Cell cell) {
  std::string character;
  console::appendCharacter(cell.character, true, character);
  const console::SgrColours colours = console::sgrColours(console::attributeOf(cell.style));
  return {character, colours.foreground, colours.background};
}

struct Window {
  int columns;
  int rows;
};

// A cleared terminal of the window's size, and a model painted onto it day by day.
struct PaintedWindow {
  explicit PaintedWindow(Window window) : terminal(window.columns, window.rows) {
    cursor.setWindow(window.columns, window.rows);
    std::string out = "\x1b[H\x1b[2J";
    cursor.windowCleared();
    painter.windowCleared();
    terminal.feed(out);
    model.resize(window.columns, window.rows);
    model.clear();
    model.setAutowrap(false);
  }
  // Paints the day the model has just ended onto the terminal.
  void paintDay() {
    std::string out;
    painter.paint(model, console::FramePainter::Order::ByColour, true, cursor, out);
    model.presented();  // as the writer does: the next paint compares the rows changed after it
    terminal.feed(out);
  }

  VtScreen terminal;
  console::TerminalCursor cursor;
  console::FramePainter painter;
  console::WindowModel model;
};

class FramePainterTest : public ::testing::TestWithParam<Window> {};

TEST_P(FramePainterTest, TerminalShowsExactlyEachFrame) {
  const Window window = GetParam();
  std::mt19937 random(20261222);
  auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
  const std::u32string glyphs = U"HZ *│─┼┌";
  const screen::Style styles[] = {screen::Style::Text, screen::Style::Human, screen::Style::Zombie,
                                  screen::Style::EmptyCell};

  PaintedWindow painted(window);
  VtScreen& terminal = painted.terminal;
  console::WindowModel& model = painted.model;
  // What each row of the window must show: the last frame that wrote it.
  std::vector<std::vector<VtScreen::Cell>> expected(
      static_cast<std::size_t>(window.rows),
      std::vector<VtScreen::Cell>(static_cast<std::size_t>(window.columns)));

  std::vector<std::string> rows(static_cast<std::size_t>(window.rows));
  for (int day = 1; day <= 400; ++day) {
    if (chance(5)) {
      // Someone else wrote to the window: the painter and the cursor know nothing more.
      for (int y = 0; y < window.rows; ++y) terminal.leaveText(y, std::string(200, '#'));
      for (auto& row : expected) row.assign(row.size(), VtScreen::Cell{"#"});
      painted.painter.forgetCells(window.columns);
      painted.cursor.forget();
    }
    // Mostly small changes to the previous picture, sometimes rows of another length.
    model.beginFrame();
    const int first = 1;
    const int last = window.rows - 1;  // the last row too: nothing may scroll from there
    for (int y = first; y <= last; ++y) {
      std::string& row = rows[static_cast<std::size_t>(y)];
      if (row.empty() || chance(3)) row.assign(random() % (window.columns + 1), ' ');
      model.moveTo(0, y);
      // The row is the frame's, even when it holds nothing but a blank.
      if (row.empty()) model.put(U' ', screen::Style::Text);
      for (std::size_t x = 0; x < row.size(); ++x) {
        if (chance(10) || row[x] == ' ') row[x] = static_cast<char>(random() % 4);
        const int kind = row[x];
        const char32_t glyph =
            glyphs[static_cast<std::size_t>(kind * 2 + (chance(50) ? 1 : 0)) % glyphs.size()];
        model.put(glyph, styles[kind]);
      }
    }
    model.endFrame();
    painted.paintDay();

    for (int y = first; y <= last; ++y) {
      auto& row = expected[static_cast<std::size_t>(y)];
      for (int x = 0; x < window.columns; ++x)
        row[static_cast<std::size_t>(x)] = shownAs(model.at(x, y));
      for (int x = 0; x < window.columns; ++x) {
        ASSERT_TRUE(terminal.at(x, y) == row[static_cast<std::size_t>(x)])
            << "day " << day << ", cell " << x << "," << y << " shows '"
            << terminal.at(x, y).character << "' " << terminal.at(x, y).foreground << "/"
            << terminal.at(x, y).background << ", expected '" << row[x].character << "' "
            << row[x].foreground << "/" << row[x].background;
      }
    }
    ASSERT_EQ(terminal.scrolls(), 0) << "day " << day;
  }
}

// Days as the board and the chart draw them: most rows kept from the day before with a few
// cells put on them, some of them far from column 0 (past the first 64 columns too), now and
// then a row whose cells mostly turn blank (a chart drawn anew at another scale), and now and
// then a row written anew. The cursor is wherever the last day left it.
TEST_P(FramePainterTest, TerminalShowsExactlyEachDayOfKeptRows) {
  const Window window = GetParam();
  std::mt19937 random(20261231);
  auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
  const Cell kinds[] = {{U'H', screen::Style::Human},
                        {U'Z', screen::Style::Zombie},
                        {U' ', screen::Style::EmptyCell},
                        {U'\u2502', screen::Style::Frame},
                        {U'\u2588', screen::Style::HumanSeries},
                        {U'\u2584', screen::Style::ZombieSeries},
                        console::BLANK};
  auto anyKind = [&] { return kinds[random() % (sizeof kinds / sizeof kinds[0])]; };

  PaintedWindow painted(window);
  VtScreen& terminal = painted.terminal;
  console::WindowModel& model = painted.model;

  for (int day = 1; day <= 300; ++day) {
    model.beginFrame();
    for (int y = 0; y < window.rows; ++y) {
      if (day > 1 && !chance(5) && model.keepRow(y, 0, window.columns)) {
        if (chance(8)) {
          // Most of the row turns blank, the rest takes other glyphs.
          for (int x = static_cast<int>(random() % window.columns); x < window.columns; ++x) {
            model.moveTo(x, y);
            model.put(chance(70) ? U' ' : U'\u2588',
                      chance(70) ? screen::Style::Text : screen::Style::HumanSeries);
          }
        }
        for (int cells = static_cast<int>(random() % 4); cells > 0; --cells) {
          model.moveTo(static_cast<int>(random() % window.columns), y);
          const Cell cell = anyKind();
          model.put(cell.character, cell.style);
        }
      } else {
        model.moveTo(0, y);
        for (int x = static_cast<int>(random() % (window.columns + 1)); x > 0; --x) {
          const Cell cell = anyKind();
          model.put(cell.character, cell.style);
        }
      }
    }
    model.moveTo(static_cast<int>(random() % window.columns),
                 static_cast<int>(random() % window.rows));
    model.endFrame();
    painted.paintDay();

    for (int y = 0; y < window.rows; ++y) {
      for (int x = 0; x < window.columns; ++x) {
        ASSERT_TRUE(terminal.at(x, y) == shownAs(model.at(x, y)))
            << "day " << day << ", cell " << x << "," << y << " shows '"
            << terminal.at(x, y).character << "' " << terminal.at(x, y).foreground << "/"
            << terminal.at(x, y).background;
      }
    }
    ASSERT_EQ(terminal.scrolls(), 0) << "day " << day;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, FramePainterTest,
                         ::testing::Values(Window{45, 12}, Window{12, 6}, Window{100, 30}),
                         [](const auto& info) {
                           return std::to_string(info.param.columns) + "x" +
                                  std::to_string(info.param.rows);
                         });

}  // namespace
