// The window's model applies what the program writes as a terminal would, in one table: the
// wrap at the last column, backspace across a wrap, a line written anew over a longer one, a
// scroll at the last row, a line cut at the edge while animating, a day writing its rows anew,
// a window shrunk around the cursor and grown back, a new width that wraps the cursor's line
// anew, and text written above the cursor. Every row that holds other text than
// at the last presentation must be reported changed, or it would never be shown.
#include "platform/window_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using console::WindowModel;

void write(WindowModel& model, const std::string& text) { model.write(text.data(), text.size()); }

// A day's lines put as cells from the cursor's row down, each from column 0, an empty one as a
// blank (a row the day reaches is the day's); the cursor ends at the start of the row after.
void put(WindowModel& model, const std::string& text) {
  int y = model.penY();
  std::size_t from = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       from = end + 1, end = text.find('\n', from)) {
    model.moveTo(0, y++);
    if (end == from) model.put(U' ', screen::Style::Text);
    model.putText(text.substr(from, end - from), screen::Style::Text);
  }
  model.moveTo(0, y);
  model.putText(text.substr(from), screen::Style::Text);
}

// The row's characters, without the blanks at its end.
std::string rowText(const WindowModel& model, int y) {
  std::string text;
  for (const console::Cell& cell : model.row(y)) text += static_cast<char>(cell.character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The rows as the last presentation took them: a case's steps present through present().
std::vector<std::string> lastPresented;

void present(WindowModel& model) {
  model.presented();
  lastPresented.clear();
  for (int y = 0; y < model.rowCount(); ++y) lastPresented.push_back(rowText(model, y));
}

// A day drawn from the top row and presented: what the next day may keep.
void drawDayBefore(WindowModel& model, const std::string& text) {
  model.beginFrame();
  model.moveTo(0, 0);
  put(model, text);
  model.endFrame();
  present(model);
}

struct ModelCase {
  std::string name;
  int columns;
  int rows;
  std::function<void(WindowModel&)> steps;
  std::vector<std::string> shown;  // every row, top to bottom
  int cursorX;
  int cursorY;
  int scrolled;
};

class WindowModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(WindowModelTest, ShowsWhatATerminalWould) {
  const ModelCase& test = GetParam();
  WindowModel model;
  model.resize(test.columns, test.rows);
  model.clear();
  present(model);
  test.steps(model);
  ASSERT_EQ(model.rowCount(), static_cast<int>(test.shown.size()));
  for (int y = 0; y < model.rowCount(); ++y) {
    const std::string text = rowText(model, y);
    EXPECT_EQ(text, test.shown[static_cast<std::size_t>(y)]) << "row " << y;
    const auto at = static_cast<std::size_t>(y);
    if (text != (at < lastPresented.size() ? lastPresented[at] : std::string())) {
      EXPECT_TRUE(model.rowChangedSincePresented(y)) << "row " << y << " changed unreported";
    }
  }
  EXPECT_EQ(model.cursorX(), test.cursorX);
  EXPECT_EQ(model.cursorY(), test.cursorY);
  EXPECT_EQ(model.linesScrolledSincePresented(), test.scrolled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowModelTest,
    ::testing::Values(
        ModelCase{"WrapAtTheLastColumn",
                  5,
                  3,
                  [](WindowModel& m) { write(m, "abcdefg"); },
                  {"abcde", "fg", ""},
                  2,
                  1,
                  0},
        // A character in the last column leaves the wrap pending: the cursor is one past it.
        ModelCase{"LastColumnLeavesTheWrapPending",
                  5,
                  3,
                  [](WindowModel& m) { write(m, "abcde"); },
                  {"abcde", "", ""},
                  5,
                  0,
                  0},
        ModelCase{"BackspaceAcrossAWrap",
                  5,
                  3,
                  [](WindowModel& m) { write(m, "abcdef\b\b\b \b"); },
                  {"abc e", "f", ""},
                  3,
                  0,
                  0},
        ModelCase{"BackspaceAtAPendingWrap",
                  5,
                  3,
                  [](WindowModel& m) { write(m, "abcde\b \b"); },
                  {"abcd", "", ""},
                  4,
                  0,
                  0},
        // Without a wrap the row above is not the line's: the cursor stays at column 0.
        ModelCase{"BackspaceStopsAtALineStart",
                  5,
                  3,
                  [](WindowModel& m) { write(m, "abc\nd\b\b"); },
                  {"abc", "d", ""},
                  0,
                  1,
                  0},
        ModelCase{"LineWrittenAnewOverALongerOne",
                  10,
                  3,
                  [](WindowModel& m) {
                    write(m, "abcdefghij");
                    m.moveTo(0, 0);
                    write(m, "xy\n");
                  },
                  {"xy", "", ""},
                  0,
                  1,
                  0},
        ModelCase{"ScrollAtTheLastRow",
                  5,
                  3,
                  [](WindowModel& m) { write(m, "a\nb\nc\nd\n"); },
                  {"c", "d", ""},
                  0,
                  2,
                  2},
        // Rows already presented change without being written to: a line end erases the rest
        // of its row, a scroll moves every row up, a day writes a row anew with nothing in it.
        ModelCase{"LineEndErasesAPresentedRow",
                  6,
                  3,
                  [](WindowModel& m) {
                    write(m, "abcdef\nghij");
                    present(m);
                    m.moveTo(2, 1);
                    write(m, "\n");
                  },
                  {"abcdef", "gh", ""},
                  0,
                  2,
                  0},
        ModelCase{"ScrollMovesPresentedRows",
                  6,
                  3,
                  [](WindowModel& m) {
                    write(m, "ab\ncd\nef");
                    present(m);
                    write(m, "\n");
                  },
                  {"cd", "ef", ""},
                  0,
                  2,
                  1},
        ModelCase{"DayBlanksAPresentedRow",
                  6,
                  3,
                  [](WindowModel& m) {
                    write(m, "zzzzzz\nyyyyyy");
                    present(m);
                    m.beginFrame();
                    m.moveTo(0, 0);
                    put(m, "ab\n\n");
                    m.endFrame();
                  },
                  {"ab", "", ""},
                  0,
                  2,
                  0},
        // While the board animates a line wider than the window is cut at its edge: its last
        // column keeps the character that falls there.
        ModelCase{"CutAtTheEdgeWithoutAutowrap",
                  5,
                  3,
                  [](WindowModel& m) {
                    m.setAutowrap(false);
                    write(m, "abcdefg");
                  },
                  {"abcde", "", ""},
                  7,
                  0,
                  0},
        // A day keeps a row the day before drew, and a cell put on it changes it; a row that
        // text has written over since is not kept.
        ModelCase{"DayKeepsWhatTheDayBeforeDrew", 6, 3,
                  [](WindowModel& m) {
                    drawDayBefore(m, "abcdef\nghijkl\n");
                    m.moveTo(0, 1);
                    write(m, "xy");
                    m.beginFrame();
                    EXPECT_TRUE(m.keepRow(0, 0, 6));
                    m.moveTo(2, 0);
                    m.put(U'Q', screen::Style::Text);  // a cell put on a kept row changes it
                    EXPECT_FALSE(m.keepRow(1, 0, 6));
                    EXPECT_FALSE(m.keepRow(2, 0, 6));  // the day before drew nothing there
                    m.moveTo(0, 2);
                    put(m, "z");
                    m.endFrame();
                  },
                  {"abQdef", "xyijkl", "z"}, 1, 2, 0},
        // Keeping parts of a row blanks the rest, as a row written anew.
        ModelCase{"DayKeepsPartOfARow", 6, 3,
                  [](WindowModel& m) {
                    drawDayBefore(m, "abcdef");
                    m.beginFrame();
                    EXPECT_TRUE(m.keepRow(0, 1, 3));
                    EXPECT_TRUE(m.keepRow(0, 4, 5));  // a second part, of another producer
                    m.moveTo(0, 1);
                    m.put(U'z', screen::Style::Text);
                    EXPECT_FALSE(m.keepRow(1, 0, 6));  // nothing there the day before
                    m.endFrame();
                  },
                  {" bc e", "z", ""}, 1, 1, 0},
        // A row a day has started writing anew takes a part back from the day before.
        ModelCase{"RowWrittenAnewTakesAPartBack", 6, 3,
                  [](WindowModel& m) {
                    drawDayBefore(m, "abcdef");
                    m.beginFrame();
                    m.moveTo(0, 0);
                    m.put(U'x', screen::Style::Text);
                    EXPECT_TRUE(m.keepRow(0, 2, 4));
                    m.endFrame();
                  },
                  {"x cd", "", ""}, 1, 0, 0},
        ModelCase{"DayWritesItsRowsAnewAndNeverScrolls",
                  6,
                  3,
                  [](WindowModel& m) {
                    write(m, "zzzzzz\nyyyyyy");
                    m.beginFrame();
                    m.moveTo(0, 0);
                    put(m, "ab\n\n");
                    m.moveTo(0, 2);
                    put(m, "c\nd\ne\n");
                    m.endFrame();
                  },
                  {"ab", "", "c"},
                  0,
                  2,
                  0},
        ModelCase{"ShrunkAroundTheCursorAndGrownBack",
                  8,
                  5,
                  [](WindowModel& m) {
                    write(m, "one\ntwo\nthree\nfour\nab");
                    m.resize(8, 2);
                    write(m, "c");
                    m.resize(8, 5);
                  },
                  {"one", "two", "three", "four", "abc"},
                  3,
                  4,
                  0},
        // A new width wraps the cursor's line anew, as if written in it: the answer after the
        // question, the cursor after the answer; back at the old width it is one row again,
        // and the next key goes at its end. The rows above keep their cells.
        ModelCase{"NarrowerWindowWrapsTheCursorsLineAnew",
                  8,
                  4,
                  [](WindowModel& m) {
                    write(m, "census\nask? ab");
                    m.resize(4, 4);
                  },
                  {"census", "ask?", " ab", ""},
                  3,
                  2,
                  0},
        ModelCase{"WiderWindowJoinsItAndTypingGoesOn",
                  8,
                  4,
                  [](WindowModel& m) {
                    write(m, "census\nask? ab");
                    m.resize(4, 4);
                    m.resize(8, 4);
                    write(m, "y");
                  },
                  {"census", "ask? aby", "", ""},
                  8,
                  1,
                  0},
        // A line that needs more rows than are blank under it lays the top rows aside.
        ModelCase{"WrappedLineAtTheLastRowLaysTheTopAside",
                  8,
                  3,
                  [](WindowModel& m) {
                    write(m, "one\ntwo\nask? abc");
                    m.resize(4, 3);
                  },
                  {"two", "ask?", " abc"},
                  4,
                  2,
                  0},
        // Text above the cursor, the cursor left where it was; cut at the window's edge.
        ModelCase{"TextWrittenAboveTheCursor",
                  12,
                  3,
                  [](WindowModel& m) {
                    write(m, "Count: 5\nask? ");
                    m.writeAt(10, 0, "said", 4);
                    write(m, "y");
                  },
                  {"Count: 5  sa", "ask? y", ""},
                  6,
                  1,
                  0},
        // Output that is not a window: no wrap, no scroll; the grid grows with the text.
        ModelCase{"NoWindowNeitherWrapsNorScrolls",
                  0,
                  0,
                  [](WindowModel& m) { write(m, "abcdefghij\nk\nl"); },
                  {"abcdefghij", "k", "l"},
                  1,
                  2,
                  0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
