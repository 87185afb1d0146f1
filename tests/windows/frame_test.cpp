// The window's model as the Windows console gets it: the rows that changed since the last
// presentation, as one span for one call, and their CHAR_INFO cells (box bytes as box
// characters, blanks in the default attribute after a row's cells).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/frame_windows.h"
#include "platform/window_model.h"

namespace {

struct ByteCase {
  unsigned char byte;
  wchar_t shown;
};

class WideCharTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(WideCharTest, ShowsTheByteAsItsCharacter) {
  EXPECT_EQ(console::wideCharForByte(GetParam().byte), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    BoxBytesAndAscii, WideCharTest,
    ::testing::Values(ByteCase{0xDA, L'\u250C'}, ByteCase{0xBF, L'\u2510'},
                      ByteCase{0xC2, L'\u252C'}, ByteCase{0xD9, L'\u2518'},
                      ByteCase{0xC0, L'\u2514'}, ByteCase{0xC3, L'\u251C'},
                      ByteCase{0xB4, L'\u2524'}, ByteCase{0xC1, L'\u2534'},
                      ByteCase{0xC5, L'\u253C'}, ByteCase{0xB3, L'\u2502'},
                      ByteCase{0xC4, L'\u2500'}, ByteCase{'H', L'H'}, ByteCase{' ', L' '},
                      ByteCase{'*', L'*'}, ByteCase{0xDB, L'?'}, ByteCase{0x80, L'?'}));

void write(console::WindowModel& model, const std::string& text) {
  model.write(text.data(), text.size());
}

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
    for (int x = 0; x < width; ++x) row.push_back(cells[i + static_cast<std::size_t>(x)].Attributes);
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
  write(model, "\xDA\xC4");
  model.setAttribute(0x1F);
  write(model, "H");  // the attribute stays 0x1F: the blanks after it must not take it
  write(model, "\n*");
  model.setAttribute(0x24);
  write(model, "Z1234567");  // past the width: dropped, no wrap
  model.endFrame();
  std::vector<CHAR_INFO> cells;
  console::ShownRows shown;
  console::composeCells(model, console::RowSpan{1, 2}, 6, cells, shown);
  EXPECT_EQ(texts(cells, 6), (std::vector<std::wstring>{L"\u250C\u2500H   ", L"*Z1234"}));
  EXPECT_EQ(attributes(cells, 6),
            (std::vector<std::vector<WORD>>{{0x07, 0x07, 0x1F, 0x07, 0x07, 0x07},
                                            {0x1F, 0x24, 0x24, 0x24, 0x24, 0x24}}));
  // What the console shows now is what the model holds: nothing changed.
  EXPECT_EQ(console::changedRows(model, shown, 4, 6, false), console::RowSpan{});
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
  std::vector<CHAR_INFO> cells;
  console::ShownRows shown;
  console::composeCells(model, console::RowSpan{0, 8}, 10, cells, shown);
  GetParam().change(model);
  EXPECT_EQ(console::changedRows(model, shown, 8, 10, GetParam().wholeWindow), GetParam().span);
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
                   false, {}},
        ChangeCase{"OneCellChanged",
                   [](console::WindowModel& m) { day(m, {{3, "HHZHH"}}); }, false, {3, 1}},
        ChangeCase{"RowsApartInOneSpan",
                   [](console::WindowModel& m) { day(m, {{2, "Z"}, {5, "HHHHZ"}}); }, false,
                   {2, 4}},
        // A shorter line over a longer one changes its row: the old rest goes.
        ChangeCase{"LineWrittenAnewOverALongerOne",
                   [](console::WindowModel& m) {
                     m.moveTo(0, 4);
                     write(m, "HH\n");
                   },
                   false, {4, 1}},
        ChangeCase{"TextBelowTheDay",
                   [](console::WindowModel& m) {
                     m.moveTo(0, 6);
                     write(m, "Humans 7");
                   },
                   false, {6, 1}},
        ChangeCase{"WholeWindowAfterANewSize", [](console::WindowModel&) {}, true, {0, 8}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
