// A canvas for tests that keeps every cell put on it, so that a test reads what was drawn as
// rows of characters and styles, not as a stream of calls. It grows to whatever is drawn; a
// cell never drawn reads as a blank. Owned by the test; no terminal is touched.
#pragma once

#include <string>
#include <vector>

#include "common/canvas.h"

namespace fake_console {

class RecordingCanvas : public screen::Canvas {
 public:
  void moveTo(int x, int y) override;
  int penX() const override { return x_; }
  int penY() const override { return y_; }
  void put(char32_t character, screen::Style style) override;
  // Set, the canvas holds its rows from one day to the next, as a window model does: a day
  // (from startDay on) may keep a row as it stands (keepRow); a row it puts on without keeping
  // it is written anew, blank but for what the day puts.
  void setKeepsRows(bool keeps) { keepsRows_ = keeps; }
  void startDay() { started_.assign(rows_.size(), false); }
  bool keepRow(int y, int from, int to) override;

  // Forgets every cell; the pen stays.
  void clear() { rows_.clear(); }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  screen::Cell at(int x, int y) const;
  // Row y's characters up to its last cell drawn, in ASCII as a terminal without UTF-8 shows
  // them (the ruling as + - |).
  std::string text(int y) const;
  // Every row's text, one line each.
  std::string allText() const;

 private:
  std::vector<std::vector<screen::Cell>> rows_;
  int x_ = 0;
  int y_ = 0;
  bool keepsRows_ = false;
  std::vector<bool> started_;  // the rows the day has kept or written
};

}  // namespace fake_console
