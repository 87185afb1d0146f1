// The window's model as the Windows console takes it: the rows the front buffer's diff found
// changed, as one span, turned into the CHAR_INFO cells of one WriteConsoleOutputW call.
// Plain computation, no console call: the caller owns the model, the front buffer and the
// cell buffer, and makes the call; it must pass a width > 0.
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

#include "platform/front_buffer.h"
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

// The rows the front buffer's changes fall on, from the first to the last of them (a drawn day
// changes one run of rows), within the window's first `rows`; count 0 when nothing changed.
RowSpan spanOf(const std::vector<FrontBuffer::Change>& changes, int rows);

// The cells of a span, row after row, width cells a row, as the model holds them (blanks in
// the text's attribute past a row's cells).
void composeCells(const WindowModel& model, RowSpan span, int width,
                  const StyleAttributes& attributes, std::vector<CHAR_INFO>& cells);

}  // namespace console
