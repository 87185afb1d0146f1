// Everything the program shows on a VT terminal, through one WindowModel: text is written into
// it and drawn days are put on it as cells, and presenting it turns what changed into the bytes to
// send (a day at its end, inside synchronized output; text when the program flushes, before a
// key is read). What the terminal shows is the painter's front buffer, forgotten by one verb.
// Plain data: the caller sends output() and then clears it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/terminal_abilities.h"
#include "platform/vt/frame_painter.h"
#include "platform/vt/terminal_cursor.h"
#include "platform/window_model.h"

namespace console {

class VtWriter {
 public:
  // The window is taken to be as the shell left it: nothing after the cursor, which stands at
  // the start of a row.
  VtWriter() {
    painter_.windowCleared();
    cursor_.windowCleared();
  }
  void setWindow(WindowSize window);
  WindowSize window() const { return window_; }
  // What the terminal may be sent (UTF-8, colours): set once, before anything is written.
  void setAbilities(TerminalAbilities abilities) { cursor_.setAbilities(abilities); }

  // Text, outside a day.
  void write(const char* text, std::size_t length) { model_.write(text, length); }
  // Text from column x of the row rowsUp above the cursor's, the cursor left where it is.
  void writeAboveCursor(int rowsUp, int x, const std::string& text) {
    model_.writeAt(x, model_.cursorY() - rowsUp, text.data(), text.size());
  }
  // What a day is put on, between beginFrame and endFrame.
  screen::Canvas& canvas() { return model_; }
  void clearWindow();
  // Before the first clearing: line feeds on the window's last row push its top `rows` rows
  // into the scroll-back, so that what the user had on screen is kept there.
  void pushIntoScrollBack(int rows);
  // While the board animates the cursor is hidden, and lines do not wrap either, so that no
  // frame can scroll the window, even one drawn for a size the window has just left.
  void setAnimating(bool animating);
  bool animating() const { return animating_; }
  void beginFrame() { model_.beginFrame(); }
  void endFrame();
  bool inFrame() const { return model_.inFrame(); }
  // A key is about to be read: what follows the cursor on its row is old text, so blank it,
  // and show everything written so far.
  void beforeKeyRead();
  // Shows what was written since the last presentation.
  void present();

  // What the terminal shows is no longer known: the window changed size, the program was
  // resumed after someone else had the terminal (and reset its colours), or something else
  // wrote to it. The next presentation clears the window and shows the whole model.
  void invalidate();

  std::string& output() { return output_; }

 private:
  void present(FramePainter::Order order);

  WindowSize window_;
  WindowModel model_;
  TerminalCursor cursor_;
  FramePainter painter_;
  bool animating_ = false;
  // Until the program first clears the window, where its top row is is not known.
  bool rowsKnown_ = false;
  bool textSinceFrame_ = false;
  std::string output_;
};

}  // namespace console
