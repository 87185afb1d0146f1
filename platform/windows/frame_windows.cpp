#include "platform/windows/frame_windows.h"

#include <algorithm>
#include <cassert>

#include "platform/styles.h"

namespace console {
namespace {

Cell shownAt(const ShownRows& shown, int x, int y) {
  if (static_cast<std::size_t>(y) >= shown.size()) return BLANK;
  const std::vector<Cell>& row = shown[static_cast<std::size_t>(y)];
  return static_cast<std::size_t>(x) < row.size() ? row[static_cast<std::size_t>(x)] : BLANK;
}

bool rowDiffers(const WindowModel& model, const ShownRows& shown, int y, int width) {
  const std::size_t shownLength =
      static_cast<std::size_t>(y) < shown.size() ? shown[static_cast<std::size_t>(y)].size() : 0;
  const int length = std::min(width, static_cast<int>(std::max(model.row(y).size(), shownLength)));
  for (int x = 0; x < length; ++x) {
    if (model.at(x, y) != shownAt(shown, x, y)) return true;
  }
  return false;
}

}  // namespace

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

RowSpan changedRows(const WindowModel& model, const ShownRows& shown, int rows, int width,
                    bool wholeWindow) {
  assert(width > 0);
  if (wholeWindow) return RowSpan{0, std::max(rows, 0)};
  int first = -1;
  int last = -1;
  for (int y = 0; y < rows; ++y) {
    // A row the model did not change since it was presented still shows what it was given.
    if (!model.rowChangedSincePresented(y) || !rowDiffers(model, shown, y, width)) continue;
    if (first < 0) first = y;
    last = y;
  }
  return first < 0 ? RowSpan{} : RowSpan{first, last - first + 1};
}

void composeCells(const WindowModel& model, RowSpan span, int width,
                  const StyleAttributes& attributes, std::vector<CHAR_INFO>& cells,
                  ShownRows& shown) {
  assert(width > 0 && span.count > 0 && span.first >= 0);
  CHAR_INFO blank;
  blank.Char.UnicodeChar = wideCharFor(BLANK.character);
  blank.Attributes = attributes[static_cast<std::size_t>(BLANK.style)];
  cells.assign(static_cast<std::size_t>(span.count) * static_cast<std::size_t>(width), blank);
  if (shown.size() < static_cast<std::size_t>(span.first + span.count)) {
    shown.resize(static_cast<std::size_t>(span.first + span.count));
  }
  for (int row = 0; row < span.count; ++row) {
    const int y = span.first + row;
    const std::vector<Cell>& written = model.row(y);
    const std::size_t count = std::min(written.size(), static_cast<std::size_t>(width));
    CHAR_INFO* out = &cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
    for (std::size_t x = 0; x < count; ++x) {
      out[x].Char.UnicodeChar = wideCharFor(written[x].character);
      out[x].Attributes = attributes[static_cast<std::size_t>(written[x].style)];
    }
    shown[static_cast<std::size_t>(y)].assign(written.begin(),
                                              written.begin() + static_cast<std::ptrdiff_t>(count));
  }
}

}  // namespace console
