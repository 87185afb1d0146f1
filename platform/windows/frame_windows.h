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

#include <array>
#include <vector>

#include "platform/window_model.h"

namespace console {

// The character a cell shows as: every character of the canvas lies in the Basic Multilingual
// Plane (ASCII, the box-drawing characters), so no code page has to be set; any other as '?'.
wchar_t wideCharFor(char32_t character);

// The console attribute each style is shown in.
using StyleAttributes = std::array<WORD, screen::STYLE_COUNT>;
// The colours of the styles; without colours, every style in `plain`.
StyleAttributes styleAttributes(bool colours, WORD plain);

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
// the text's attribute past a row's cells); `shown` takes the span's rows as the console will
// show them.
void composeCells(const WindowModel& model, RowSpan span, int width,
                  const StyleAttributes& attributes, std::vector<CHAR_INFO>& cells,
                  ShownRows& shown);

}  // namespace console
