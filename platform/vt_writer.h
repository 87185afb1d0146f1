// Everything the program shows on a VT terminal, turned into the bytes to send: text and
// colour changes as they come outside a frame, and each drawn day composed whole as a Frame
// and painted by a FramePainter. It keeps what it needs to keep the window right: where the
// cursor is, whether the window scrolled or changed, and the lines written since the last
// frame, to show them again. Plain data: the caller sends output() and then clears it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/frame_painter.h"
#include "platform/frame.h"
#include "platform/terminal_abilities.h"
#include "platform/terminal_cursor.h"

namespace console {

class VtWriter {
 public:
  void setWindow(WindowSize window);
  WindowSize window() const { return window_; }
  // What the terminal may be sent (UTF-8, colours): set once, before anything is written.
  void setAbilities(TerminalAbilities abilities) { cursor_.setAbilities(abilities); }

  // What the program writes, in frames and outside them.
  void write(const char* text, std::size_t length) {
    if (inFrame_) {
      frame_.write(text, length);
    } else {
      writeText(text, length);
    }
  }
  void setAttribute(std::uint16_t attribute) {
    if (inFrame_) {
      frame_.setAttribute(attribute);
    } else {
      textAttribute_ = attribute;
    }
  }
  void moveCursor(int x, int y);
  void clearWindow();
  // Before the first clearing: line feeds on the window's last row push its top `rows` rows
  // into the scroll-back, so that what the user had on screen is kept there.
  void pushIntoScrollBack(int rows);
  // While the board animates the cursor is hidden, and lines do not wrap either, so that no
  // frame can scroll the window, even one drawn for a size the window has just left.
  void setAnimating(bool animating);
  bool animating() const { return animating_; }
  void beginFrame();
  void endFrame();
  bool inFrame() const { return inFrame_; }
  // A key is about to be read: what follows the cursor on its row is old text, so blank it.
  void beforeKeyRead();

  // What the terminal shows is no longer known: the window changed size, the program was
  // resumed after someone else had the terminal (and reset its colours), or something else
  // wrote to it. The next frame clears the window and paints it whole.
  void invalidate();
  // At a question after such a disturbance: clears the window and shows again the last frame
  // (where the window still holds it and what came after it) and the lines written since (a
  // census, the question and what was typed so far).
  void showCurrentLinesAgain();

  std::string& output() { return output_; }

 private:
  // Text outside a frame goes out at once, keeping track of the cursor and the current lines.
  // The text is printable ASCII or the board's line bytes, line ends and backspaces.
  void writeText(const char* text, std::size_t length);
  void eraseStaleRestOfLine();
  void clear();
  void rememberText(const char* text, std::size_t length);
  // The rows the text since the last frame takes from the row that frame's text ended on.
  int rowsBelowLastFrame() const;
  // The last frame's rows and the text after it fit in the window's rows as it is now.
  bool lastFrameFits() const;
  // The last frame as the window can show it: each row cut at the window's edge.
  Frame lastFrameCutToWindow() const;

  WindowSize window_;
  TerminalCursor cursor_;
  FramePainter painter_;
  Frame frame_;
  bool inFrame_ = false;
  bool animating_ = false;
  // The colours text outside a frame is written in: the program's last choice, or where the
  // last frame's text ended; whatever a frame or an erase left in force, it is put back
  // before the next character.
  std::uint16_t textAttribute_ = DEFAULT_ATTRIBUTE;
  // The row under the cursor holds nothing old past the cursor.
  bool restOfLineBlank_ = false;
  bool clearBeforeNextFrame_ = false;
  // The text written outside frames since the last frame or clearing.
  std::string recentText_;
  std::string output_;
};

}  // namespace console
