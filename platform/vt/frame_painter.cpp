#include "platform/vt/frame_painter.h"

#include <algorithm>
#include <cassert>

#include "platform/styles.h"

namespace console {
namespace {

// A cell no model holds: a row of them is written in full.
constexpr Cell UNKNOWN_CELL{0, screen::Style::Text};
// Cells written through, instead of moving over them, when that costs no more.
constexpr int MAX_CELLS_THROUGH = 4;

}  // namespace

void FramePainter::windowCleared() {
  known_ = true;
  compareAll_ = true;
  for (std::vector<Cell>& row : shown_) row.clear();
}

void FramePainter::rowsMovedUp(int rows) {
  assert(rows > 0);
  compareAll_ = true;
  const auto moved = std::min(shown_.size(), static_cast<std::size_t>(rows));
  shown_.erase(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(moved));
  shown_.resize(shown_.size() + moved);
}

void FramePainter::forgetCells(int columns) {
  compareAll_ = true;
  for (std::vector<Cell>& row : shown_) {
    row.assign(std::max(static_cast<std::size_t>(columns), row.size() + 1), UNKNOWN_CELL);
  }
}

void FramePainter::collectChanges(const WindowModel& model) {
  changes_.clear();
  const int columns = model.columns();
  const auto rows = static_cast<std::size_t>(model.rowCount());
  shown_.resize(rows);
  for (std::size_t y = 0; y < rows; ++y) {
    // A row the model did not change still shows what it was painted with.
    if (!compareAll_ && !model.rowChangedSincePresented(static_cast<int>(y))) continue;
    const std::vector<Cell>& cells = model.row(static_cast<int>(y));
    std::vector<Cell>& shown = shown_[y];
    auto capped = [columns](std::size_t x) {
      return columns > 0 ? std::min(x, static_cast<std::size_t>(columns)) : x;
    };
    std::size_t end = capped(cells.size());
    while (end > 0 && cells[end - 1] == BLANK) --end;
    // Text reaches the terminal as it was written, with the blanks it ends in; a day's rows
    // end at their last glyph.
    const auto written =
        capped(static_cast<std::size_t>(model.writtenSincePresented(static_cast<int>(y))));
    const std::size_t limit = order_ == Order::AlongRows ? std::max(end, written) : end;
    const std::size_t firstChange = changes_.size();
    // Where both rows hold cells, without the checks for the blanks past either's end.
    const std::size_t common = std::min({limit, shown.size(), cells.size()});
    for (std::size_t x = 0; x < common; ++x) {
      if (cells[x] != shown[x])
        changes_.push_back({static_cast<int>(x), static_cast<int>(y), cells[x], false});
    }
    for (std::size_t x = common; x < limit; ++x) {
      const Cell before = x < shown.size() ? shown[x] : BLANK;
      const Cell after = x < cells.size() ? cells[x] : BLANK;
      if (after != before) {
        changes_.push_back({static_cast<int>(x), static_cast<int>(y), after, false});
      }
    }
    if (order_ == Order::AlongRows && changes_.size() > firstChange) {
      for (auto x = static_cast<std::size_t>(changes_.back().x) + 1; x < written; ++x) {
        changes_.push_back({static_cast<int>(x), static_cast<int>(y),
                            model.at(static_cast<int>(x), static_cast<int>(y)), false});
      }
    }
    const bool rowFillsWindow = columns > 0 && limit >= static_cast<std::size_t>(columns);
    if (!rowFillsWindow && shown.size() > limit &&
        std::any_of(shown.begin() + static_cast<std::ptrdiff_t>(limit), shown.end(),
                    [](const Cell& cell) { return cell != BLANK; })) {
      changes_.push_back({static_cast<int>(limit), static_cast<int>(y), BLANK, true});
    }
    // A row without changes already shows its cells up to its last glyph.
    if (changes_.size() > firstChange || shown.size() != end) {
      shown.assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(end));
    }
  }
  compareAll_ = false;
}

bool FramePainter::throughCells(const WindowModel& model, int from, int to, int y,
                                const TerminalCursor& cursor) {
  if (!cursor.attributeKnown()) return false;
  for (int at = from; at < to; ++at) {
    if (attributeOf(model.at(at, y).style) != cursor.attribute()) return false;
  }
  return true;
}

void FramePainter::moveTo(const WindowModel& model, int x, int y, TerminalCursor& cursor,
                          std::string& out) {
  // A day's cells only by moves: a line end could scroll a window that has just shrunk.
  if (order_ == Order::ByColour && rowsKnown_) {
    cursor.moveTo(x, y, out);
    return;
  }
  if (cursor.positionKnown() && !cursor.wrapPending() && cursor.y() == y && cursor.x() < x &&
      x - cursor.x() <= MAX_CELLS_THROUGH && cursor.attributeKnown()) {
    // The cells between, as they are, when they cost no more than a move over them: they
    // keep their own colours, so only where the colours in force are theirs.
    std::size_t cost = 0;
    for (int at = cursor.x(); at < x; ++at) cost += cursor.putCost(model.at(at, y).character);
    if (throughCells(model, cursor.x(), x, y, cursor) && cost <= cursor.moveCost(x, y)) {
      for (int at = cursor.x(); at < x; ++at) cursor.put(model.at(at, y).character, out);
      return;
    }
  }
  // From a pending wrap, text goes on at the start of the next row by itself.
  if (cursor.positionKnown() && cursor.wrapPending() && model.autowrap() && y == cursor.y() + 1 &&
      x <= MAX_CELLS_THROUGH && (!rowsKnown_ || model.rows() == 0 || y < model.rows()) &&
      throughCells(model, 0, x, y, cursor)) {
    // (With x == 0 the cell written next wraps.)
    for (int at = 0; at < x; ++at) cursor.put(model.at(at, y).character, out);
    return;
  }
  if (!rowsKnown_) {
    while (cursor.y() < y) cursor.lineFeed(out);
    if (cursor.y() > y) cursor.moveUp(cursor.y() - y, out);
    if (cursor.x() != x) cursor.moveAlongRow(x, out);
    return;
  }
  // A line end is the shortest way to the start of the next row, where it cannot scroll.
  if (cursor.positionKnown() && x == 0 && y == cursor.y() + 1 &&
      (model.rows() == 0 || y < model.rows())) {
    cursor.lineFeed(out);
    return;
  }
  cursor.moveTo(x, y, out);
}

void FramePainter::apply(const Change& change, TerminalCursor& cursor, std::string& out) {
  if (change.eraseRest) {
    cursor.eraseToEndOfLine(out);
  } else {
    cursor.setAttribute(attributeOf(change.cell.style), out);
    cursor.put(change.cell.character, out);
  }
}

void FramePainter::paint(const WindowModel& model, Order order, bool rowsKnown,
                         TerminalCursor& cursor, std::string& out) {
  assert(known_);
  rowsKnown_ = rowsKnown;
  order_ = order;
  collectChanges(model);
  if (order == Order::AlongRows) {
    for (const Change& change : changes_) {
      moveTo(model, change.x, change.y, cursor, out);
      apply(change, cursor, out);
    }
  } else {
    // The colour in force first, then the others in the order they first appear.
    auto colourOf = [](const Change& change) {
      return change.eraseRest ? DEFAULT_ATTRIBUTE : attributeOf(change.cell.style);
    };
    colours_.assign(1, cursor.attributeKnown() ? cursor.attribute() : DEFAULT_ATTRIBUTE);
    for (const Change& change : changes_) {
      if (std::find(colours_.begin(), colours_.end(), colourOf(change)) == colours_.end()) {
        colours_.push_back(colourOf(change));
      }
    }
    for (const std::uint16_t colour : colours_) {
      for (const Change& change : changes_) {
        if (colourOf(change) != colour) continue;
        moveTo(model, change.x, change.y, cursor, out);
        apply(change, cursor, out);
      }
    }
  }
  // The cursor where the model's is. A pending wrap is one only the last column's character
  // can leave: it is written again, last.
  const int columns = model.columns();
  int x = model.cursorX();
  int y = model.cursorY();
  if (model.rows() > 0) y = std::min(y, model.rows() - 1);
  if (model.wrapPending()) {
    if (cursor.wrapPending() && cursor.y() == y) return;
    moveTo(model, columns - 1, y, cursor, out);
    const Cell last = model.at(columns - 1, y);
    cursor.setAttribute(attributeOf(last.style), out);
    cursor.put(last.character, out);
    return;
  }
  if (columns > 0) x = std::min(x, columns - 1);
  moveTo(model, x, y, cursor, out);
}

}  // namespace console
