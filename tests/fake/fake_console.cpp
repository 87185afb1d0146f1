/*
 * Output calls append their mark to std::cout, while the size and clock queries answer from two
 * variables shared by the whole process. A window size set, or time slept, in one test therefore
 * carries over to the next test in that process. Waiting takes no real time.
 */
#include "fake/fake_console.h"

#include <cstdio>
#include <iostream>
#include <regex>

namespace fake_console {
namespace {

console::WindowSize window;
// The clock moves only when slept on.
std::uint64_t now = 1000;

}  // namespace

std::string attributeMark(std::uint16_t attribute) {
  // The widest value gives "<attr FFFF>", 11 characters and the terminator, so 16 bytes suffice.
  char mark[16];
  std::snprintf(mark, sizeof mark, "<attr %02X>", static_cast<unsigned>(attribute));
  return mark;
}

std::string cursorMark(int x, int y) {
  return "<at " + std::to_string(x) + "," + std::to_string(y) + ">";
}

std::string withoutMarks(const std::string& transcript) {
  // [^>]* ends each match at the first '>', so "<at 0,1>Z<clear>" leaves "Z"; a greedy .* would
  // swallow the Z too.
  static const std::regex mark("<[^>]*>");
  return std::regex_replace(transcript, mark, std::string());
}

void setWindowSize(console::WindowSize size) { window = size; }

}  // namespace fake_console

namespace console {

Terminal::Terminal() = default;
Terminal::~Terminal() = default;

Handle standardOutput() { return Handle{}; }
void setTextAttribute(Handle, std::uint16_t attribute) {
  std::cout << fake_console::attributeMark(attribute);
}
void setCursorPosition(Handle, int x, int y) { std::cout << fake_console::cursorMark(x, y); }
void clearWindow() { std::cout << fake_console::CLEAR_MARK; }
void hideCursor() { std::cout << fake_console::HIDE_CURSOR_MARK; }
void showCursor() { std::cout << fake_console::SHOW_CURSOR_MARK; }
void beginFrame() { std::cout << fake_console::BEGIN_FRAME_MARK; }
void presentFrame() { std::cout << fake_console::PRESENT_FRAME_MARK; }
WindowSize windowSize() { return fake_console::window; }
void discardTypeAhead() {}
std::uint64_t tickCount() { return fake_console::now; }
void sleepUntil(std::uint64_t tick) {
  // A past tick must not turn the clock back: at 1020, sleeping until 1010 leaves 1020.
  if (tick > fake_console::now) fake_console::now = tick;
}
// No key ever interrupts the wait, so the clock always reaches the tick.
int waitForKeyUntil(std::uint64_t tick) {
  sleepUntil(tick);
  return NO_KEY;
}
// The tests give the input reader keys of their own.
int readKey() { return END_OF_INPUT; }

}  // namespace console
