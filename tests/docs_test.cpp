// The window sizes the documents give are the layout's own: every "N columns and M rows" a
// board needs (the smallest window that shows the city among them), and every "N columns
// beside the ruled (compact, dense) board" the chart appears from,
// in the README, the behaviour notes and the manual page, is read against BoardLayout.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "interactive/board_layout.h"

namespace {

using Board = BoardLayout::Board;

std::string fileText(const std::string& path) {
  std::ifstream file(std::string(ZOMBIE_CITY_SOURCE_DIR) + "/" + path);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A line break, and the manual page's escaped hyphens, read as in the rendered text.
  text = std::regex_replace(text, std::regex(R"(\s*\n\s*)"), " ");
  return text;
}

// The narrowest window, of rows enough for the form, that has a chart beside the board.
int chartFrom(Board board) {
  const BoardLayout::Size needs = BoardLayout::needs(board);
  for (int columns = needs.columns; columns < 1000; ++columns) {
    const console::WindowSize window{columns, needs.rows};
    if (BoardLayout::boardFor(window) != board) continue;
    if (BoardLayout::chartArea(board, window).columns > 0) return columns;
  }
  return -1;
}

TEST(DocsTest, DocumentedThresholdsAreTheLayoutsOwn) {
  const BoardLayout::Size ruled = BoardLayout::needs(Board::Ruled);
  const BoardLayout::Size compact = BoardLayout::needs(Board::Compact);
  const BoardLayout::Size dense = BoardLayout::needs(Board::Whole);
  const BoardLayout::Size smallest = BoardLayout::smallest();
  const std::set<std::pair<int, int>> boards = {{ruled.columns, ruled.rows},
                                                {compact.columns, compact.rows},
                                                {dense.columns, dense.rows},
                                                {smallest.columns, smallest.rows}};
  // The smallest window shows a part of the city; one row or column less, only the notice.
  ASSERT_EQ(BoardLayout::boardFor({smallest.columns, smallest.rows}), Board::Part);
  ASSERT_EQ(BoardLayout::boardFor({smallest.columns - 1, smallest.rows}), Board::SizeNotice);
  ASSERT_EQ(BoardLayout::boardFor({smallest.columns, smallest.rows - 1}), Board::SizeNotice);
  const int ruledChart = chartFrom(Board::Ruled);
  const int compactChart = chartFrom(Board::Compact);
  const int denseChart = chartFrom(Board::Whole);
  ASSERT_GT(ruledChart, 0);
  ASSERT_GT(compactChart, 0);
  ASSERT_GT(denseChart, 0);
  for (const char* path : {"README.md", "docs/behaviour.md", "docs/zombie-city.6.in"}) {
    const std::string text = fileText(path);
    ASSERT_FALSE(text.empty()) << path;
    std::set<std::pair<int, int>> stated;
    const std::regex size(R"((\d+) columns and (\d+) rows)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), size);
         it != std::sregex_iterator(); ++it) {
      const std::pair<int, int> pair{std::stoi((*it)[1]), std::stoi((*it)[2])};
      EXPECT_TRUE(boards.count(pair) == 1) << path << ": " << (*it)[0];
      stated.insert(pair);
    }
    EXPECT_EQ(stated, boards) << path << " does not give each board's size";
    const std::regex chart(R"((\d+) columns beside the (ruled|compact|dense))");
    std::set<std::string> forms;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), chart);
         it != std::sregex_iterator(); ++it) {
      const int columns = std::stoi((*it)[1]);
      const int from = (*it)[2] == "ruled"     ? ruledChart
                       : (*it)[2] == "compact" ? compactChart
                                               : denseChart;
      EXPECT_EQ(columns, from) << path << ": " << (*it)[0];
      forms.insert((*it)[2]);
    }
    EXPECT_EQ(forms, (std::set<std::string>{"compact", "dense", "ruled"})) << path;
  }
}

}  // namespace
