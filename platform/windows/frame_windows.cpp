/*
 * Turns the changed rows of a window model into one rectangular block of console cells. spanOf
 * reduces the change list to a row range, and composeCells fills a buffer for that range, looking
 * up each cell's attribute in the table that styleAttributes builds. Nothing is remembered between
 * calls.
 */
#include "platform/windows/frame_windows.h"

#include <algorithm>
#include <cassert>

#include "platform/styles.h"

namespace console {

wchar_t wideCharFor(char32_t character) {
  return character < 0x10000 ? static_cast<wchar_t>(character) : L'?';
}

StyleAttributes styleAttributes(bool colours, WORD plain) {
  StyleAttributes attributes{};
  for (int style = 0; style < screen::STYLE_COUNT; ++style) {
    attributes[static_cast<std::size_t>(style)] =
        colours ? attributeOf(static_cast<screen::Style>(style)) : plain;
  }
  return attributes;
}

RowSpan spanOf(const std::vector<FrontBuffer::Change>& changes, int rows) {
  int first = -1;
  int last = -1;
  for (const FrontBuffer::Change& change : changes) {
    // Changes below the visible rows are ignored. With rows = 25 and changes on rows 3, 7 and 30,
    // the result is {3, 5}, which also takes in the unchanged rows between.
    if (change.y >= rows) continue;
    if (first < 0 || change.y < first) first = change.y;
    last = std::max(last, change.y);
  }
  return first < 0 ? RowSpan{} : RowSpan{first, last - first + 1};
}

void composeCells(const WindowModel& model, RowSpan span, int width,
                  const StyleAttributes& attributes, std::vector<CHAR_INFO>& cells) {
  assert(width > 0 && span.count > 0 && span.first >= 0);
  CHAR_INFO blank;
  blank.Char.UnicodeChar = wideCharFor(BLANK.character);
  blank.Attributes = attributes[static_cast<std::size_t>(BLANK.style)];
  // Refilling the whole buffer clears what an earlier call left in it and pads rows that hold
  // fewer than width cells.
  cells.assign(static_cast<std::size_t>(span.count) * static_cast<std::size_t>(width), blank);
  for (int row = 0; row < span.count; ++row) {
    const int y = span.first + row;
    const std::vector<Cell>& written = model.row(y);
    const std::size_t count = std::min(written.size(), static_cast<std::size_t>(width));
    CHAR_INFO* out = &cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
    for (std::size_t x = 0; x < count; ++x) {
      out[x].Char.UnicodeChar = wideCharFor(written[x].character);
      out[x].Attributes = attributes[static_cast<std::size_t>(written[x].style)];
    }
  }
}

}  // namespace console
