#include "platform/vt/frame_painter.h"

#include <algorithm>
#include <cassert>

#include "platform/styles.h"

namespace console {
namespace {

// Cells written through, instead of moving over them, when that costs no more.
constexpr int MAX_CELLS_THROUGH = 4;

}  // namespace

bool FramePainter::throughCells(const WindowModel& model, int from, int to, int y,
                                const TerminalCursor& cursor) {
  if (!cursor.attributeKnown()) return false;
  for (int at = from; at < to; ++at) {
    if (attributeOf(model.at(at, y).style) != cursor.attribute()) return false;
  }
  return true;
}

void FramePainter::moveTo(const WindowModel& model, Paint paint, int x, int y,
                          TerminalCursor& cursor, std::string& out) {
  // A day's cells are written through only while the terminal does not wrap: in a window that
  // has just become narrower, a wrap could scroll it.
  const bool day = paint.order == Order::ByColour && paint.rowsKnown;
  if (cursor.positionKnown() && !cursor.wrapPending() && cursor.y() == y && cursor.x() < x &&
      x - cursor.x() <= MAX_CELLS_THROUGH && cursor.attributeKnown() &&
      !(day && model.autowrap())) {
    // The cells between, as they are, when they cost no more than a move over them: they
    // keep their own colours, so only where the colours in force are theirs. What they show
    // is what the window shows already (a day's cells of the colour in force are written in
    // row order, so none of those between is still to come).
    std::size_t cost = 0;
    for (int at = cursor.x(); at < x; ++at) cost += cursor.putCost(model.at(at, y).character);
    if (cost <= cursor.moveCost(x, y) && throughCells(model, cursor.x(), x, y, cursor)) {
      for (int at = cursor.x(); at < x; ++at) cursor.put(model.at(at, y).character, out);
      return;
    }
  }
  // A day's cells only by moves: a line end could scroll a window that has just shrunk.
  if (day) {
    cursor.moveTo(x, y, out);
    return;
  }
  // From a pending wrap, text goes on at the start of the next row by itself.
  if (cursor.positionKnown() && cursor.wrapPending() && model.autowrap() && y == cursor.y() + 1 &&
      x <= MAX_CELLS_THROUGH && (!paint.rowsKnown || model.rows() == 0 || y < model.rows()) &&
      throughCells(model, 0, x, y, cursor)) {
    // (With x == 0 the cell written next wraps.)
    for (int at = 0; at < x; ++at) cursor.put(model.at(at, y).character, out);
    return;
  }
  if (!paint.rowsKnown) {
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
  assert(shown_.knowsWindow());
  const Paint paint{order, rowsKnown};
  const std::vector<Change>& changes =
      shown_.diff(model, model.columns(), order == Order::AlongRows);
  if (order == Order::AlongRows) {
    for (const Change& change : changes) {
      moveTo(model, paint, change.x, change.y, cursor, out);
      apply(change, cursor, out);
    }
  } else {
    // The colour in force first, then the others in the order they first appear; each
    // colour's cells in row order (a counting sort: a day has a hundred cells or so and a
    // handful of colours).
    auto colourOf = [](const Change& change) {
      return change.eraseRest ? DEFAULT_ATTRIBUTE : attributeOf(change.cell.style);
    };
    colours_.assign(1, cursor.attributeKnown() ? cursor.attribute() : DEFAULT_ATTRIBUTE);
    counts_.assign(1, 0);
    ranks_.resize(changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
      const std::uint16_t colour = colourOf(changes[i]);
      const auto found = std::find(colours_.begin(), colours_.end(), colour);
      const auto rank = static_cast<std::size_t>(found - colours_.begin());
      if (found == colours_.end()) {
        colours_.push_back(colour);
        counts_.push_back(0);
      }
      ranks_[i] = rank;
      ++counts_[rank];
    }
    // Each colour's first place in the order, then each change in its place.
    std::size_t place = 0;
    for (std::size_t& count : counts_) {
      const std::size_t cells = count;
      count = place;
      place += cells;
    }
    order_.resize(changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) order_[counts_[ranks_[i]]++] = i;
    for (const std::size_t i : order_) {
      const Change& change = changes[i];
      moveTo(model, paint, change.x, change.y, cursor, out);
      apply(change, cursor, out);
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
    moveTo(model, paint, columns - 1, y, cursor, out);
    const Cell last = model.at(columns - 1, y);
    cursor.setAttribute(attributeOf(last.style), out);
    cursor.put(last.character, out);
    return;
  }
  if (columns > 0) x = std::min(x, columns - 1);
  moveTo(model, paint, x, y, cursor, out);
}

}  // namespace console
