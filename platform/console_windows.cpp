// The console layer on the native Windows console: the console API for colours, the cursor and
// clearing, _getch for keys, and code page 437 so the board's line bytes show as boxes.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <conio.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "platform/clock_windows.h"
#include "platform/console.h"

namespace console {
namespace {

UINT savedOutputCodePage = 0;
bool cursorHidden = false;

HANDLE outputHandle() { return GetStdHandle(STD_OUTPUT_HANDLE); }

// std::cout's buffer while standard output is a console: text goes to the console with
// WriteConsoleA, which honours the output code page (437, for the board's line bytes) on every
// console host; the C library's own writes do not under wine. Text is gathered until the next
// call of this layer (an attribute change, a cursor move, a key read, the end of a frame), so a
// run of characters in one attribute is one call. printf's echo, unbuffered on a console, is
// written only right after a key is read, when nothing is gathered here.
class ConsoleWriter : public std::streambuf {
 public:
  void flushToConsole() {
    if (pending_.empty()) return;
    DWORD written = 0;
    WriteConsoleA(outputHandle(), pending_.data(), static_cast<DWORD>(pending_.size()), &written,
                  nullptr);
    pending_.clear();
  }

 protected:
  int_type overflow(int_type character) override {
    if (traits_type::eq_int_type(character, traits_type::eof()))
      return traits_type::not_eof(character);
    pending_.push_back(traits_type::to_char_type(character));
    return character;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    flushToConsole();
    return 0;
  }

 private:
  std::string pending_;
};

ConsoleWriter consoleWriter;
std::streambuf* savedCoutBuffer = nullptr;

// Makes everything written so far reach the console, before the console API is called.
void flushOutput() {
  std::cout.flush();
  std::fflush(stdout);
}

void applyCursorVisible(bool visible) {
  CONSOLE_CURSOR_INFO info;
  if (GetConsoleCursorInfo(outputHandle(), &info)) {
    info.bVisible = visible ? TRUE : FALSE;
    SetConsoleCursorInfo(outputHandle(), &info);
  }
  cursorHidden = !visible;
}

// The console as the user had it. Touches no stream: it also runs on the control handler's
// thread while the main thread may be writing.
void restoreConsole() {
  SetConsoleTextAttribute(outputHandle(), DEFAULT_ATTRIBUTE);
  if (cursorHidden) applyCursorVisible(true);
  if (savedOutputCodePage != 0) SetConsoleOutputCP(savedOutputCodePage);
}

// Runs on a thread of its own when Ctrl-C or Ctrl-Break arrives or the window closes.
BOOL WINAPI onControlEvent(DWORD) {
  restoreConsole();
  return FALSE;  // let the default handler end the program
}

}  // namespace

Terminal::Terminal() {
  holdFineTimer();
  savedOutputCodePage = GetConsoleOutputCP();
  SetConsoleOutputCP(437);
  DWORD mode = 0;
  if (GetConsoleMode(outputHandle(), &mode)) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    savedCoutBuffer = std::cout.rdbuf(&consoleWriter);
  }
  SetConsoleCtrlHandler(onControlEvent, TRUE);
}

Terminal::~Terminal() {
  flushOutput();
  restoreConsole();
  SetConsoleCtrlHandler(onControlEvent, FALSE);
  if (savedCoutBuffer != nullptr) std::cout.rdbuf(savedCoutBuffer);
  releaseFineTimer();
}

Handle standardOutput() { return Handle{outputHandle()}; }

void setTextAttribute(Handle handle, std::uint16_t attribute) {
  // Text written so far must take the attribute that was in force when it was written.
  flushOutput();
  SetConsoleTextAttribute(static_cast<HANDLE>(handle.native), attribute);
}

void setCursorPosition(Handle handle, int x, int y) {
  flushOutput();
  COORD position;
  position.X = static_cast<SHORT>(x);
  position.Y = static_cast<SHORT>(y);
  SetConsoleCursorPosition(static_cast<HANDLE>(handle.native), position);
}

void clearWindow() {
  flushOutput();
  const HANDLE output = outputHandle();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD home = {0, 0};
  DWORD written = 0;
  FillConsoleOutputCharacterA(output, ' ', cells, home, &written);
  FillConsoleOutputAttribute(output, info.wAttributes, cells, home, &written);
  SetConsoleCursorPosition(output, home);
}

void hideCursor() {
  flushOutput();
  applyCursorVisible(false);
}

void showCursor() {
  flushOutput();
  applyCursorVisible(true);
}

void beginFrame() {}

void presentFrame() { flushOutput(); }

int readKey() {
  flushOutput();
  const int key = _getch();
  // _getch gives -1 (EOF) when standard input is not a console and has ended.
  return key == EOF ? END_OF_INPUT : key;
}

}  // namespace console
