// The bytes that make a VT terminal's window show a WindowModel: the cells that differ from its
// front buffer (the one diff both back ends share), with the shortest cursor moves and only
// the colour changes needed, a row's old rest erased at once. Plain data: it owns the front
// buffer; the caller owns the model, the cursor and the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/front_buffer.h"
#include "platform/vt/terminal_cursor.h"
#include "platform/window_model.h"

namespace console {

class FramePainter {
 public:
  // What the window shows is not known (a resize, a resume, someone else's output).
  void invalidate() { shown_.invalidate(); }
  bool knowsWindow() const { return shown_.knowsWindow(); }
  // The window has just been cleared: every row is blank.
  void windowCleared() { shown_.windowCleared(); }
  // The window's rows moved up by `rows` (line feeds at its last row).
  void rowsMovedUp(int rows) { shown_.rowsMovedUp(rows); }
  // For comparison only: the next paint writes every cell, as if the window could show anything.
  void forgetCells(int columns) { shown_.forgetCells(columns, 0); }

  // A drawn day takes all the cells of one colour at a time (about a hundred cells scattered
  // over the board: colour changes cost more than the moves they save); text goes along its
  // rows, so that it reaches the terminal as it reads.
  enum class Order { ByColour, AlongRows };
  // Appends the bytes that make the window show `model`, the cursor where the model's is, and
  // remembers it as shown. With rowsKnown false the window's top row is not known: only moves
  // within a row, up, and down by line feeds are used. The window must be known.
  void paint(const WindowModel& model, Order order, bool rowsKnown, TerminalCursor& cursor,
             std::string& out);

 private:
  using Change = FrontBuffer::Change;
  // How one paint goes: its order, and whether the window's top row is known.
  struct Paint {
    Order order;
    bool rowsKnown;
  };
  static void moveTo(const WindowModel& model, Paint paint, int x, int y, TerminalCursor& cursor,
                     std::string& out);
  // The cells from..to-1 of row y can be written as they are in the colours in force.
  static bool throughCells(const WindowModel& model, int from, int to, int y,
                           const TerminalCursor& cursor);
  // A day's cells first..end-1 of sorted_, of one colour and one row, are better written from
  // the right end to the left: the cursor stands nearer that end.
  bool leftwardsCheaper(std::size_t first, std::size_t end, const TerminalCursor& cursor) const;
  void apply(const Change& change, TerminalCursor& cursor, std::string& out);
  // The changes of a day, where a row turns mostly blank (a chart drawn anew at another
  // scale) with the row erased from a change on and its glyphs from there written again, when
  // that costs fewer bytes; the changes as they are where no row does.
  const std::vector<Change>& eraseWhereCheaper(const WindowModel& model,
                                               const std::vector<Change>& changes,
                                               const TerminalCursor& cursor);

  FrontBuffer shown_;
  // Scratch space, kept from one paint to the next.
  std::vector<std::uint16_t> colours_;
  std::vector<std::size_t> counts_;  // of each colour, then where its cells begin in sorted_
  std::vector<std::size_t> ranks_;   // each change's colour, as its place in colours_
  std::vector<Change> sorted_;       // the changes in the order they are written
  std::vector<Change> erased_;       // the changes with some rows erased instead
};

}  // namespace console
