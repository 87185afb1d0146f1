// The console layer on the native Windows console: the console API for colours, the cursor and
// clearing, _getch for keys, and code page 437 so the board's line bytes show as boxes.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <conio.h>

#include <cstdio>
#include <iostream>

#include "platform/console.h"

namespace console {
namespace {

UINT savedOutputCodePage = 0;
bool cursorHidden = false;

HANDLE outputHandle() { return GetStdHandle(STD_OUTPUT_HANDLE); }

void setCursorVisible(bool visible) {
  std::fflush(stdout);
  CONSOLE_CURSOR_INFO info;
  if (GetConsoleCursorInfo(outputHandle(), &info)) {
    info.bVisible = visible ? TRUE : FALSE;
    SetConsoleCursorInfo(outputHandle(), &info);
  }
  cursorHidden = !visible;
}

void restoreConsole() {
  std::fflush(stdout);
  SetConsoleTextAttribute(outputHandle(), DEFAULT_ATTRIBUTE);
  if (cursorHidden) setCursorVisible(true);
  if (savedOutputCodePage != 0) SetConsoleOutputCP(savedOutputCodePage);
}

// Runs on a thread of its own when Ctrl-C or Ctrl-Break arrives or the window closes.
BOOL WINAPI onControlEvent(DWORD) {
  restoreConsole();
  return FALSE;  // let the default handler end the program
}

}  // namespace

Terminal::Terminal() {
  savedOutputCodePage = GetConsoleOutputCP();
  SetConsoleOutputCP(437);
  SetConsoleCtrlHandler(onControlEvent, TRUE);
}

Terminal::~Terminal() {
  restoreConsole();
  SetConsoleCtrlHandler(onControlEvent, FALSE);
}

Handle standardOutput() { return Handle{outputHandle()}; }

void setTextAttribute(Handle handle, std::uint16_t attribute) {
  // Text written so far must take the attribute that was in force when it was written.
  std::fflush(stdout);
  SetConsoleTextAttribute(static_cast<HANDLE>(handle.native), attribute);
}

void setCursorPosition(Handle handle, int x, int y) {
  std::fflush(stdout);
  COORD position;
  position.X = static_cast<SHORT>(x);
  position.Y = static_cast<SHORT>(y);
  SetConsoleCursorPosition(static_cast<HANDLE>(handle.native), position);
}

void clearWindow() {
  std::fflush(stdout);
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

void hideCursor() { setCursorVisible(false); }

void showCursor() { setCursorVisible(true); }

void beginFrame() {}

void presentFrame() { std::fflush(stdout); }

std::uint64_t tickCount() { return GetTickCount64(); }

void sleepUntil(std::uint64_t tick) {
  for (std::uint64_t now = tickCount(); now < tick; now = tickCount()) {
    Sleep(static_cast<DWORD>(tick - now));
  }
}

int readKey() {
  std::fflush(stdout);
  const int key = _getch();
  // _getch gives -1 (EOF) when standard input is not a console and has ended.
  return key == EOF ? END_OF_INPUT : key;
}

}  // namespace console
