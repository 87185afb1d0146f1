/*
 * Stands in for the console by keeping its state in variables, so a test can set the window
 * beforehand and read the drawn days afterwards. A day runs from beginFrame through drawing on
 * canvas() to presentFrame. The state lasts as long as the process, so settings, clock and days
 * carry over between tests unless reset.
 */
#include "fake/fake_console.h"

#include <iostream>

namespace fake_console {
namespace {

console::WindowSize window;
bool halfBlocks = true;
// The clock moves only when slept on.
std::uint64_t now = 1000;
RecordingCanvas recording;
std::vector<std::string> presented;

}  // namespace

RecordingCanvas& canvas() { return recording; }
const std::vector<std::string>& days() { return presented; }
void forgetDays() { presented.clear(); }

void setWindowSize(console::WindowSize size) { window = size; }
void setHalfBlocks(bool shown) { halfBlocks = shown; }

}  // namespace fake_console

namespace console {

Terminal::Terminal() = default;
Terminal::~Terminal() = default;

void clearWindow() { std::cout << fake_console::CLEAR_MARK; }
void beginAnimation() { std::cout << fake_console::BEGIN_ANIMATION_MARK; }
void endAnimation() { std::cout << fake_console::END_ANIMATION_MARK; }
void beginFrame() { fake_console::recording.clear(); }
screen::Canvas& canvas() { return fake_console::recording; }
// Stores the day as text, so the next beginFrame can clear the canvas without losing it.
void presentFrame() { fake_console::presented.push_back(fake_console::recording.allText()); }
void writeAboveCursor(int rowsUp, int x, const std::string& text) {
  std::cout << "<above " << rowsUp << " at " << x << ": " << text << ">";
}
WindowSize windowSize() { return fake_console::window; }
bool showsHalfBlocks() { return fake_console::halfBlocks; }
void discardTypeAhead() {}
std::uint64_t tickCount() { return fake_console::now; }
// Time never runs backwards: from 1000, tick 1500 moves the clock to 1500, while tick 900 leaves
// it at 1000.
void sleepUntil(std::uint64_t tick) {
  if (tick > fake_console::now) fake_console::now = tick;
}
Key waitForKeyUntil(std::uint64_t tick) {
  sleepUntil(tick);
  return Key::of(Key::Kind::None);
}
// The tests give the input reader keys of their own.
Key readKey() { return Key::of(Key::Kind::EndOfInput); }

}  // namespace console
