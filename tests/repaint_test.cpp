// Drawing only what changed shows the very screen a full redraw shows: a whole run of the
// program, and of a build that repaints every day in full, fed to two terminal screens and
// compared after every day, cell by cell, colours included.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "program_support.h"
#include "vt_screen.h"

namespace {

TEST(RepaintTest, ChangedCellsShowTheSameScreenAsAFullRedrawEveryDay) {
  int status = 0;
  const std::string changed = runPiped(FAST_PROGRAM, "y\ny\nn\n", status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string full = runPiped(FULL_REPAINT_PROGRAM, "y\ny\nn\n", status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // Wider than the status line of a seeded run ever gets (its seed makes it up to 103 columns),
  // as the program, writing into a pipe, knows no window to fit it to.
  constexpr int COLUMNS = 120;
  VtScreen changedScreen(COLUMNS, 50, /*lineFeedReturns=*/true);
  VtScreen fullScreen(COLUMNS, 50, /*lineFeedReturns=*/true);
  std::size_t changedAt = 0;
  std::size_t fullAt = 0;
  int days = 0;
  for (;;) {
    const std::size_t changedEnd = afterFrames(changed, changedAt, 1);
    const std::size_t fullEnd = afterFrames(full, fullAt, 1);
    ASSERT_EQ(changedEnd == std::string::npos, fullEnd == std::string::npos) << "day " << days;
    if (changedEnd == std::string::npos) break;
    changedScreen.feed(changed.substr(changedAt, changedEnd - changedAt));
    fullScreen.feed(full.substr(fullAt, fullEnd - fullAt));
    changedAt = changedEnd;
    fullAt = fullEnd;
    ++days;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < COLUMNS; ++x) {
        ASSERT_TRUE(changedScreen.at(x, y) == fullScreen.at(x, y))
            << "day " << days << ", cell " << x << "," << y << ":\n"
            << changedScreen.text() << "\nagainst\n"
            << fullScreen.text();
      }
    }
  }
  // Two runs to the day limit, the second over the first's census and questions.
  EXPECT_EQ(days, 2000);
  changedScreen.feed(changed.substr(changedAt));
  fullScreen.feed(full.substr(fullAt));
  EXPECT_EQ(changedScreen.text(), fullScreen.text());
  EXPECT_LT(changed.size(), full.size() / 4);
}

}  // namespace
