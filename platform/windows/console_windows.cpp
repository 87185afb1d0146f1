// The console layer on the native Windows console. Each console call is a round trip to the
// console host, so a drawn day is composed in a console::Frame and handed over in one
// WriteConsoleOutputW call, and the cursor move and attribute it leaves are put off until
// something outside a frame depends on them. Text outside a frame (questions, census) goes out
// with WriteConsoleW, the board's line bytes as box characters, so no code page is switched.
// Keys come from _getch on a console; standard input that is not one (a pipe, a file) is read
// as bytes and decoded as on a terminal.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <conio.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/buffered_bytes.h"
#include "platform/windows/clock_windows.h"
#include "platform/console.h"
#include "platform/console_keys.h"
#include "platform/windows/frame_windows.h"
#include "platform/frame.h"
#include "platform/key_decoder.h"
#include "platform/terminal_abilities.h"

namespace console {
namespace {

// What is needed to give the console back as the user had it. The control handler reads it on
// a thread of its own, so every field is atomic.
struct Restore {
  std::atomic<bool> active{false};  // a Terminal holds a console
  std::atomic<HANDLE> output{nullptr};
  std::atomic<WORD> attribute{DEFAULT_ATTRIBUTE};
  std::atomic<DWORD> cursorSize{25};
  std::atomic<bool> cursorVisible{true};
  // Where the cursor is due but not yet moved: bit 31 set, row in bits 16-30, column in 0-15.
  std::atomic<std::uint32_t> pendingCursor{0};
};
Restore restore;

constexpr std::uint32_t CURSOR_DUE = 0x80000000u;

void deferCursorMove(COORD position) {
  restore.pendingCursor = CURSOR_DUE | (static_cast<std::uint32_t>(position.Y) << 16) |
                          static_cast<std::uint16_t>(position.X);
}

bool pendingCursor(std::uint32_t value, COORD& position) {
  if ((value & CURSOR_DUE) == 0) return false;
  position.X = static_cast<SHORT>(value & 0xFFFF);
  position.Y = static_cast<SHORT>((value >> 16) & 0x7FFF);
  return true;
}

// Moves the cursor where it is due, if it is; whichever thread comes first does it.
void moveCursorIfDue(HANDLE output) {
  COORD position;
  if (pendingCursor(restore.pendingCursor.exchange(0), position)) {
    SetConsoleCursorPosition(output, position);
  }
}

// The cursor in the user's size, shown or not.
void showCursorAs(HANDLE output, bool visible) {
  CONSOLE_CURSOR_INFO cursor;
  cursor.dwSize = restore.cursorSize;
  cursor.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(output, &cursor);
}

// Touches no stream and no state of the main thread: it also runs on the control handler's.
void restoreConsole() {
  if (!restore.active) return;
  const HANDLE output = restore.output;
  moveCursorIfDue(output);
  SetConsoleTextAttribute(output, restore.attribute);
  showCursorAs(output, restore.cursorVisible);
}

// Runs on a thread of its own when Ctrl-C or Ctrl-Break arrives or the window closes. The line
// is ended, so that the shell's prompt does not follow a half-typed answer.
BOOL WINAPI onControlEvent(DWORD) {
  restoreConsole();
  if (restore.active) {
    DWORD written = 0;
    WriteConsoleW(restore.output, L"\r\n", 2, &written, nullptr);
  }
  return FALSE;  // let the default handler end the program
}

[[noreturn]] void failOutput(const char* what) {
  const unsigned long error = GetLastError();
  restoreConsole();
  std::fprintf(stderr, "zombie-city: %s (error %lu)\n", what, error);
  std::fflush(stderr);
  std::_Exit(OUTPUT_FAILURE_STATUS);
}

int windowColumns(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return info.srWindow.Right - info.srWindow.Left + 1;
}
int windowRows(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}
bool sameSize(const CONSOLE_SCREEN_BUFFER_INFO& a, const CONSOLE_SCREEN_BUFFER_INFO& b) {
  return a.dwSize.X == b.dwSize.X && a.dwSize.Y == b.dwSize.Y &&
         windowColumns(a) == windowColumns(b) && windowRows(a) == windowRows(b);
}

// The main thread's state of the layer while a Terminal holds a console.
struct Layer {
  bool isHeld = false;  // a Terminal lives
  bool isConsole = false;
  HANDLE output = nullptr;
  WORD consoleAttribute = DEFAULT_ATTRIBUTE;  // what the console writes text in
  WORD wantedAttribute = DEFAULT_ATTRIBUTE;   // what the program set last
  bool colours = true;  // false under NO_COLOR: everything in the console's own attribute
  // The buffer cell that (0, 0) stands for: the window's top left when it was last cleared or
  // resized, so that positions are the window's, as on a terminal.
  COORD origin = {0, 0};
  CONSOLE_SCREEN_BUFFER_INFO size{};
  // The size was asked since the last frame and no key was read since: the frame can use it.
  bool sizeIsFresh = false;
  bool hasFramed = false;
  CONSOLE_SCREEN_BUFFER_INFO framedSize{};
  bool inFrame = false;
  bool repaintWindow = false;
  bool frameCallFails = false;
  Frame frame;
  std::vector<CHAR_INFO> cells;
};
Layer layer;

bool askSize() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(layer.output, &info)) return false;
  layer.size = info;
  return true;
}

// Brings the console's cursor and attribute to what the program asked for, before anything
// that depends on them. Put off until then, they cost a drawn day no call.
void settle() {
  moveCursorIfDue(layer.output);
  if (layer.wantedAttribute != layer.consoleAttribute) {
    SetConsoleTextAttribute(layer.output, layer.wantedAttribute);
    layer.consoleAttribute = layer.wantedAttribute;
  }
}

void writeWide(const std::wstring& text) {
  for (std::size_t done = 0; done < text.size();) {
    DWORD written = 0;
    if (!WriteConsoleW(layer.output, text.data() + done, static_cast<DWORD>(text.size() - done),
                       &written, nullptr) ||
        written == 0) {
      failOutput("cannot write to the console");
    }
    done += written;
  }
}

// Blanks count cells from position on, in attribute, without moving the cursor.
void fillBlank(COORD position, DWORD count, WORD attribute) {
  DWORD done = 0;
  if (!FillConsoleOutputCharacterW(layer.output, L' ', count, position, &done) ||
      !FillConsoleOutputAttribute(layer.output, attribute, count, position, &done)) {
    failOutput("cannot write to the console");
  }
}

// A line written anew shows nothing of older text after it: blanks the rest of the cursor's row.
void eraseRestOfRow() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(layer.output, &info)) failOutput("cannot read the console");
  fillBlank(info.dwCursorPosition, static_cast<DWORD>(info.dwSize.X - info.dwCursorPosition.X),
            info.wAttributes);
}

// Text outside a frame, at the cursor, in the attribute in force.
void writeText(const std::string& text) {
  settle();
  std::wstring wide;
  wide.reserve(text.size());
  for (const char byte : text) {
    if (byte == '\n') {
      writeWide(wide);
      eraseRestOfRow();
      wide.assign(1, L'\n');
    } else {
      wide.push_back(wideCharForByte(static_cast<unsigned char>(byte)));
    }
  }
  writeWide(wide);
}

// std::cout's buffer while standard output is a console. In a frame, text goes into the frame's
// Frame as it comes, in order with the attribute changes and cursor moves; outside one it is
// gathered until the next call of this layer (a key read, an attribute change, a cursor move),
// so a question is one write. printf's echo, unbuffered, is written only right after a key is
// read, when nothing is gathered here.
class ConsoleWriter : public std::streambuf {
 public:
  void flushToConsole() {
    if (pending_.empty()) return;
    std::string text;
    text.swap(pending_);
    writeText(text);
  }

 protected:
  int_type overflow(int_type character) override {
    if (traits_type::eq_int_type(character, traits_type::eof()))
      return traits_type::not_eof(character);
    const char byte = traits_type::to_char_type(character);
    put(&byte, 1);
    return character;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    put(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    flushToConsole();
    return 0;
  }

 private:
  void put(const char* text, std::size_t count) {
    if (layer.inFrame) {
      layer.frame.write(text, count);
    } else {
      pending_.append(text, count);
    }
  }
  std::string pending_;
};

ConsoleWriter consoleWriter;
std::streambuf* savedCoutBuffer = nullptr;

// Makes everything written so far reach the console (or the file), before the console API is
// called; output that fails ends the program.
void flushOutput() {
  std::cout.flush();
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::cout.bad();
  if (failed && layer.isHeld) failOutput("cannot write the output");
}

COORD atOrigin(int x, int y) {
  COORD position;
  position.X = static_cast<SHORT>(layer.origin.X + x);
  position.Y = static_cast<SHORT>(layer.origin.Y + y);
  return position;
}

// The per-call drawing, where the console refuses WriteConsoleOutputW: each row from its
// start, an attribute change and a write per run of one attribute, blanks to the row's end.
void drawCallByCall(const std::vector<RowSpan>& spans, int width) {
  for (const RowSpan& span : spans) {
    composeCells(layer.frame, span, width, layer.cells);
    for (int row = 0; row < span.count; ++row) {
      const CHAR_INFO* cells = &layer.cells[static_cast<std::size_t>(row) * width];
      int end = width;
      while (end > 0 && cells[end - 1].Char.UnicodeChar == L' ' &&
             cells[end - 1].Attributes == BLANK.attribute) {
        --end;
      }
      SetConsoleCursorPosition(layer.output, atOrigin(0, span.first + row));
      for (int x = 0; x < end;) {
        const WORD attribute = cells[x].Attributes;
        std::wstring run;
        for (; x < end && cells[x].Attributes == attribute; ++x) run += cells[x].Char.UnicodeChar;
        if (attribute != layer.consoleAttribute) {
          SetConsoleTextAttribute(layer.output, attribute);
          layer.consoleAttribute = attribute;
        }
        writeWide(run);
      }
      if (end < width) {
        fillBlank(atOrigin(end, span.first + row), static_cast<DWORD>(width - end),
                  BLANK.attribute);
      }
    }
  }
}

// Standard input that is not a console, read as it comes: a pipe, a file, NUL.
class RedirectedInput : public BlockSource {
 public:
  long read(unsigned char* buffer, std::size_t capacity, int timeoutMs) override {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // A pipe can be waited on for a while; a file or a device has its bytes at once or ended.
    if (timeoutMs >= 0 && GetFileType(input) == FILE_TYPE_PIPE) {
      const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
      for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) {
          if (GetLastError() == ERROR_BROKEN_PIPE) return ByteSource::END;
          break;  // a pipe that cannot be peeked: read it as it comes
        }
        if (available > 0) break;
        if (GetTickCount64() >= deadline) return ByteSource::TIMED_OUT;
        Sleep(1);
      }
    }
    DWORD count = 0;
    if (!ReadFile(input, buffer, static_cast<DWORD>(capacity), &count, nullptr) || count == 0) {
      return ByteSource::END;
    }
    return static_cast<long>(count);
  }
};

// Where keys come from: the console's, or the bytes of what standard input is instead.
struct Keys {
  Keys() : fromConsole([] { return _getch(); }), bytes(blocks), decoded(bytes) {
    DWORD mode = 0;
    isConsole = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != FALSE;
  }
  int next() { return isConsole ? fromConsole.next() : decoded.next(); }

  bool isConsole = false;
  ConsoleKeys fromConsole;
  RedirectedInput blocks;
  BufferedBytes bytes;
  KeyDecoder decoded;
};

Keys& keys() {
  static Keys instance;
  return instance;
}

}  // namespace

Terminal::Terminal() {
  holdFineTimer();
  layer.isHeld = true;
  layer.output = GetStdHandle(STD_OUTPUT_HANDLE);
  layer.colours = coloursWanted(std::getenv("NO_COLOR"));
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleMode(layer.output, &mode) && GetConsoleScreenBufferInfo(layer.output, &info)) {
    layer.isConsole = true;
    layer.size = info;
    layer.origin = {info.srWindow.Left, info.srWindow.Top};
    layer.consoleAttribute = layer.wantedAttribute = info.wAttributes;
    restore.output = layer.output;
    restore.attribute = info.wAttributes;
    CONSOLE_CURSOR_INFO cursor;
    if (GetConsoleCursorInfo(layer.output, &cursor)) {
      restore.cursorSize = cursor.dwSize;
      restore.cursorVisible = cursor.bVisible != FALSE;
    }
    restore.active = true;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    savedCoutBuffer = std::cout.rdbuf(&consoleWriter);
  }
  SetConsoleCtrlHandler(onControlEvent, TRUE);
}

Terminal::~Terminal() {
  flushOutput();
  restoreConsole();
  SetConsoleCtrlHandler(onControlEvent, FALSE);
  restore.active = false;
  if (savedCoutBuffer != nullptr) std::cout.rdbuf(savedCoutBuffer);
  savedCoutBuffer = nullptr;
  layer.isConsole = false;
  layer.isHeld = false;
  releaseFineTimer();
}

Handle standardOutput() { return Handle{GetStdHandle(STD_OUTPUT_HANDLE)}; }

void setTextAttribute(Handle, std::uint16_t attribute) {
  if (!layer.colours) attribute = restore.attribute;
  if (layer.inFrame) {
    layer.frame.setAttribute(attribute);
    return;
  }
  // Text written so far must take the attribute that was in force when it was written.
  flushOutput();
  layer.wantedAttribute = attribute;
}

void setCursorPosition(Handle, int x, int y) {
  if (layer.inFrame) {
    layer.frame.moveTo(x, y);
    return;
  }
  flushOutput();
  if (layer.isConsole) deferCursorMove(atOrigin(x, y));
}

void clearWindow() {
  flushOutput();
  if (!layer.isConsole || !askSize()) return;
  const CONSOLE_SCREEN_BUFFER_INFO& info = layer.size;
  layer.origin = {info.srWindow.Left, info.srWindow.Top};
  // Only the window, in the user's colours; the rest of the buffer (scroll-back) is kept.
  const int columns = windowColumns(info);
  const int rows = windowRows(info);
  if (columns == info.dwSize.X) {
    fillBlank(layer.origin, static_cast<DWORD>(columns) * static_cast<DWORD>(rows),
              restore.attribute);
  } else {
    for (int y = 0; y < rows; ++y) {
      fillBlank(atOrigin(0, y), static_cast<DWORD>(columns), restore.attribute);
    }
  }
  deferCursorMove(layer.origin);
}

void hideCursor() {
  flushOutput();
  if (layer.isConsole) showCursorAs(layer.output, false);
}

void showCursor() {
  flushOutput();
  if (!layer.isConsole) return;
  settle();  // shown where the text left it
  showCursorAs(layer.output, true);
}

void beginFrame() {
  flushOutput();
  if (!layer.isConsole) return;
  // The run control asks the size every day just before; otherwise the frame asks it itself.
  if (!layer.sizeIsFresh && !askSize()) return;  // no console to frame for: text as it comes
  const CONSOLE_SCREEN_BUFFER_INFO& info = layer.size;
  layer.repaintWindow = !layer.hasFramed || !sameSize(info, layer.framedSize);
  if (layer.repaintWindow) layer.origin = {info.srWindow.Left, info.srWindow.Top};
  layer.frame.start(windowColumns(info));
  COORD cursor;
  if (pendingCursor(restore.pendingCursor, cursor)) {
    layer.frame.moveTo(cursor.X - layer.origin.X, cursor.Y - layer.origin.Y);
  }
  layer.frame.setAttribute(layer.wantedAttribute);
  layer.inFrame = true;
}

void presentFrame() {
  if (!layer.inFrame) {
    flushOutput();
    return;
  }
  layer.inFrame = false;
  const CONSOLE_SCREEN_BUFFER_INFO& info = layer.size;
  const int width = windowColumns(info);
  const int rows = std::min(windowRows(info), info.dwSize.Y - layer.origin.Y);
  const std::vector<RowSpan> spans = rowSpans(layer.frame, rows, layer.repaintWindow);
  bool drawn = !layer.frameCallFails;
  for (std::size_t i = 0; drawn && i < spans.size(); ++i) {
    composeCells(layer.frame, spans[i], width, layer.cells);
    const COORD top = atOrigin(0, spans[i].first);
    SMALL_RECT region = {top.X, top.Y, static_cast<SHORT>(top.X + width - 1),
                         static_cast<SHORT>(top.Y + spans[i].count - 1)};
    const COORD cellsSize = {static_cast<SHORT>(width), static_cast<SHORT>(spans[i].count)};
    if (!WriteConsoleOutputW(layer.output, layer.cells.data(), cellsSize, COORD{0, 0},
                             &region)) {
      layer.frameCallFails = true;  // and stays so: this console will not take it
      drawn = false;
    }
  }
  if (!drawn) drawCallByCall(spans, width);
  // The cursor is due where the frame's text left it; it moves when something needs it.
  COORD cursor = atOrigin(layer.frame.cursorX(), layer.frame.cursorY());
  cursor.X = std::min<SHORT>(cursor.X, static_cast<SHORT>(info.dwSize.X - 1));
  cursor.Y = std::min<SHORT>(cursor.Y, static_cast<SHORT>(info.dwSize.Y - 1));
  deferCursorMove(cursor);
  layer.wantedAttribute = layer.frame.attribute();
  layer.framedSize = info;
  layer.hasFramed = true;
  layer.sizeIsFresh = false;
}

WindowSize windowSize() {
  if (!layer.isConsole || !askSize()) return WindowSize{};
  layer.sizeIsFresh = true;
  return WindowSize{windowColumns(layer.size), windowRows(layer.size)};
}

void discardTypeAhead() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode)) FlushConsoleInputBuffer(input);
}

int waitForKeyUntil(std::uint64_t tick) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) {  // a pipe or a file: its bytes answer the questions
    sleepUntil(tick);
    return NO_KEY;
  }
  // The input handle is signalled while records wait; _kbhit does not see them under wine.
  for (std::uint64_t now = tickCount(); now < tick; now = tickCount()) {
    const std::uint64_t wait = tick - now;
    if (WaitForSingleObject(input, wait > 60000u ? 60000u : static_cast<DWORD>(wait)) !=
        WAIT_OBJECT_0) {
      continue;
    }
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) break;
    // Only the press of a key that types an ASCII character; arrows, releases, focus and mouse
    // records are dropped.
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (record.EventType == KEY_EVENT && key.bKeyDown && key.uChar.UnicodeChar != 0 &&
        key.uChar.UnicodeChar < 0x80) {
      return key.uChar.UnicodeChar;
    }
  }
  sleepUntil(tick);
  return NO_KEY;
}

int readKey() {
  flushOutput();
  if (layer.isConsole) {
    settle();
    eraseRestOfRow();
  }
  layer.sizeIsFresh = false;  // the window may change while the user thinks
  return keys().next();
}

}  // namespace console
