#include "platform/frame_painter.h"

#include <algorithm>

namespace console {
namespace {

// Gaps longer than this are always moved over.
constexpr int MAX_WRITE_THROUGH = 4;

}  // namespace

void FramePainter::forget() {
  known_.assign(known_.size(), Known::Nothing);
  knownBeyond_ = Known::Nothing;
}

void FramePainter::cleared() {
  known_.assign(known_.size(), Known::Blank);
  knownBeyond_ = Known::Blank;
}

FramePainter::Known FramePainter::knownAbout(int y) const {
  return static_cast<std::size_t>(y) < known_.size() ? known_[y] : knownBeyond_;
}

void FramePainter::collectChanges(const Screen& frame, int rows) {
  changes_.clear();
  anyRowInFull_ = false;
  const int columns = frame.columns();
  for (int y = 0; y < frame.rowCount(); ++y) {
    if (!frame.isWritten(y)) continue;
    if (rows > 0 && y >= rows) break;  // never below the window: that would scroll it
    const std::vector<Cell>& cells = frame.cells(y);
    const int length = static_cast<int>(cells.size());
    const Known known = knownAbout(y);
    anyRowInFull_ = anyRowInFull_ || known == Known::Nothing;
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
      const auto end = static_cast<std::ptrdiff_t>(std::min<std::size_t>(length, shown->size()));
      staleAfterEnd = std::any_of(shown->begin() + end, shown->end(),
                                  [](const Cell& cell) { return cell != BLANK; });
    }
    if (staleAfterEnd && !rowFillsWindow) changes_.push_back({length, y, BLANK, true});

    if (static_cast<std::size_t>(y) >= shown_.size()) {
      shown_.resize(static_cast<std::size_t>(y) + 1);
      known_.resize(static_cast<std::size_t>(y) + 1, knownBeyond_);
    }
    shown_[static_cast<std::size_t>(y)] = cells;
    known_[static_cast<std::size_t>(y)] = Known::Cells;
  }
}

void FramePainter::write(const std::vector<const Change*>& order, const Screen& frame,
                         TerminalCursor& cursor, std::string& out) const {
  for (const Change* change : order) {
    const std::uint16_t attribute = change->eraseRest ? DEFAULT_ATTRIBUTE : change->cell.attribute;
    // Cells between the cursor and the change that already have the colours in force can be
    // written again, as they are in the frame, for fewer bytes than a move.
    if (cursor.positionKnown() && !cursor.wrapPending() && cursor.y() == change->y &&
        cursor.attributeKnown() && change->x > cursor.x() &&
        change->x - cursor.x() <= MAX_WRITE_THROUGH) {
      std::size_t cost = 0;
      bool possible = true;
      for (int x = cursor.x(); x < change->x && possible; ++x) {
        const Cell cell = frame.at(x, change->y);
        possible = cell.attribute == cursor.attribute();
        cost += TerminalCursor::putCost(cell.byte);
      }
      if (possible && cost < cursor.moveCost(change->x, change->y)) {
        for (int x = cursor.x(); x < change->x; ++x) cursor.put(frame.at(x, change->y).byte, out);
      }
    }
    cursor.moveTo(change->x, change->y, out);
    if (change->eraseRest) {
      cursor.eraseToEndOfLine(out);
    } else {
      cursor.setAttribute(attribute, out);
      cursor.put(change->cell.byte, out);
    }
  }
}

void FramePainter::paint(const Screen& frame, TerminalCursor& cursor, std::string& out) {
  collectChanges(frame, cursor.rows());
  if (changes_.empty()) return;

  // Two orders: along the rows, changing colours as the cells need; or all the cells of one
  // colour, then the next. The second saves colour changes where few cells changed, as on
  // every ordinary day (it was the shorter on all the days of a whole run); the first saves
  // moves where whole rows are written. Where one is, both are tried and the shorter taken.
  scanOrder_.clear();
  for (const Change& change : changes_) scanOrder_.push_back(&change);
  // The colour in force first, then the others in the order they first appear.
  auto colourOf = [](const Change* change) {
    return change->eraseRest ? DEFAULT_ATTRIBUTE : change->cell.attribute;
  };
  colours_.assign(1, cursor.attributeKnown() ? cursor.attribute() : DEFAULT_ATTRIBUTE);
  for (const Change* change : scanOrder_) {
    if (std::find(colours_.begin(), colours_.end(), colourOf(change)) == colours_.end()) {
      colours_.push_back(colourOf(change));
    }
  }
  byColour_.clear();
  for (const std::uint16_t colour : colours_) {
    for (const Change* change : scanOrder_) {
      if (colourOf(change) == colour) byColour_.push_back(change);
    }
  }

  TerminalCursor oneColourAtATime = cursor;
  const std::size_t start = out.size();
  write(byColour_, frame, oneColourAtATime, out);
  if (!anyRowInFull_) {
    cursor = oneColourAtATime;
    return;
  }
  TerminalCursor alongRows = cursor;
  trial_.clear();
  write(scanOrder_, frame, alongRows, trial_);
  if (out.size() - start <= trial_.size()) {
    cursor = oneColourAtATime;
  } else {
    out.resize(start);
    out += trial_;
    cursor = alongRows;
  }
}

}  // namespace console
