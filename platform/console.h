// The console layer: the only code that knows about terminals or the Windows console. One
// implementation per platform is linked in (platform/posix/ with platform/vt/, and
// platform/windows/). A drawn day is put as styled cells on the window's canvas between
// beginFrame and presentFrame; text (the questions, the echo, the census) goes through
// std::cout (and the key echo through printf), and the layer keeps it in order with the days.
// The program holds a console::Terminal for as long as it uses any other call here but the
// clock's (tickCount, sleepUntil). Unit tests link a fake console instead (tests/fake/).
#pragma once

#include <cstdint>
#include <string>

#include "common/canvas.h"

namespace console {

// The codes the layer's key decoders give, as the Windows console's _getch gives them: the
// byte of an ordinary key, these for the keys that type nothing, and an arrow or another
// special key as two codes, the prefix and then its own. readKey turns them into a Key.
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_ESCAPE = 27;
// The first of the two keys an arrow, Home, End or function key arrives as.
inline constexpr int KEY_EXTENDED_PREFIX = 0xE0;
// The second codes of the arrow keys, as the Windows console gives them; the VT decoder gives
// the same.
inline constexpr int ARROW_UP = 72;
inline constexpr int ARROW_DOWN = 80;
inline constexpr int ARROW_LEFT = 75;
inline constexpr int ARROW_RIGHT = 77;
// A key that types nothing (a character outside ASCII).
inline constexpr int KEY_UNACCEPTED = 0x80;
// Standard input is closed or failed; no key will come.
inline constexpr int END_OF_INPUT = -1;

// A key as the program reads it.
struct Key {
  enum class Kind : std::uint8_t {
    Typed,  // an ordinary key: its byte (ASCII) in code
    Enter,
    Backspace,
    Escape,
    Special,        // an arrow, Home, End, a function key: its code (the second of the two)
    Unaccepted,     // a character outside ASCII, which types nothing
    EndOfInput,     // standard input is closed or failed; no key will come
    None,           // a wait reached its tick without a key
    WindowChanged,  // the window changed size, or the program was resumed
  };
  Kind kind = Kind::None;
  int code = 0;

  static constexpr Key typed(char character) {
    return {Kind::Typed, static_cast<unsigned char>(character)};
  }
  static constexpr Key of(Kind kind) { return {kind, 0}; }
  // The key a decoder's single code stands for (not the prefix of a special key).
  static constexpr Key fromCode(int code) {
    switch (code) {
      case KEY_ENTER: return of(Kind::Enter);
      case KEY_BACKSPACE: return of(Kind::Backspace);
      case KEY_ESCAPE: return of(Kind::Escape);
      case KEY_UNACCEPTED: return of(Kind::Unaccepted);
      case END_OF_INPUT: return of(Kind::EndOfInput);
      default: return {Kind::Typed, code};
    }
  }
  bool is(char character) const {
    return kind == Kind::Typed && code == static_cast<unsigned char>(character);
  }
  bool operator==(const Key& other) const { return kind == other.kind && code == other.code; }
  bool operator!=(const Key& other) const { return !(*this == other); }
};

// The next key from a source of the decoders' codes (next() gives one code a call): a special
// key's two codes as one key.
template <class NextCode>
Key nextKeyOf(NextCode&& next) {
  const int code = next();
  if (code != KEY_EXTENDED_PREFIX) return Key::fromCode(code);
  const int second = next();
  return second == END_OF_INPUT ? Key::of(Key::Kind::EndOfInput) : Key{Key::Kind::Special, second};
}

// The window in character cells. Zero columns and rows when standard output is not a window
// (a file, a pipe): then any picture fits.
struct WindowSize {
  int columns = 0;
  int rows = 0;
  bool isKnown() const { return columns > 0 && rows > 0; }
};

// Owns the terminal for the life of the program: enters the mode the program needs when
// constructed and restores the user's terminal when destroyed, and on every signal that ends
// or suspends the program. Exactly one may exist at a time.
class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
};

void clearWindow();
// While the board animates the cursor is hidden and lines do not wrap, so that no day can
// scroll the window; after it, the cursor is shown and text wraps again.
void beginAnimation();
void endAnimation();

// A drawn day is put on the canvas between these two calls and shown at once. Its rows are
// written anew: what a row showed before and the day puts nothing on is blanked. The canvas's
// pen is the cursor: where the day leaves it, the cursor rests. After the window has changed
// size, or the program was resumed from a stop, the next day repaints the whole window.
void beginFrame();
screen::Canvas& canvas();
void presentFrame();
#ifndef _WIN32
// For comparison only (a hidden option): every drawn day paints the whole window, not only the
// cells that changed. Set before the first day.
void setFullRepaint(bool on);
#endif

// Text of one line on the row rowsUp rows above the cursor's, from column x, outside a day:
// written over what that row shows there and cut at the window's edge; the cursor stays where
// it is. Only on a window (a console, a terminal): output that is not one takes nothing.
void writeAboveCursor(int rowsUp, int x, const std::string& text);

// The window's size as of now.
WindowSize windowSize();

// Whether the window shows a half block in two colours of its own, as the dense board draws two
// cells a character: it needs colours and, on a VT terminal, a UTF-8 locale. Where it cannot,
// a board one letter a cell keeps the kinds apart. Decided once, when the Terminal is made.
bool showsHalfBlocks();

// Drops the keys typed but not yet read, so that a question is answered only by keys pressed
// once it is shown. Input that is not a terminal keeps every byte.
void discardTypeAhead();

// Milliseconds from a fixed point in the past; never goes backwards, never wraps.
std::uint64_t tickCount();
// Sleeps (without using the processor) until tickCount() has reached tick.
void sleepUntil(std::uint64_t tick);

// Waits until tickCount() has reached tick or a key is pressed, whichever comes first, and
// returns the key, Kind::None at the tick, or Kind::WindowChanged at once, once, when the
// window has changed size or the program was resumed (the next frame repaints the window).
// Only a terminal's keys are read: the bytes of a pipe or a file are answers to the questions,
// so there it sleeps until the tick. Once input has ended it sleeps until the tick too.
Key waitForKeyUntil(std::uint64_t tick);

// Makes all output so far visible, then waits for one key press, unechoed. While it waits, a
// change of the window's size or a resume shows the whole window again: the last board, the
// text after it, the question and what was typed.
Key readKey();

// Output that cannot be written ends the program: a terminal that has gone away as a hang-up
// does, anything else with one line on standard error and exit status 1.
inline constexpr int OUTPUT_FAILURE_STATUS = 1;

}  // namespace console
