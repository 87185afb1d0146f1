#include "platform/windows/frame_windows.h"

#include <algorithm>
#include <cassert>

#include "platform/box_drawing.h"

namespace console {

wchar_t wideCharForByte(unsigned char byte) {
  if (byte < 0x80) return static_cast<wchar_t>(byte);
  const char32_t box = boxCharacterFor(byte);
  return box != 0 ? static_cast<wchar_t>(box) : L'?';
}

std::vector<RowSpan> rowSpans(const Frame& frame, int windowRows, bool wholeWindow) {
  std::vector<RowSpan> spans;
  if (wholeWindow) {
    if (windowRows > 0) spans.push_back(RowSpan{0, windowRows});
    return spans;
  }
  const int rows = std::min(frame.rowCount(), windowRows);
  for (int y = 0; y < rows; ++y) {
    if (!frame.isWritten(y)) continue;
    if (!spans.empty() && spans.back().first + spans.back().count == y) {
      ++spans.back().count;
    } else {
      spans.push_back(RowSpan{y, 1});
    }
  }
  return spans;
}

void composeCells(const Frame& frame, RowSpan span, int width, std::vector<CHAR_INFO>& cells) {
  assert(width > 0 && span.count > 0 && span.first >= 0);
  CHAR_INFO blank;
  blank.Char.UnicodeChar = wideCharForByte(BLANK.byte);
  blank.Attributes = BLANK.attribute;
  cells.assign(static_cast<std::size_t>(span.count) * static_cast<std::size_t>(width), blank);
  for (int row = 0; row < span.count; ++row) {
    const int y = span.first + row;
    if (!frame.isWritten(y)) continue;
    const std::vector<Cell>& written = frame.cells(y);
    const std::size_t count = std::min(written.size(), static_cast<std::size_t>(width));
    CHAR_INFO* out = &cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
    for (std::size_t x = 0; x < count; ++x) {
      out[x].Char.UnicodeChar = wideCharForByte(written[x].byte);
      out[x].Attributes = written[x].attribute;
    }
  }
}

}  // namespace console
