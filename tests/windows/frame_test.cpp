// A frame as the Windows console gets it: the Frame's rows turned into CHAR_INFO cells (box
// bytes as box characters, blanks in the default attribute after a row's cells) and the spans
// of rows that are written in one call each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/frame_windows.h"
#include "platform/frame.h"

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

void write(console::Frame& screen, const std::string& text) {
  screen.write(text.data(), text.size());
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

TEST(ComposeCellsTest, WritesEachRowsCellsThenDefaultBlanksToTheWidth) {
  console::Frame screen(6);
  screen.moveTo(0, 1);
  write(screen, "\xDA\xC4");
  screen.setAttribute(0x1F);
  write(screen, "H");  // the attribute stays 0x1F: the blanks after it must not take it
  write(screen, "\n*");
  screen.setAttribute(0x24);
  write(screen, "Z1234567");  // past the width: dropped, no wrap
  std::vector<CHAR_INFO> cells;
  console::composeCells(screen, console::RowSpan{1, 2}, 6, cells);
  EXPECT_EQ(texts(cells, 6), (std::vector<std::wstring>{L"\u250C\u2500H   ", L"*Z1234"}));
  EXPECT_EQ(attributes(cells, 6),
            (std::vector<std::vector<WORD>>{{0x07, 0x07, 0x1F, 0x07, 0x07, 0x07},
                                            {0x1F, 0x24, 0x24, 0x24, 0x24, 0x24}}));
}

TEST(ComposeCellsTest, LeavesNothingOfALongerFrameInTheSameBuffer) {
  console::Frame screen(5);
  screen.moveTo(0, 1);
  screen.setAttribute(0x1F);
  write(screen, "HHHHH\nHHHHH");
  std::vector<CHAR_INFO> cells;
  console::composeCells(screen, console::RowSpan{0, 3}, 5, cells);
  // The next frame writes a shorter line and only its row; the whole window is repainted.
  screen.start(5);
  screen.moveTo(0, 1);
  write(screen, "ab");
  console::composeCells(screen, console::RowSpan{0, 3}, 5, cells);
  EXPECT_EQ(texts(cells, 5), (std::vector<std::wstring>{L"     ", L"ab   ", L"     "}));
  EXPECT_EQ(attributes(cells, 5), (std::vector<std::vector<WORD>>(3, std::vector<WORD>(5, 0x07))));
}

struct SpanCase {
  const char* name;
  std::vector<int> writtenRows;
  int windowRows;
  bool wholeWindow;
  std::vector<console::RowSpan> spans;
};

class RowSpansTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(RowSpansTest, CoverTheRowsTheFrameWrote) {
  console::Frame screen(10);
  for (const int y : GetParam().writtenRows) {
    screen.moveTo(0, y);
    write(screen, "x");
  }
  EXPECT_EQ(console::rowSpans(screen, GetParam().windowRows, GetParam().wholeWindow),
            GetParam().spans);
}

std::vector<int> rows(int first, int last) {
  std::vector<int> all;
  for (int y = first; y <= last; ++y) all.push_back(y);
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RowSpansTest,
    ::testing::Values(
        // A drawn day: header on row 1, 41 board rows; row 0 and the census rows are kept.
        SpanCase{"Day", rows(1, 42), 60, false, {{1, 42}}},
        SpanCase{"ResizedRepaintsTheWindow", rows(1, 42), 60, true, {{0, 60}}},
        SpanCase{"ClippedToTheWindow", rows(1, 42), 30, false, {{1, 29}}},
        SpanCase{"RowsApartInSpansOfTheirOwn", {1, 2, 5}, 60, false, {{1, 2}, {5, 1}}},
        SpanCase{"NothingWritten", {}, 60, false, {}}),
    [](const ::testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

}  // namespace
