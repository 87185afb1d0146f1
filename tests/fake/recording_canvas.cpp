/*
 * Stores cells in rows that grow on demand, each put landing at the pen and moving it one column
 * right. When rows are held between days, started_ decides whether a put adds to a row or first
 * empties it, so startDay must come before each day's drawing.
 */
#include "fake/recording_canvas.h"

#include <cassert>

#include "platform/box_drawing.h"

namespace fake_console {

void RecordingCanvas::moveTo(int x, int y) {
  assert(x >= 0 && y >= 0);
  x_ = x;
  y_ = y;
}

// The column range is ignored and the whole row kept; marking it started stops the day's first put
// from clearing it.
bool RecordingCanvas::keepRow(int y, int, int) {
  if (!keepsRows_) return false;
  const auto at = static_cast<std::size_t>(y);
  if (started_.size() <= at) started_.resize(at + 1, false);
  started_[at] = true;
  return true;
}

void RecordingCanvas::put(char32_t character, screen::Style style) {
  if (rows_.size() <= static_cast<std::size_t>(y_)) rows_.resize(static_cast<std::size_t>(y_) + 1);
  std::vector<screen::Cell>& row = rows_[static_cast<std::size_t>(y_)];
  const auto y = static_cast<std::size_t>(y_);
  if (keepsRows_) {
    if (started_.size() <= y) started_.resize(y + 1, false);
    if (!started_[y]) row.clear();
    started_[y] = true;
  }
  // A put at column 3 of an empty row makes it four cells long, the first three left as default
  // cells.
  if (row.size() <= static_cast<std::size_t>(x_)) row.resize(static_cast<std::size_t>(x_) + 1);
  row[static_cast<std::size_t>(x_)] = {character, style};
  ++x_;
}

screen::Cell RecordingCanvas::at(int x, int y) const {
  if (y < 0 || static_cast<std::size_t>(y) >= rows_.size()) return screen::BLANK;
  const std::vector<screen::Cell>& row = rows_[static_cast<std::size_t>(y)];
  return x >= 0 && static_cast<std::size_t>(x) < row.size() ? row[static_cast<std::size_t>(x)]
                                                            : screen::BLANK;
}

std::string RecordingCanvas::text(int y) const {
  std::string line;
  if (y < 0 || static_cast<std::size_t>(y) >= rows_.size()) return line;
  for (const screen::Cell& cell : rows_[static_cast<std::size_t>(y)])
    line += console::asciiFor(cell.character);
  return line;
}

std::string RecordingCanvas::allText() const {
  std::string all;
  // Skipped rows still give a line: with only row 2 drawn, the text begins with two empty lines.
  for (int y = 0; y < rowCount(); ++y) all += text(y) + '\n';
  return all;
}

}  // namespace fake_console
