#include "platform/vt/vt_writer.h"

#include <algorithm>

#include "platform/styles.h"
#include "platform/vt/vt_sequences.h"

namespace console {
namespace {

// Showing the cursor lets lines wrap again; hiding it for the animation stops them wrapping.
constexpr auto SHOW_CURSOR = vt::join(vt::WRAP_ON, vt::SHOW_CURSOR);
constexpr auto HIDE_CURSOR = vt::join(vt::HIDE_CURSOR, vt::WRAP_OFF);
// Home, then erase the window; the user's scroll-back is left alone.
constexpr auto CLEAR = vt::join(vt::CURSOR_HOME, vt::ERASE_WINDOW);

bool everyDayInFull = false;

}  // namespace

void setFullRepaint(bool on) { everyDayInFull = on; }

void VtWriter::setWindow(WindowSize window) {
  window_ = window;
  model_.resize(window.columns, window.rows);
}

void VtWriter::clearWindow() {
  model_.clear();
  present();
}

void VtWriter::pushIntoScrollBack(int rows) {
  if (rows <= 0 || !window_.isKnown()) return;
  // From wherever the text so far left the cursor: an absolute move to the last row.
  present();
  cursor_.forget();
  cursor_.setWindow(window_.columns, window_.rows);
  cursor_.moveTo(0, window_.rows - 1, output_);
  const int lines = std::min(rows, window_.rows);
  for (int i = 0; i < lines; ++i) cursor_.lineFeed(output_);
  painter_.rowsMovedUp(lines);
  // Where the window's top row is stays unknown until the clearing that follows.
  cursor_.forget();
}

void VtWriter::setAnimating(bool animating) {
  // What was written so far is shown in the mode it was written in.
  present();
  animating_ = animating;
  model_.setAutowrap(!animating);
  output_ += animating ? HIDE_CURSOR.data() : SHOW_CURSOR.data();
}

void VtWriter::endFrame() {
  model_.endFrame();
  output_ += vt::BEGIN_SYNCHRONIZED;
  // While the program waited at a question the terminal was the user's, and anything may
  // have written to it: the first day after text writes its rows in full.
  // For comparison, every day may be written as if the window could show anything.
  if (painter_.knowsWindow()) {
    if (everyDayInFull) {
      painter_.forgetCells(window_.columns);
    } else if (textSinceFrame_) {
      // Each row as far as it was shown, and one cell more: its cells are all written and the
      // rest of it erased to the window's edge, while the memory this takes follows what was
      // drawn, not the window's size.
      painter_.forgetCells(0);
    }
  }
  textSinceFrame_ = false;
  present(FramePainter::Order::ByColour);
  output_ += vt::END_SYNCHRONIZED;
}

void VtWriter::beforeKeyRead() {
  if (model_.inFrame()) return;
  model_.eraseRestOfRow();
  present();
}

void VtWriter::present() { present(FramePainter::Order::AlongRows); }

void VtWriter::invalidate() {
  painter_.invalidate();
  cursor_.forget();
}

void VtWriter::present(FramePainter::Order order) {
  const bool disturbed = !painter_.knowsWindow();
  // A day is drawn where the window's rows are known.
  const bool dayWithoutRows = order == FramePainter::Order::ByColour && !rowsKnown_;
  if (disturbed || dayWithoutRows || model_.clearedSincePresented()) {
    rowsKnown_ = true;
    cursor_.setWindow(window_.columns, window_.rows);
    // Erasing takes the background in force: make it the default one first.
    cursor_.setAttribute(DEFAULT_ATTRIBUTE, output_);
    output_ += CLEAR.data();
    cursor_.windowCleared();
    painter_.windowCleared();
    // Whatever stopped the program, or wrote over it, may have changed the modes.
    if (disturbed) output_ += animating_ ? HIDE_CURSOR.data() : SHOW_CURSOR.data();
  } else if (const int lines = model_.linesScrolledSincePresented(); lines > 0) {
    if (rowsKnown_ && window_.rows > 0) {
      // Real line feeds at the last row, so that the user's scroll-back keeps those lines.
      cursor_.moveTo(cursor_.positionKnown() ? std::min(cursor_.x(), window_.columns - 1) : 0,
                     window_.rows - 1, output_);
      for (int i = 0; i < lines; ++i) cursor_.lineFeed(output_);
    } else {
      cursor_.rowsMovedUp(lines);
    }
    painter_.rowsMovedUp(lines);
  }
  cursor_.setWindow(window_.columns, rowsKnown_ ? window_.rows : 0);
  const std::size_t before = output_.size();
  painter_.paint(model_, order, rowsKnown_, cursor_, output_);
  if (order == FramePainter::Order::AlongRows && output_.size() != before) textSinceFrame_ = true;
  model_.presented();
}

}  // namespace console
