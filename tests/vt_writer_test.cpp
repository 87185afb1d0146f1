// What the writer leaves on a terminal at the window's edges and after a frame: the echo's
// backspace erases the character the user typed last, even with a wrap pending or across a
// wrapped row; a day's cells keep their colours and the text after them has none, the dense
// board's half blocks those of both their cells; after a frame
// that ran past the last column, moves land where they should; a frame drawn for a size the window
// just left does not scroll it; a line fed from an unknown position is taken to have scrolled the
// window; text scrolled at the last row scrolls the terminal.
#include "platform/vt/vt_writer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "vt_screen.h"

namespace {

struct Window {
  console::VtWriter writer;
  VtScreen screen;
  Window(int columns, int rows) : screen(columns, rows, /*lineFeedReturns=*/true) {
    writer.setWindow({columns, rows});
  }
  void write(const std::string& text) { writer.write(text.data(), text.size()); }
  // A day's cells: text put from the pen, each line end to the start of the next row.
  void put(const std::string& text) {
    screen::Canvas& canvas = writer.canvas();
    for (const char character : text) {
      if (character == '\n') {
        canvas.moveTo(0, canvas.penY() + 1);
      } else {
        canvas.put(static_cast<unsigned char>(character), screen::Style::Text);
      }
    }
  }
  // A day of the given cells from column 0 of row y, on a window just cleared.
  void drawDay(int y, std::initializer_list<std::pair<char32_t, screen::Style>> cells) {
    writer.clearWindow();
    writer.beginFrame();
    writer.canvas().moveTo(0, y);
    for (const auto& [character, style] : cells) writer.canvas().put(character, style);
    writer.endFrame();
  }
  void show() {
    writer.present();
    screen.feed(writer.output());
    writer.output().clear();
  }
};

TEST(VtWriterTest, BackspaceErasesTheLastCharacterAtTheWindowsEdge) {
  Window window(10, 4);
  window.writer.clearWindow();
  // "Q?" and eight letters fill the row: a wrap is pending.
  window.write("Q?abcdefgh");
  window.write("\b \b");
  window.show();
  EXPECT_EQ(window.screen.row(0), "Q?abcdefg");
  // Two more rows' worth, then back over the wrap to the row above.
  window.write("hijklmnopqr");
  window.write("\b \b\b \b");
  window.show();
  EXPECT_EQ(window.screen.row(0), "Q?abcdefgh");
  EXPECT_EQ(window.screen.row(1), "ijklmnop");
  window.write("\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b");
  window.show();
  EXPECT_EQ(window.screen.row(0), "Q?abcdefg");
  EXPECT_EQ(window.screen.row(1), "");
  // Typing goes on where the erased character was.
  window.write("Z");
  window.show();
  EXPECT_EQ(window.screen.row(0), "Q?abcdefgZ");
}

TEST(VtWriterTest, CellsOfADayKeepTheirColoursAndTextAfterThemHasNone) {
  Window window(20, 4);
  window.drawDay(1, {{U'H', screen::Style::Human},
                     {U'Z', screen::Style::Zombie},
                     {U' ', screen::Style::EmptyCell}});
  window.write("\nab");
  window.show();
  EXPECT_EQ(window.screen.row(1), "HZ");
  const VtScreen::Cell human = window.screen.at(0, 1);
  const VtScreen::Cell zombie = window.screen.at(1, 1);
  const VtScreen::Cell empty = window.screen.at(2, 1);
  EXPECT_EQ(std::pair(human.foreground, human.background), std::pair(97, 44));
  EXPECT_EQ(std::pair(zombie.foreground, zombie.background), std::pair(31, 42));
  EXPECT_EQ(std::pair(empty.foreground, empty.background), std::pair(91, 49));
  EXPECT_EQ(window.screen.row(2), "ab");
  EXPECT_EQ(std::pair(window.screen.at(0, 2).foreground, window.screen.at(0, 2).background),
            std::pair(39, 49));
}

// The dense board's characters on a terminal: a half block's foreground is the colour of the
// cell it stands for (blue for a human, green for a zombie, as their cells' backgrounds), its
// background the other cell's, and an empty cell is the terminal's own background.
TEST(VtWriterTest, HalfBlocksShowTheirTwoCellsColours) {
  struct Case {
    char32_t character;
    screen::Style style;
    const char* shown;
    int foreground;
    int background;
  };
  const Case cases[] = {{U'\u2580', screen::Style::HumanOverZombie, "\u2580", 34, 42},
                        {U'\u2580', screen::Style::ZombieOverHuman, "\u2580", 32, 44},
                        {U'\u2580', screen::Style::HalfHuman, "\u2580", 34, 49},
                        {U'\u2584', screen::Style::HalfZombie, "\u2584", 32, 49},
                        {U' ', screen::Style::Human, " ", 97, 44},
                        {U' ', screen::Style::Zombie, " ", 31, 42}};
  Window window(20, 4);
  window.writer.clearWindow();
  window.writer.beginFrame();
  window.writer.canvas().moveTo(0, 1);
  for (const Case& c : cases) window.writer.canvas().put(c.character, c.style);
  window.writer.endFrame();
  window.show();
  for (int x = 0; x < static_cast<int>(std::size(cases)); ++x) {
    const Case& c = cases[x];
    const VtScreen::Cell cell = window.screen.at(x, 1);
    EXPECT_EQ(cell.character, c.shown) << x;
    EXPECT_EQ(std::pair(cell.foreground, cell.background), std::pair(c.foreground, c.background))
        << x;
  }
}

TEST(VtWriterTest, AfterAFrameThatRanPastTheLastColumnMovesLandRight) {
  Window window(10, 5);
  window.writer.clearWindow();
  window.writer.beginFrame();
  window.writer.canvas().moveTo(0, 1);
  window.put("0123456789AB");  // no line end: the frame's text stops past the edge
  window.writer.endFrame();
  // The next day changes the row's last cell: a short move back from where the cursor is
  // taken to be.
  window.writer.beginFrame();
  window.writer.canvas().moveTo(0, 1);
  window.put("012345678*AB");
  window.writer.endFrame();
  window.show();
  EXPECT_EQ(window.screen.row(1), "012345678*");
}

// The window shrank while the day was being drawn for its old size: the terminal clips what
// no longer fits, and nothing scrolls.
TEST(VtWriterTest, FrameForASizeTheWindowJustLeftDoesNotScrollIt) {
  Window window(60, 30);
  window.screen.resize(30, 12);
  window.writer.clearWindow();
  window.writer.setAnimating(true);
  window.writer.beginFrame();
  window.writer.canvas().moveTo(0, 1);
  for (int row = 0; row < 25; ++row) window.put(std::string(50, 'a' + row % 26) + "\n");
  window.writer.endFrame();
  window.show();
  EXPECT_EQ(window.screen.scrolls(), 0);
  EXPECT_TRUE(window.screen.isBlankRow(0));
  EXPECT_EQ(window.screen.row(1), std::string(30, 'a'));
}

TEST(VtWriterTest, LinesFedFromAnUnknownPositionCountAsScrolling) {
  Window window(20, 3);
  // Before any clearing the cursor's row is not known: the start question's answers may have
  // scrolled the window, so the first frame clears it.
  window.write("n\nn\nn\n");
  window.writer.beginFrame();
  window.writer.canvas().moveTo(0, 1);
  window.put("DAY 1\n");
  window.writer.endFrame();
  window.show();
  EXPECT_TRUE(window.screen.isBlankRow(0));
  EXPECT_EQ(window.screen.row(1), "DAY 1");
}

// Text that scrolls the window at its last row reaches the terminal as real line feeds there,
// so that the lines scrolled off go into the user's scroll-back, not out of sight.
TEST(VtWriterTest, TextScrollingAtTheLastRowScrollsTheTerminal) {
  Window window(20, 3);
  window.writer.clearWindow();
  window.write("the first line\nthe second one\nthe third");
  window.show();
  // A line end on the last row, then a change on the top row alone.
  window.write("\n");
  window.writer.canvas().moveTo(0, 0);
  window.write("Z");
  window.show();
  EXPECT_EQ(window.screen.scrolls(), 1);
  EXPECT_EQ(window.screen.row(0), "Zhe second one");
  EXPECT_EQ(window.screen.row(1), "the third");
  EXPECT_TRUE(window.screen.isBlankRow(2));
  EXPECT_EQ(window.screen.cursorX(), 1);
  EXPECT_EQ(window.screen.cursorY(), 0);
}

// The census after a big city's board scrolls the window: the rows it scrolls in are on the
// terminal's own background, not on the last cell's colour, which a terminal would fill them
// with where nothing is written over them.
TEST(VtWriterTest, RowsScrolledInAfterADayTakeTheTerminalsBackground) {
  Window window(12, 3);
  window.drawDay(2, {{U'Z', screen::Style::Zombie}});
  window.write("\nab\ncd");
  window.show();
  ASSERT_EQ(window.screen.scrolls(), 2);
  EXPECT_EQ(window.screen.row(1), "ab");
  for (int y = 1; y < 3; ++y) {
    for (int x = 0; x < window.screen.columns(); ++x) {
      EXPECT_EQ(window.screen.at(x, y).background, 49) << "at " << x << ", " << y;
    }
  }
}

}  // namespace
