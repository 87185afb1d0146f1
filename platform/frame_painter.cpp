/*
 * Turns a frame into terminal bytes in two passes. The first compares the frame's written rows
 * with the remembered ones, queues the differences and records those rows as shown; the second
 * walks the queue colour by colour and has the cursor append the output. A remembered row's cells
 * count only while its state is Known::Cells, so changing the states is enough to forget or blank
 * the window.
 */
#include "platform/frame_painter.h"

#include <algorithm>

namespace console {

void FramePainter::forget() {
  known_.assign(known_.size(), Known::Nothing);
  knownBeyond_ = Known::Nothing;
}

void FramePainter::windowCleared() {
  known_.assign(known_.size(), Known::Blank);
  knownBeyond_ = Known::Blank;
}

FramePainter::Known FramePainter::knownAbout(int y) const {
  return static_cast<std::size_t>(y) < known_.size() ? known_[y] : knownBeyond_;
}

void FramePainter::collectChanges(const Frame& frame, int rows) {
  changes_.clear();
  const int columns = frame.columns();
  for (int y = 0; y < frame.rowCount(); ++y) {
    if (!frame.isWritten(y)) continue;
    if (rows > 0 && y >= rows) break;  // never below the window: that would scroll it
    const std::vector<Cell>& cells = frame.cells(y);
    const int length = static_cast<int>(cells.size());
    const Known known = knownAbout(y);
    const std::vector<Cell>* shown =
        known == Known::Cells ? &shown_[static_cast<std::size_t>(y)] : nullptr;
    for (int x = 0; x < length; ++x) {
      const Cell before = shown != nullptr && x < static_cast<int>(shown->size())
                              ? (*shown)[static_cast<std::size_t>(x)]
                              : BLANK;
      if (known == Known::Nothing || cells[static_cast<std::size_t>(x)] != before) {
        changes_.push_back({x, y, cells[static_cast<std::size_t>(x)], false});
      }
    }
    const bool rowFillsWindow = columns > 0 && length >= columns;
    bool staleAfterEnd = known == Known::Nothing;
    if (shown != nullptr) {
      // With "abcd" shown and a new row of two cells, end is 2, and c and d call for an erase from
      // x = 2.
      const auto end = static_cast<std::ptrdiff_t>(std::min<std::size_t>(length, shown->size()));
      staleAfterEnd = std::any_of(shown->begin() + end, shown->end(),
                                  [](const Cell& cell) { return cell != BLANK; });
    }
    // After a row that reaches the last column there is nothing to erase, and a terminal would
    // keep the cursor on that column and blank its cell.
    if (staleAfterEnd && !rowFillsWindow) changes_.push_back({length, y, BLANK, true});

    if (static_cast<std::size_t>(y) >= shown_.size()) {
      shown_.resize(static_cast<std::size_t>(y) + 1);
      // Rows passed over on the way to y keep the state they had as rows beyond the end.
      known_.resize(static_cast<std::size_t>(y) + 1, knownBeyond_);
    }
    shown_[static_cast<std::size_t>(y)] = cells;
    known_[static_cast<std::size_t>(y)] = Known::Cells;
  }
}

void FramePainter::paint(const Frame& frame, TerminalCursor& cursor, std::string& out) {
  // The frame counts as shown from here on, so if the bytes in out never reach the terminal,
  // forget() must be called.
  collectChanges(frame, cursor.rows());
  if (changes_.empty()) return;

  // All the cells of one colour, then the next: a day changes about a hundred cells scattered
  // over the board, so colour changes cost more than the moves they would save. The colour in
  // force first, then the others in the order they first appear.
  auto colourOf = [](const Change& change) {
    return change.eraseRest ? DEFAULT_ATTRIBUTE : change.cell.attribute;
  };
  colours_.assign(1, cursor.attributeKnown() ? cursor.attribute() : DEFAULT_ATTRIBUTE);
  for (const Change& change : changes_) {
    if (std::find(colours_.begin(), colours_.end(), colourOf(change)) == colours_.end()) {
      colours_.push_back(colourOf(change));
    }
  }
  // Within a colour, changes stay in row order; an erase starts past its row's new cells, so it
  // may come before or after them.
  for (const std::uint16_t colour : colours_) {
    for (const Change& change : changes_) {
      if (colourOf(change) != colour) continue;
      cursor.moveTo(change.x, change.y, out);
      if (change.eraseRest) {
        cursor.eraseToEndOfLine(out);
      } else {
        cursor.setAttribute(colour, out);
        cursor.put(change.cell.byte, out);
      }
    }
  }
}

}  // namespace console
