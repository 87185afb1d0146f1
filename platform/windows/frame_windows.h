// A drawn day as the Windows console takes it: the rows of a console::Frame turned into the
// CHAR_INFO cells of one WriteConsoleOutputW call. Plain computation, no console call: the
// caller owns the Frame and the cell buffer and makes the call; it must pass a width > 0.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

#include "platform/frame.h"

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

// The spans a frame is written in, within a window of windowRows rows: one per run of rows the
// frame wrote (a drawn day writes one run), or, to repaint the window in full, all its rows.
std::vector<RowSpan> rowSpans(const Frame& frame, int windowRows, bool wholeWindow);

// The cells of a span, row after row, width cells a row: the cells the frame wrote, then
// blanks in DEFAULT_ATTRIBUTE to the row's end; a row the frame did not write is all blank.
void composeCells(const Frame& frame, RowSpan span, int width, std::vector<CHAR_INFO>& cells);

}  // namespace console
