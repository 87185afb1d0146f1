#include "platform/vt/frame_painter.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "platform/styles.h"

namespace console {
namespace {

// Cells written through, instead of moving over them, when that costs no more.
constexpr int MAX_CELLS_THROUGH = 4;

// The rows from the cursor's within which a relative move may be the shorter way in.
constexpr int NEAR_ROWS = 4;

// What the painter reckons, in bytes, when it weighs erasing part of a row against writing
// its changes: a move over cells that are not written, and an erase (three bytes, and now and
// then a colour change before it).
constexpr std::size_t GAP_COST = 4;
constexpr std::size_t ERASE_COST = 4;
// A row with fewer cells turning blank is never worth weighing (a chart's column of a day turns
// a few).
constexpr int BLANKS_TO_WEIGH = 8;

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
    // keep their own colours, so only where the colours in force are theirs. Each is written
    // as the model holds it: what the window shows already, or a change still to come.
    const std::vector<Cell>& cells = model.row(y);
    std::size_t cost = 0;
    bool through = true;
    for (int at = cursor.x(); at < x && through; ++at) {
      const Cell cell = static_cast<std::size_t>(at) < cells.size() ? cells[at] : BLANK;
      through = attributeOf(cell.style) == cursor.attribute();
      cost += cursor.putCost(cell.character);
    }
    if (through && cost <= cursor.moveCost(x, y)) {
      for (int at = cursor.x(); at < x;) cursor.put(model.at(at++, y).character, out);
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

const std::vector<FramePainter::Change>& FramePainter::eraseWhereCheaper(
    const WindowModel& model, const std::vector<Change>& changes, const TerminalCursor& cursor) {
  // Most days turn no cell blank: a board's empty cell has a colour of its own.
  int blanksInAll = 0;
  for (const Change& change : changes) blanksInAll += change.cell == BLANK ? 1 : 0;
  if (blanksInAll < BLANKS_TO_WEIGH) return changes;
  bool weighed = false;
  std::size_t begin = 0;
  while (begin < changes.size()) {
    const int y = changes[begin].y;
    std::size_t end = begin;
    int blanks = 0;
    for (; end < changes.size() && changes[end].y == y; ++end) {
      if (!changes[end].eraseRest && changes[end].cell == BLANK) ++blanks;
    }
    if (blanks < BLANKS_TO_WEIGH) {
      if (weighed)
        erased_.insert(erased_.end(), changes.begin() + static_cast<std::ptrdiff_t>(begin),
                       changes.begin() + static_cast<std::ptrdiff_t>(end));
      begin = end;
      continue;
    }
    if (!weighed) {
      weighed = true;
      erased_.assign(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(begin));
    }
    // From the row's last change back to its first: what its changes from there on cost, and
    // what erasing from there and writing the row's glyphs from there on would cost instead.
    const std::vector<Cell>& cells = model.row(y);
    const int length = model.columns() > 0
                           ? std::min(static_cast<int>(cells.size()), model.columns())
                           : static_cast<int>(cells.size());
    std::size_t changesCost = 0;
    int nextChange = -1;
    std::size_t glyphsCost = 0;
    int nextGlyph = -1;
    int glyph = length - 1;
    std::size_t bestSaving = 0;
    std::size_t bestChange = end;
    for (std::size_t i = end; i-- > begin;) {
      const Change& change = changes[i];
      if (nextChange >= 0 && nextChange != change.x + 1) changesCost += GAP_COST;
      changesCost += change.eraseRest ? ERASE_COST : cursor.putCost(change.cell.character);
      nextChange = change.x;
      for (; glyph >= change.x; --glyph) {
        const Cell& cell = cells[static_cast<std::size_t>(glyph)];
        if (cell == BLANK) continue;
        if (nextGlyph >= 0 && nextGlyph != glyph + 1) glyphsCost += GAP_COST;
        glyphsCost += cursor.putCost(cell.character);
        nextGlyph = glyph;
      }
      const std::size_t erasing =
          ERASE_COST + glyphsCost + (nextGlyph >= 0 && nextGlyph != change.x ? GAP_COST : 0);
      if (changesCost > erasing + bestSaving) {
        bestSaving = changesCost - erasing;
        bestChange = i;
      }
    }
    erased_.insert(erased_.end(), changes.begin() + static_cast<std::ptrdiff_t>(begin),
                   changes.begin() + static_cast<std::ptrdiff_t>(bestChange));
    if (bestChange < end) {
      const int from = changes[bestChange].x;
      erased_.push_back({from, y, BLANK, true});
      for (int x = from; x < length; ++x) {
        const Cell& cell = cells[static_cast<std::size_t>(x)];
        if (cell != BLANK) erased_.push_back({x, y, cell, false});
      }
    }
    begin = end;
  }
  return weighed ? erased_ : changes;
}

bool FramePainter::leftwardsCheaper(std::size_t first, std::size_t end,
                                    const TerminalCursor& cursor) const {
  // The moves within the row cost about the same either way: the way in decides. From a row
  // further away than a few the way in is a move to the cell, whichever it is.
  const Change& left = sorted_[first];
  const Change& right = sorted_[end - 1];
  if (!cursor.positionKnown() || std::abs(cursor.y() - left.y) > NEAR_ROWS) return false;
  return cursor.moveCost(right.x, right.y) < cursor.moveCost(left.x, left.y);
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
  const std::vector<Change>& differ =
      shown_.diff(model, model.columns(), order == Order::AlongRows);
  if (order == Order::AlongRows) {
    const std::vector<Change>& changes = differ;
    for (const Change& change : changes) {
      moveTo(model, paint, change.x, change.y, cursor, out);
      apply(change, cursor, out);
    }
  } else {
    const std::vector<Change>& changes = eraseWhereCheaper(model, differ, cursor);
    // The erases first, as an erase may blank a row from the middle on; then the colour in
    // force, then the others in the order they first appear; each colour's cells in row order
    // (a counting sort: a day has a hundred cells or so and a handful of colours).
    colours_.assign(1, cursor.attributeKnown() ? cursor.attribute() : DEFAULT_ATTRIBUTE);
    counts_.assign(2, 0);
    ranks_.resize(changes.size());
    // (A style's colour found last is looked for first: runs of one style are common.)
    screen::Style lastStyle = changes.empty() ? screen::Style::Text : changes[0].cell.style;
    std::size_t lastRank = 0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      std::size_t rank = 0;
      if (!changes[i].eraseRest) {
        if (lastRank > 0 && changes[i].cell.style == lastStyle) {
          rank = lastRank;
        } else {
          const std::uint16_t colour = attributeOf(changes[i].cell.style);
          const auto found = std::find(colours_.begin(), colours_.end(), colour);
          rank = 1 + static_cast<std::size_t>(found - colours_.begin());
          if (found == colours_.end()) {
            colours_.push_back(colour);
            counts_.push_back(0);
          }
          lastStyle = changes[i].cell.style;
          lastRank = rank;
        }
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
    sorted_.resize(changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) sorted_[counts_[ranks_[i]]++] = changes[i];
    // A colour's rows go from the top down or from the bottom up, whichever starts nearer the
    // cursor; the colour's cells of one row from left to right or from right to left,
    // whichever way its moves cost less from where the cursor stands.
    auto write = [&](std::size_t k) {
      const Change& change = sorted_[k];
      moveTo(model, paint, change.x, change.y, cursor, out);
      apply(change, cursor, out);
    };
    auto writeRow = [&](std::size_t first, std::size_t end) {
      if (end - first < 2 || sorted_[first].eraseRest || !leftwardsCheaper(first, end, cursor)) {
        for (std::size_t k = first; k < end; ++k) write(k);
      } else {
        for (std::size_t k = end; k-- > first;) write(k);
      }
    };
    auto rowEnd = [&](std::size_t first, std::size_t end) {
      std::size_t next = first + 1;
      while (next < end && sorted_[next].y == sorted_[first].y) ++next;
      return next;
    };
    auto rowStart = [&](std::size_t first, std::size_t end) {
      std::size_t start = end - 1;
      while (start > first && sorted_[start - 1].y == sorted_[end - 1].y) --start;
      return start;
    };
    std::size_t first = 0;
    for (const std::size_t end : counts_) {
      if (first == end) continue;
      const Change& top = sorted_[first];
      const Change& bottom = sorted_[end - 1];
      if (top.eraseRest || cursor.moveCost(top.x, top.y) <= cursor.moveCost(bottom.x, bottom.y)) {
        for (std::size_t row = first; row < end;) {
          const std::size_t next = rowEnd(row, end);
          writeRow(row, next);
          row = next;
        }
      } else {
        for (std::size_t row = end; row > first;) {
          const std::size_t start = rowStart(first, row);
          writeRow(start, row);
          row = start;
        }
      }
      first = end;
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
