// The window's model as the Windows console gets it: the rows that changed since the last
// presentation, as one span for one call, and their CHAR_INFO cells (each style in its
// attribute, blanks in the text's attribute after a row's cells).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/front_buffer.h"
#include "platform/window_model.h"
#include "platform/windows/frame_windows.h"

namespace {

struct CharacterCase {
  char32_t character;
  wchar_t shown;
};

class WideCharTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(WideCharTest, ShowsTheCanvasCharacterAsItsWideCharacter) {
  EXPECT_EQ(console::wideCharFor(GetParam().character), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(BoxCharactersAndAscii, WideCharTest,
                         ::testing::Values(CharacterCase{U'\u250C', L'\u250C'},
                                           CharacterCase{U'\u2500', L'\u2500'},
                                           CharacterCase{U'\u2580', L'\u2580'},
                                           CharacterCase{U'\u2584', L'\u2584'},
                                           CharacterCase{U'H', L'H'}, CharacterCase{U' ', L' '},
                                           CharacterCase{U'\U0001F9DF', L'?'}));

TEST(StyleAttributesTest, EachStyleInItsColoursOrAllInThePlainOne) {
  const console::StyleAttributes colours = console::styleAttributes(true, 0x4E);
  EXPECT_EQ(colours[static_cast<std::size_t>(screen::Style::Human)], 0x1F);
  EXPECT_EQ(colours[static_cast<std::size_t>(screen::Style::Zombie)], 0x24);
  EXPECT_EQ(colours[static_cast<std::size_t>(screen::Style::EmptyCell)], 0x0C);
  EXPECT_EQ(colours[static_cast<std::size_t>(screen::Style::Text)], 0x07);
  // The dense board's half blocks: the upper (or only) cell's colour in front, blue for a
  // human and green for a zombie as their cells' backgrounds, the lower cell's behind; an
  // empty cell black, as on the board.
  EXPECT_EQ(colours[static_cast<std::size_t>(screen::Style::HumanOverZombie)], 0x21);
  EXPECT_EQ(colours[static_cast<std::size_t>(screen::Style::ZombieOverHuman)], 0x12);
  EXPECT_EQ(colours[static_cast<std::size_t>(screen::Style::HalfHuman)], 0x01);
  EXPECT_EQ(colours[static_cast<std::size_t>(screen::Style::HalfZombie)], 0x02);
  for (const WORD attribute : console::styleAttributes(false, 0x4E)) EXPECT_EQ(attribute, 0x4E);
}

// A day's text put from the pen, in the text's style.
void write(console::WindowModel& model, const std::string& text) {
  model.putText(text, screen::Style::Text);
}

// Text outside a day, with its line ends.
void text(console::WindowModel& model, const std::string& characters) {
  model.write(characters.data(), characters.size());
}

const console::StyleAttributes COLOURS = console::styleAttributes(true, 0x07);

// The cells as text, one string a row, and their attributes, one vector a row.
std::vector<std::wstring> texts(const std::vector<CHAR_INFO>& cells, int width) {
  std::vector<std::wstring> rows;
  for (std::size_t i = 0; i < cells.size(); i += static_cast<std::size_t>(width)) {
    std::wstring row;
    for (int x = 0; x < width; ++x) row += cells[i + static_cast<std::size_t>(x)].Char.UnicodeChar;
    rows.push_back(row);
  }
  return rows;
}
std::vector<std::vector<WORD>> attributes(const std::vector<CHAR_INFO>& cells, int width) {
  std::vector<std::vector<WORD>> rows;
  for (std::size_t i = 0; i < cells.size(); i += static_cast<std::size_t>(width)) {
    std::vector<WORD> row;
    for (int x = 0; x < width; ++x)
      row.push_back(cells[i + static_cast<std::size_t>(x)].Attributes);
    rows.push_back(row);
  }
  return rows;
}

console::WindowModel modelOf(int columns, int rows) {
  console::WindowModel model;
  model.resize(columns, rows);
  model.clear();
  return model;
}

TEST(ComposeCellsTest, WritesEachRowsCellsThenDefaultBlanksToTheWidth) {
  console::WindowModel model = modelOf(6, 4);
  model.setAutowrap(false);
  model.beginFrame();
  model.moveTo(0, 1);
  model.put(U'\u250C', screen::Style::Frame);
  model.put(U'\u2500', screen::Style::Frame);
  model.put(U'H', screen::Style::Human);  // the blanks after it must not take its colours
  model.moveTo(0, 2);
  model.put(U'*', screen::Style::Human);
  model.putText("Z1234567", screen::Style::Zombie);  // past the width: dropped, no wrap
  model.endFrame();
  std::vector<CHAR_INFO> cells;
  console::composeCells(model, console::RowSpan{1, 2}, 6, COLOURS, cells);
  EXPECT_EQ(texts(cells, 6), (std::vector<std::wstring>{L"\u250C\u2500H   ", L"*Z1234"}));
  EXPECT_EQ(attributes(cells, 6),
            (std::vector<std::vector<WORD>>{{0x07, 0x07, 0x1F, 0x07, 0x07, 0x07},
                                            {0x1F, 0x24, 0x24, 0x24, 0x24, 0x24}}));
}

// What the model holds against what the console shows: the span of rows one call writes.
struct ChangeCase {
  const char* name;
  std::function<void(console::WindowModel&)> change;
  bool wholeWindow;
  console::RowSpan span;
};

class ChangedRowsTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRowsTest, SpanFromTheFirstChangedRowToTheLast) {
  // A 10 x 8 window showing a day: rows 1 to 5 hold "HHHHH".
  console::WindowModel model = modelOf(10, 8);
  model.beginFrame();
  for (int y = 1; y <= 5; ++y) {
    model.moveTo(0, y);
    write(model, "HHHHH");
  }
  model.endFrame();
  console::FrontBuffer shown;
  shown.windowCleared();
  shown.diff(model, 10, false);  // the console now shows the day
  model.presented();
  GetParam().change(model);
  if (GetParam().wholeWindow) shown.forgetCells(10, 8);
  EXPECT_EQ(console::spanOf(shown.diff(model, 10, false), 8), GetParam().span);
}

void day(console::WindowModel& model, std::vector<std::pair<int, std::string>> rows) {
  model.beginFrame();
  for (const auto& [y, text] : rows) {
    model.moveTo(0, y);
    write(model, text);
  }
  model.endFrame();
}

INSTANTIATE_TEST_SUITE_P(
    Presentations, ChangedRowsTest,
    ::testing::Values(
        ChangeCase{"SameDayChangesNothing",
                   [](console::WindowModel& m) {
                     day(m, {{1, "HHHHH"}, {2, "HHHHH"}, {3, "HHHHH"}, {4, "HHHHH"}, {5, "HHHHH"}});
                   },
                   false,
                   {}},
        ChangeCase{"OneCellChanged",
                   [](console::WindowModel& m) {
                     day(m, {{3, "HHZHH"}});
                   },
                   false,
                   {3, 1}},
        ChangeCase{"RowsApartInOneSpan",
                   [](console::WindowModel& m) {
                     day(m, {{2, "Z"}, {5, "HHHHZ"}});
                   },
                   false,
                   {2, 4}},
        // A shorter line over a longer one changes its row: the old rest goes.
        ChangeCase{"LineWrittenAnewOverALongerOne",
                   [](console::WindowModel& m) {
                     m.moveTo(0, 4);
                     text(m, "HH\n");
                   },
                   false,
                   {4, 1}},
        ChangeCase{"TextBelowTheDay",
                   [](console::WindowModel& m) {
                     m.moveTo(0, 6);
                     text(m, "Humans 7");
                   },
                   false,
                   {6, 1}},
        ChangeCase{"WholeWindowAfterANewSize", [](console::WindowModel&) {}, true, {0, 8}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
