#include "platform/front_buffer.h"

#include <algorithm>
#include <cassert>

namespace console {
namespace {

// A cell no model holds: a row of them is written in full.
constexpr Cell UNKNOWN_CELL{0, screen::Style::Text};

// The place of the lowest bit set in bits (not 0).
int lowestBit(std::uint64_t bits) {
  int place = 0;
#if defined(__GNUC__)
  place = __builtin_ctzll(bits);
#else
  while ((bits & 1) == 0) {
    bits >>= 1;
    ++place;
  }
#endif
  return place;
}

}  // namespace

void FrontBuffer::windowCleared() {
  known_ = true;
  compareAll_ = true;
  for (std::vector<Cell>& row : shown_) row.clear();
}

void FrontBuffer::rowsMovedUp(int rows) {
  assert(rows > 0);
  compareAll_ = true;
  const auto moved = std::min(shown_.size(), static_cast<std::size_t>(rows));
  shown_.erase(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(moved));
  shown_.resize(shown_.size() + moved);
}

void FrontBuffer::forgetCells(int columns, int rows) {
  known_ = true;
  compareAll_ = true;
  if (shown_.size() < static_cast<std::size_t>(rows)) shown_.resize(static_cast<std::size_t>(rows));
  for (std::vector<Cell>& row : shown_) {
    row.assign(std::max(static_cast<std::size_t>(columns), row.size() + 1), UNKNOWN_CELL);
  }
}

const std::vector<FrontBuffer::Change>& FrontBuffer::diff(const WindowModel& model, int columns,
                                                          bool textBlanks) {
  changes_.clear();
  const auto rows = static_cast<std::size_t>(model.rowCount());
  shown_.resize(rows);
  for (std::size_t y = 0; y < rows; ++y) {
    // A row the model did not change still shows what it was painted with.
    if (!compareAll_ && !model.rowChangedSincePresented(static_cast<int>(y))) continue;
    const std::vector<Cell>& cells = model.row(static_cast<int>(y));
    std::vector<Cell>& shown = shown_[y];
    const WindowModel::Span span = model.changedSpan(static_cast<int>(y));
    if (!compareAll_ && !textBlanks && span.to != WindowModel::WHOLE_ROW) {
      // Only some cells of the row changed (a day's board, a chart's new column): only they
      // are compared.
      diffSpan(cells, shown, static_cast<int>(y), model.changedCells(static_cast<int>(y)), columns);
      continue;
    }
    auto capped = [columns](std::size_t x) {
      return columns > 0 ? std::min(x, static_cast<std::size_t>(columns)) : x;
    };
    std::size_t end = capped(cells.size());
    while (end > 0 && cells[end - 1] == BLANK) --end;
    // Text reaches the terminal as it was written, with the blanks it ends in; a day's rows
    // end at their last glyph.
    const auto written =
        capped(static_cast<std::size_t>(model.writtenSincePresented(static_cast<int>(y))));
    const std::size_t limit = textBlanks ? std::max(end, written) : end;
    const std::size_t firstChange = changes_.size();
    // Where both rows hold cells, without the checks for the blanks past either's end.
    const std::size_t common = std::min({limit, shown.size(), cells.size()});
    for (std::size_t x = 0; x < common; ++x) {
      if (cells[x] != shown[x])
        changes_.push_back({static_cast<int>(x), static_cast<int>(y), cells[x], false});
    }
    for (std::size_t x = common; x < limit; ++x) {
      const Cell before = x < shown.size() ? shown[x] : BLANK;
      const Cell after = x < cells.size() ? cells[x] : BLANK;
      if (after != before) {
        changes_.push_back({static_cast<int>(x), static_cast<int>(y), after, false});
      }
    }
    if (textBlanks && changes_.size() > firstChange) {
      for (auto x = static_cast<std::size_t>(changes_.back().x) + 1; x < written; ++x) {
        changes_.push_back({static_cast<int>(x), static_cast<int>(y),
                            model.at(static_cast<int>(x), static_cast<int>(y)), false});
      }
    }
    const bool rowFillsWindow = columns > 0 && limit >= static_cast<std::size_t>(columns);
    if (!rowFillsWindow && shown.size() > limit &&
        std::any_of(shown.begin() + static_cast<std::ptrdiff_t>(limit), shown.end(),
                    [](const Cell& cell) { return cell != BLANK; })) {
      changes_.push_back({static_cast<int>(limit), static_cast<int>(y), BLANK, true});
    }
    // A row without changes already shows its cells up to its last glyph.
    if (changes_.size() > firstChange || shown.size() != end) {
      shown.assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(end));
    }
  }
  compareAll_ = false;
  return changes_;
}

void FrontBuffer::diffSpan(const std::vector<Cell>& cells, std::vector<Cell>& shown, int y,
                           const std::vector<std::uint64_t>& marked, int columns) {
  // Only the cells the model marked, from the lowest column up, to the window's edge.
  const std::size_t words =
      columns > 0 ? std::min(marked.size(), (static_cast<std::size_t>(columns) + 63) / 64)
                  : marked.size();
  for (std::size_t word = 0; word < words; ++word) {
    for (std::uint64_t bits = marked[word]; bits != 0; bits &= bits - 1) {
      const auto at = word * 64 + static_cast<std::size_t>(lowestBit(bits));
      if (columns > 0 && at >= static_cast<std::size_t>(columns)) break;  // the last word's rest
      const Cell after = at < cells.size() ? cells[at] : BLANK;
      const Cell before = at < shown.size() ? shown[at] : BLANK;
      if (after == before) continue;
      changes_.push_back({static_cast<int>(at), y, after, false});
      if (at >= shown.size()) shown.resize(at + 1, BLANK);
      shown[at] = after;
    }
  }
  trimShown(shown);
}

void FrontBuffer::trimShown(std::vector<Cell>& shown) {
  // What is shown ends at its last glyph.
  while (!shown.empty() && shown.back() == BLANK) shown.pop_back();
}

}  // namespace console
