// The window's model as the Windows console takes it: the rows that changed since the last
// presentation, as one span, turned into the CHAR_INFO cells of one WriteConsoleOutputW call.
// Plain computation, no console call: the caller owns the model, its copy of what the console
// shows and the cell buffer, and makes the call; it must pass a width > 0.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

#include "platform/window_model.h"

namespace console {

// The character a byte the program writes shows as: ASCII as it is, the board's eleven code
// page 437 line bytes as the box-drawing characters they stand for (so no code page has to be
// set), and any other byte as '?', which the program never writes.
wchar_t wideCharForByte(unsigned char byte);

// Rows first .. first + count - 1 of the window, given to the console in one call.
struct RowSpan {
  int first = 0;
  int count = 0;
  bool operator==(const RowSpan& other) const {
    return first == other.first && count == other.count;
  }
};

// What the console shows, row by row from column 0 (past a row's cells it is blank).
using ShownRows = std::vector<std::vector<Cell>>;

// The rows of the window's first `rows` that the model holds otherwise than `shown`, from the
// first to the last of them (a drawn day changes one run of rows), cut at `width` columns;
// every row with wholeWindow; count 0 when nothing changed.
RowSpan changedRows(const WindowModel& model, const ShownRows& shown, int rows, int width,
                    bool wholeWindow);

// The cells of a span, row after row, width cells a row, as the model holds them (blanks in
// DEFAULT_ATTRIBUTE past a row's cells); `shown` takes the span's rows as the console will
// show them.
void composeCells(const WindowModel& model, RowSpan span, int width, std::vector<CHAR_INFO>& cells,
                  ShownRows& shown);

}  // namespace console
