#include "platform/vt_writer.h"

#include <algorithm>

#include "platform/vt_sequences.h"

namespace console {
namespace {

// Showing the cursor lets lines wrap again; hiding it for the animation stops them wrapping.
constexpr auto SHOW_CURSOR = vt::join(vt::WRAP_ON, vt::SHOW_CURSOR);
constexpr auto HIDE_CURSOR = vt::join(vt::HIDE_CURSOR, vt::WRAP_OFF);
// Home, then erase the window; the user's scroll-back is left alone.
constexpr auto CLEAR = vt::join(vt::CURSOR_HOME, vt::ERASE_WINDOW);

// Far more than a census and a question; what is older is never shown again.
constexpr std::size_t RECENT_TEXT_LIMIT = std::size_t{16} * 1024;

}  // namespace

void VtWriter::setWindow(WindowSize window) {
  window_ = window;
  cursor_.setWindow(window.columns, window.rows);
}

void VtWriter::moveCursor(int x, int y) {
  if (inFrame_) {
    frame_.moveTo(x, y);
    return;
  }
  cursor_.moveTo(x < 0 ? 0 : x, y < 0 ? 0 : y, output_);
  restOfLineBlank_ = false;
}

void VtWriter::clear() {
  // Erasing takes the background in force: make it the default one first.
  cursor_.setAttribute(DEFAULT_ATTRIBUTE, output_);
  output_ += CLEAR.data();
  cursor_.windowCleared();
  cursor_.clearScrolled();
  painter_.windowCleared();
  restOfLineBlank_ = true;
  clearBeforeNextFrame_ = false;
  recentText_.clear();
}

void VtWriter::clearWindow() {
  clear();
  // The last frame is no longer on the window: a question after this is shown alone.
  frame_.start(window_.columns);
}

void VtWriter::pushIntoScrollBack(int rows) {
  if (rows <= 0 || !window_.isKnown()) return;
  cursor_.moveTo(0, window_.rows - 1, output_);
  for (int i = 0; i < std::min(rows, window_.rows); ++i) cursor_.lineFeed(output_);
  // The window's rows moved; only a clearing makes them known again.
  cursor_.forget();
  painter_.forget();
}

void VtWriter::setAnimating(bool animating) {
  animating_ = animating;
  output_ += animating ? HIDE_CURSOR.data() : SHOW_CURSOR.data();
}

void VtWriter::beginFrame() {
  inFrame_ = true;
  frame_.start(window_.columns);
}

void VtWriter::endFrame() {
  inFrame_ = false;
  output_ += vt::BEGIN_SYNCHRONIZED;
  // After a resize, a resume or a scroll the window's rows are not where they were.
  if (clearBeforeNextFrame_ || cursor_.scrolled()) {
    clear();
    if (animating_) output_ += HIDE_CURSOR.data();  // whatever stopped the program showed it
  }
#ifdef ZOMBIE_CITY_FULL_REPAINT
  // For comparison only: every day as if the window could show anything.
  painter_.forget();
#endif
  painter_.paint(frame_, cursor_, output_);
  // The cursor rests where the frame's text ended, below the board: whatever comes next, the
  // census or a shell's lines after a stop, starts there and not on the last cell painted.
  const int lastColumn = window_.columns > 0 ? window_.columns - 1 : frame_.cursorX();
  const int lastRow = window_.rows > 0 ? window_.rows - 1 : frame_.cursorY();
  cursor_.moveTo(std::min(frame_.cursorX(), lastColumn), std::min(frame_.cursorY(), lastRow),
                 output_);
  output_ += vt::END_SYNCHRONIZED;
  textAttribute_ = frame_.attribute();
  restOfLineBlank_ = false;
  recentText_.clear();
}

void VtWriter::beforeKeyRead() {
  if (!inFrame_) eraseStaleRestOfLine();
}

void VtWriter::invalidate() {
  clearBeforeNextFrame_ = true;
  cursor_.forget();
  painter_.forget();
}

int VtWriter::rowsBelowLastFrame() const {
  int rows = 1;
  int column = frame_.cursorX();
  for (const char byte : recentText_) {
    if (byte == '\n') {
      ++rows;
      column = 0;
    } else if (byte == '\b') {
      if (column > 0) --column;
    } else if (window_.columns > 0 && column == window_.columns) {
      ++rows;
      column = 1;
    } else {
      ++column;
    }
  }
  return rows;
}

bool VtWriter::lastFrameFits() const {
  if (frame_.rowCount() == 0 || !window_.isKnown()) return false;
  return frame_.cursorY() + rowsBelowLastFrame() <= window_.rows;
}

Frame VtWriter::lastFrameCutToWindow() const {
  // Written again into a frame of the window's width, which drops what lies past its edge.
  Frame cut(window_.columns);
  for (int y = 0; y < frame_.rowCount(); ++y) {
    if (!frame_.isWritten(y)) continue;
    cut.moveTo(0, y);
    cut.write("", 0);
    for (const Cell& cell : frame_.cells(y)) {
      cut.setAttribute(cell.attribute);
      const auto byte = static_cast<char>(cell.byte);
      cut.write(&byte, 1);
    }
  }
  cut.moveTo(std::min(frame_.cursorX(), window_.columns - 1), frame_.cursorY());
  return cut;
}

void VtWriter::showCurrentLinesAgain() {
  // Every line written since the last frame stays remembered, whatever of it fits now, so that
  // a window shrunk at a question and grown back shows all of it again.
  const std::string recent = recentText_;
  const bool withFrame = lastFrameFits();
  std::size_t start = 0;
  if (!withFrame && window_.rows > 1) {
    // As many of the last lines as fit above the window's last row.
    int lineEnds = 0;
    for (std::size_t i = recent.size(); i > 0; --i) {
      if (recent[i - 1] == '\n' && ++lineEnds == window_.rows - 1) {
        start = i;
        break;
      }
    }
  }
  clear();
  output_ += animating_ ? HIDE_CURSOR.data() : SHOW_CURSOR.data();
  if (withFrame) {
    // The last day as it was, the text after it where it was.
    const Frame cut = lastFrameCutToWindow();
    painter_.paint(cut, cursor_, output_);
    cursor_.moveTo(cut.cursorX(), cut.cursorY(), output_);
    // The row the text goes on holds the frame's cells: a line end blanks what the text
    // does not cover (the status line the census takes the place of).
    restOfLineBlank_ = false;
  }
  writeText(recent.data() + start, recent.size() - start);
  recentText_ = recent;
  // The window's rows are not where the next frame expects them.
  clearBeforeNextFrame_ = true;
}

void VtWriter::rememberText(const char* text, std::size_t length) {
  recentText_.append(text, length);
  if (recentText_.size() > RECENT_TEXT_LIMIT) {
    const std::size_t keepFrom = recentText_.find('\n', recentText_.size() - RECENT_TEXT_LIMIT / 2);
    recentText_.erase(0, keepFrom == std::string::npos ? recentText_.size() : keepFrom + 1);
  }
}

void VtWriter::writeText(const char* text, std::size_t length) {
  if (length == 0) return;
  rememberText(text, length);
  painter_.forget();
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '\n':
        eraseStaleRestOfLine();
        cursor_.lineFeed(output_);
        restOfLineBlank_ = false;
        break;
      case '\b':
        cursor_.backspace(output_);
        restOfLineBlank_ = false;
        break;
      default: {
        const bool wraps = cursor_.wrapPending();
        cursor_.setAttribute(textAttribute_, output_);
        cursor_.put(byte, output_);
        if (wraps) restOfLineBlank_ = false;
      }
    }
  }
}

void VtWriter::eraseStaleRestOfLine() {
  // Where the cursor is not known, or a full row waits to wrap, there is nothing safe to erase.
  if (restOfLineBlank_ || !cursor_.positionKnown() || cursor_.wrapPending()) return;
  cursor_.eraseToEndOfLine(output_);
  restOfLineBlank_ = true;
}

}  // namespace console
