// The console layer on the native Windows console. Everything the program shows, through
// std::cout and printf's echo alike, is written into one WindowModel; presenting it hands the
// rows that changed to the console in one WriteConsoleOutputW call (a drawn day at its end,
// text before a key is read), the board's line bytes as box characters, so no code page is
// switched. Each console call is a round trip to the console host, so the cursor move a
// presentation leaves is put off until something depends on it. Keys come from _getch on a
// console; standard input that is not one (a pipe, a file) is read as bytes and decoded as on
// a terminal.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <conio.h>
#include <fcntl.h>
#include <io.h>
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

#include "platform/box_drawing.h"
#include "platform/buffered_bytes.h"
#include "platform/console.h"
#include "platform/console_keys.h"
#include "platform/front_buffer.h"
#include "platform/key_decoder.h"
#include "platform/styles.h"
#include "platform/terminal_abilities.h"
#include "platform/window_model.h"
#include "platform/windows/clock_windows.h"
#include "platform/windows/frame_windows.h"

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

// The main thread's state of the layer while a Terminal holds a console.
struct Layer {
  bool isHeld = false;  // a Terminal lives
  bool isConsole = false;
  HANDLE output = nullptr;
  // The console writes its cells as UTF-16 (WriteConsoleOutputW), whatever the code page, and
  // its fonts hold the half blocks: colours are all the dense board needs.
  bool halfBlocks = false;
  // Each style's attribute; under NO_COLOR all of them the console's own.
  StyleAttributes attributes = styleAttributes(true, DEFAULT_ATTRIBUTE);
  // The buffer cell that (0, 0) of the model stands for: the window's top left when it was
  // last cleared or resized (before that, the start of the cursor's row), so that positions
  // are the window's, as on a terminal.
  COORD origin = {0, 0};
  CONSOLE_SCREEN_BUFFER_INFO size{};
  COORD bufferSize = {0, 0};  // the buffer's, as the model was last sized
  // The size was asked since the last frame and no key was read since: the frame can use it.
  bool sizeIsFresh = false;
  bool frameCallFails = false;
  WindowModel model;
  // What the console shows of the model's rows, unless it is not known (a new size).
  FrontBuffer shown;
  std::vector<CHAR_INFO> cells;
  // printf's echo reaches the model through a pipe of the layer's own, read at each call.
  int echoRead = -1;
  int savedStandardOutput = -1;
};
Layer layer;

// Where standard output is not a console (a file, a pipe), a day reaches it as text: the
// cells of each row, a line end for every row the pen moves down; there is no moving up.
class TextCanvas : public screen::Canvas {
 public:
  void moveTo(int x, int y) override {
    for (; y_ < y; ++y_) std::cout.put('\n');
    x_ = x;
  }
  int penX() const override { return x_; }
  int penY() const override { return y_; }
  void put(char32_t character, screen::Style) override {
    std::cout.put(character < 0x80 ? static_cast<char>(character) : asciiFor(character));
    ++x_;
  }

 private:
  int x_ = 0;
  int y_ = 0;
};
TextCanvas textCanvas;

// The one canvas of the layer: a day goes into the model where there is a console to frame
// for, and out as text elsewhere.
class DayCanvas : public screen::Canvas {
 public:
  void moveTo(int x, int y) override { target().moveTo(x, y); }
  int penX() const override { return target().penX(); }
  int penY() const override { return target().penY(); }
  void put(char32_t character, screen::Style style) override { target().put(character, style); }
  bool keepRow(int y, int from, int to) override { return target().keepRow(y, from, to); }

 private:
  static screen::Canvas& target() {
    if (layer.model.inFrame()) return layer.model;
    return textCanvas;
  }
};
DayCanvas dayCanvas;

bool askSize() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(layer.output, &info)) return false;
  layer.size = info;
  return true;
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

COORD atOrigin(int x, int y) {
  COORD position;
  position.X = static_cast<SHORT>(layer.origin.X + x);
  position.Y = static_cast<SHORT>(layer.origin.Y + y);
  return position;
}

// The echo printf has written since the last call, into the model, in order with the rest.
void takeInEcho() {
  if (layer.echoRead < 0) return;
  const auto pipe = reinterpret_cast<HANDLE>(_get_osfhandle(layer.echoRead));
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    char echo[256];
    const int count = _read(layer.echoRead, echo, std::min<DWORD>(available, sizeof echo));
    if (count <= 0) break;
    layer.model.write(echo, static_cast<std::size_t>(count));
  }
}

// The model as big as the window, from its top left; what the console shows is not known.
void takeWindowSize() {
  const CONSOLE_SCREEN_BUFFER_INFO& info = layer.size;
  layer.origin = {info.srWindow.Left, info.srWindow.Top};
  layer.model.resize(windowColumns(info), windowRows(info));
  layer.bufferSize = info.dwSize;
  layer.shown.invalidate();
}

bool windowSizeChanged() {
  return windowColumns(layer.size) != layer.model.columns() ||
         windowRows(layer.size) != layer.model.rows() ||
         layer.size.dwSize.X != layer.bufferSize.X || layer.size.dwSize.Y != layer.bufferSize.Y;
}

// The per-call drawing, where the console refuses WriteConsoleOutputW: each row from its
// start, an attribute change and a write per run of one attribute, blanks to the row's end.
void drawCallByCall(RowSpan span, int width) {
  WORD attributeInForce = restore.attribute;
  for (int row = 0; row < span.count; ++row) {
    const CHAR_INFO* cells = &layer.cells[static_cast<std::size_t>(row) * width];
    int end = width;
    while (end > 0 && cells[end - 1].Char.UnicodeChar == L' ' &&
           cells[end - 1].Attributes == layer.attributes[static_cast<std::size_t>(BLANK.style)]) {
      --end;
    }
    SetConsoleCursorPosition(layer.output, atOrigin(0, span.first + row));
    for (int x = 0; x < end;) {
      const WORD attribute = cells[x].Attributes;
      std::wstring run;
      for (; x < end && cells[x].Attributes == attribute; ++x) run += cells[x].Char.UnicodeChar;
      if (attribute != attributeInForce) {
        SetConsoleTextAttribute(layer.output, attribute);
        attributeInForce = attribute;
      }
      writeWide(run);
    }
    if (end < width) {
      fillBlank(atOrigin(end, span.first + row), static_cast<DWORD>(width - end),
                layer.attributes[static_cast<std::size_t>(BLANK.style)]);
    }
  }
  SetConsoleTextAttribute(layer.output, restore.attribute);
}

// Shows what changed in the model since the last presentation.
void present() {
  takeInEcho();
  if (!layer.isConsole) return;
  WindowModel& model = layer.model;
  const int width = model.columns();
  const int rows = std::min(model.rows(), layer.size.dwSize.Y - layer.origin.Y);
  if (width <= 0 || rows <= 0) return;
  if (model.clearedSincePresented()) {
    // Only the window, in the user's colours; the rest of the buffer (scroll-back) is kept.
    for (int y = 0; y < rows; ++y)
      fillBlank(atOrigin(0, y), static_cast<DWORD>(width), restore.attribute);
    layer.shown.windowCleared();
  } else if (const int lines = model.linesScrolledSincePresented();
             lines > 0 && layer.shown.knowsWindow()) {
    // Real line feeds at the last row, so that the buffer keeps the lines scrolled off.
    restore.pendingCursor = 0;
    SetConsoleCursorPosition(layer.output, atOrigin(0, rows - 1));
    writeWide(std::wstring(static_cast<std::size_t>(lines), L'\n'));
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(layer.output, &info)) failOutput("cannot read the console");
    layer.origin.Y = static_cast<SHORT>(info.dwCursorPosition.Y - (rows - 1));
    layer.shown.rowsMovedUp(lines);
  }
  // After a new size every row of the window is written again.
  if (!layer.shown.knowsWindow()) layer.shown.forgetCells(width, rows);
  const RowSpan span = spanOf(layer.shown.diff(model, width, false), rows);
  model.presented();
  if (span.count > 0) {
    composeCells(model, span, width, layer.attributes, layer.cells);
    const COORD top = atOrigin(0, span.first);
    SMALL_RECT region = {top.X, top.Y, static_cast<SHORT>(top.X + width - 1),
                         static_cast<SHORT>(top.Y + span.count - 1)};
    const COORD cellsSize = {static_cast<SHORT>(width), static_cast<SHORT>(span.count)};
    if (layer.frameCallFails ||
        !WriteConsoleOutputW(layer.output, layer.cells.data(), cellsSize, COORD{0, 0}, &region)) {
      layer.frameCallFails = true;  // and stays so: this console will not take it
      drawCallByCall(span, width);
    }
  }
  // The cursor is due where the model's is; it moves when something needs it. A pending wrap
  // shows at the start of the next row, as the console's own wrap would leave it.
  int x = model.cursorX();
  int y = std::min(model.cursorY(), rows - 1);
  if (model.wrapPending() && y + 1 < rows) {
    x = 0;
    ++y;
  }
  deferCursorMove(atOrigin(std::min(x, width - 1), y));
}

// std::cout's buffer while standard output is a console: text goes into the model as it
// comes, in order with the days and printf's echo.
class ConsoleWriter : public std::streambuf {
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

 private:
  static void put(const char* text, std::size_t count) {
    if (!layer.model.inFrame()) takeInEcho();  // no echo comes during a day
    layer.model.write(text, count);
  }
};

ConsoleWriter consoleWriter;
std::streambuf* savedCoutBuffer = nullptr;

// Makes everything written so far reach the console (or the file), before the console API is
// called; output that fails ends the program.
void flushOutput() {
  std::cout.flush();
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::cout.bad();
  if (failed && layer.isHeld) failOutput("cannot write the output");
  takeInEcho();
}

// printf writes into a pipe the layer reads, instead of to the console behind the model.
void catchEcho() {
  int ends[2];
  if (_pipe(ends, 4096, _O_BINARY) != 0) return;
  layer.savedStandardOutput = _dup(1);
  if (layer.savedStandardOutput < 0 || _dup2(ends[1], 1) != 0) {
    _close(ends[0]);
    _close(ends[1]);
    return;
  }
  _close(ends[1]);
  layer.echoRead = ends[0];
}

void releaseEcho() {
  if (layer.echoRead < 0) return;
  std::fflush(stdout);
  takeInEcho();
  _dup2(layer.savedStandardOutput, 1);
  _close(layer.savedStandardOutput);
  _close(layer.echoRead);
  layer.echoRead = -1;
  layer.savedStandardOutput = -1;
}

// Standard input that is not a console, read as it comes: a pipe, a file, NUL.
class RedirectedInput : public BlockSource {
 public:
  long read(unsigned char* buffer, std::size_t capacity, int timeoutMs) override {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // A pipe can be waited on for a while; a file or a device has its bytes at once or ended.
    if (timeoutMs >= 0 && GetFileType(input) == FILE_TYPE_PIPE) {
      const std::uint64_t deadline = tickCount() + static_cast<std::uint64_t>(timeoutMs);
      for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) {
          if (GetLastError() == ERROR_BROKEN_PIPE) return ByteSource::END;
          break;  // a pipe that cannot be peeked: read it as it comes
        }
        if (available > 0) break;
        if (tickCount() >= deadline) return ByteSource::TIMED_OUT;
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
  // The two codes of a special key as one key.
  Key nextKey() {
    return nextKeyOf([this] { return next(); });
  }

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
  const bool colours = coloursWanted(std::getenv("NO_COLOR"));
  layer.halfBlocks = colours;
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleMode(layer.output, &mode) && GetConsoleScreenBufferInfo(layer.output, &info)) {
    layer.isConsole = true;
    // A handle of the layer's own: the echo's pipe takes standard output's place, and closes
    // the handle that was there.
    HANDLE own = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), layer.output, GetCurrentProcess(), &own, 0, FALSE,
                        DUPLICATE_SAME_ACCESS)) {
      layer.output = own;
    }
    layer.size = info;
    // Until the first clearing, the model is the window from the cursor's row down.
    const SHORT row =
        std::max(info.srWindow.Top, std::min(info.dwCursorPosition.Y, info.srWindow.Bottom));
    layer.origin = {info.srWindow.Left, row};
    layer.model.resize(windowColumns(info), info.srWindow.Bottom - row + 1);
    layer.bufferSize = info.dwSize;
    layer.model.clear();
    layer.model.moveTo(std::max(0, info.dwCursorPosition.X - info.srWindow.Left), 0);
    layer.model.presented();
    layer.shown.windowCleared();
    restore.output = layer.output;
    restore.attribute = info.wAttributes;
    layer.attributes = styleAttributes(colours, info.wAttributes);
    CONSOLE_CURSOR_INFO cursor;
    if (GetConsoleCursorInfo(layer.output, &cursor)) {
      restore.cursorSize = cursor.dwSize;
      restore.cursorVisible = cursor.bVisible != FALSE;
    }
    restore.active = true;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    savedCoutBuffer = std::cout.rdbuf(&consoleWriter);
    catchEcho();
  }
  SetConsoleCtrlHandler(onControlEvent, TRUE);
}

Terminal::~Terminal() {
  flushOutput();
  present();
  releaseEcho();
  restoreConsole();
  SetConsoleCtrlHandler(onControlEvent, FALSE);
  restore.active = false;
  if (savedCoutBuffer != nullptr) std::cout.rdbuf(savedCoutBuffer);
  savedCoutBuffer = nullptr;
  layer.isConsole = false;
  layer.isHeld = false;
  releaseFineTimer();
}

void clearWindow() {
  flushOutput();
  if (!layer.isConsole || !askSize()) return;
  takeWindowSize();
  layer.model.clear();
  present();
}

void beginAnimation() {
  flushOutput();
  if (!layer.isConsole) return;
  present();
  showCursorAs(layer.output, false);
}

void endAnimation() {
  flushOutput();
  if (!layer.isConsole) return;
  present();
  moveCursorIfDue(layer.output);  // shown where the text left it
  showCursorAs(layer.output, true);
}

void beginFrame() {
  flushOutput();
  if (!layer.isConsole) return;
  // The run control asks the size every day just before; otherwise the frame asks it itself.
  if (!layer.sizeIsFresh && !askSize()) return;  // no console to frame for: text as it comes
  if (windowSizeChanged()) takeWindowSize();
  layer.model.beginFrame();
}

screen::Canvas& canvas() { return dayCanvas; }

void presentFrame() {
  if (!layer.model.inFrame()) {
    flushOutput();
    return;
  }
  layer.model.endFrame();
  present();
  layer.sizeIsFresh = false;
}

void writeAboveCursor(int rowsUp, int x, const std::string& text) {
  flushOutput();
  if (!layer.isConsole) return;
  layer.model.writeAt(x, layer.model.cursorY() - rowsUp, text.data(), text.size());
}

WindowSize windowSize() {
  if (!layer.isConsole || !askSize()) return WindowSize{};
  layer.sizeIsFresh = true;
  return WindowSize{windowColumns(layer.size), windowRows(layer.size)};
}

bool showsHalfBlocks() { return layer.halfBlocks; }

void discardTypeAhead() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode)) FlushConsoleInputBuffer(input);
}

Key waitForKeyUntil(std::uint64_t tick) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) {  // a pipe or a file: its bytes answer the questions
    sleepUntil(tick);
    return Key::of(Key::Kind::None);
  }
  // The input handle is signalled while records wait; _kbhit does not see them under wine.
  // It is looked at before the tick is: a pause already over still takes a key that is there.
  for (;;) {
    const std::uint64_t now = tickCount();
    const std::uint64_t wait = tick > now ? tick - now : 0;
    if (WaitForSingleObject(input, wait > 60000u ? 60000u : static_cast<DWORD>(wait)) !=
        WAIT_OBJECT_0) {
      if (tickCount() >= tick) return Key::of(Key::Kind::None);
      continue;
    }
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) break;
    // Only the press of a key that types an ASCII character, or of an arrow (which moves the
    // part of a big city shown); other keys, releases, focus and mouse records are dropped.
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (record.EventType == KEY_EVENT && key.bKeyDown && key.uChar.UnicodeChar != 0 &&
        key.uChar.UnicodeChar < 0x80) {
      return Key::fromCode(key.uChar.UnicodeChar);
    }
    const int arrow = arrowOfVirtualKey(key.wVirtualKeyCode);
    if (record.EventType == KEY_EVENT && key.bKeyDown && key.uChar.UnicodeChar == 0 && arrow != 0) {
      return Key{Key::Kind::Special, arrow};
    }
  }
  sleepUntil(tick);
  return Key::of(Key::Kind::None);
}

Key readKey() {
  flushOutput();
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const bool keysFromConsole = keys().isConsole;
  if (layer.isConsole) {
    layer.model.eraseRestOfRow();
    present();
    moveCursorIfDue(layer.output);
    // While the user thinks, a new size shows the whole window again, the question and what
    // was typed included.
    // A new size comes as a record among the keys: every record but a key press is taken off
    // here (_getch would skip them), and the size looked at again.
    while (keysFromConsole) {
      if (askSize() && windowSizeChanged()) {
        takeWindowSize();
        present();
        moveCursorIfDue(layer.output);
      }
      if (WaitForSingleObject(input, 250) != WAIT_OBJECT_0) continue;
      INPUT_RECORD record;
      DWORD count = 0;
      if (!PeekConsoleInputW(input, &record, 1, &count) || count == 0) break;
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
      if (!ReadConsoleInputW(input, &record, 1, &count)) break;
    }
  }
  layer.sizeIsFresh = false;  // the window may change while the user thinks
  return keys().nextKey();
}

}  // namespace console
