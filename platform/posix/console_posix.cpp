// The console layer on a VT-compatible terminal (Linux, macOS, BSD). Text written to std::cout
// and through printf, and the cells of drawn days, reach one VtWriter's model of the window in
// the order they were made; a drawn day leaves in one write, text when a key is about to be
// read. Keys are read raw through a KeyDecoder. The terminal's modes and signals are
// TerminalMode's.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <streambuf>
#include <string>

#include "platform/buffered_bytes.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/posix/terminal_mode_posix.h"
#include "platform/terminal_abilities.h"
#include "platform/vt/cursor_report.h"
#include "platform/vt/vt_sequences.h"
#include "platform/vt/vt_writer.h"

namespace console {
namespace {

// The layer's state while a Terminal holds it, in one place. Every call but the clock's needs
// a Terminal: it routes std::cout and printf to the writer.
struct Layer {
  bool terminalHeld = false;
  // Everything shown goes through it.
  VtWriter writer;
  // The counts of size changes and resumes the writer has taken note of, and their sum as last
  // told to a run's key wait (each is told once, to each of the two).
  unsigned sizeChangesSeen = 0;
  unsigned resumesSeen = 0;
  unsigned windowEventsTold = 0;
  bool inputEnded = false;
  bool halfBlocks = false;
  // The window was cleared once: what the user had on it is in the scroll-back already.
  bool clearedBefore = false;
  // What the Terminal replaced, to be given back.
  std::streambuf* savedCoutBuffer = nullptr;
  FILE* writerStream = nullptr;
  FILE* savedStdout = nullptr;
};
Layer layer;
VtWriter& writer = layer.writer;

WindowSize queryWindow() {
  struct winsize size {};
  if (!::isatty(STDOUT_FILENO) || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  if (size.ws_col == 0 || size.ws_row == 0) return {};  // a terminal that does not say
  return {size.ws_col, size.ws_row};
}

// Writes all of it: resumes after a signal and after a partial write, and waits when the
// descriptor is non-blocking and full. Returns 0, or the error that stopped it.
int writeAll(int descriptor, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(descriptor, data, length);
    if (written > 0) {
      data += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd output {
        descriptor, POLLOUT, 0
      };
      ::poll(&output, 1, -1);
    } else {
      return written < 0 ? errno : EIO;
    }
  }
  return 0;
}

[[noreturn]] void failOutput(int error) {
  writer.output().clear();
  if (error == EIO) TerminalMode::endAsHangUp();
  TerminalMode::leave();
  std::fprintf(stderr, "zombie-city: cannot write to standard output: %s\n", std::strerror(error));
  // Nothing more can be shown; no destructor may try to write again.
  ::_exit(OUTPUT_FAILURE_STATUS);
}

void flushOutput() {
  std::string& output = writer.output();
  if (output.empty()) return;
  const int error = writeAll(STDOUT_FILENO, output.data(), output.size());
  output.clear();
  if (error != 0) failOutput(error);
}

// std::cout's buffer while the Terminal is held: gathers text and hands it to the writer
// before anything else reaches it, so that the order of text and sequences is kept.
class WriterBuffer : public std::streambuf {
 public:
  WriterBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }
  void drain() {
    if (pptr() == pbase()) return;
    writer.write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + sizeof buffer_);
  }

 protected:
  int_type overflow(int_type character) override {
    drain();
    if (traits_type::eq_int_type(character, traits_type::eof())) {
      return traits_type::not_eof(character);
    }
    *pptr() = traits_type::to_char_type(character);
    pbump(1);
    return character;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (count <= epptr() - pptr()) {
      std::memcpy(pptr(), text, static_cast<std::size_t>(count));
      pbump(static_cast<int>(count));
    } else {
      drain();
      writer.write(text, static_cast<std::size_t>(count));
    }
    return count;
  }
  int sync() override {
    drain();
    return 0;
  }

 private:
  char buffer_[4096];
};

WriterBuffer coutBuffer;

// printf's key echo joins the same stream, through a C stream of the writer's own.
#if defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
int writeFromC(void*, const char* text, int length) {
  coutBuffer.drain();
  writer.write(text, static_cast<std::size_t>(length));
  return length;
}
FILE* openWriterStream() { return ::funopen(nullptr, nullptr, writeFromC, nullptr, nullptr); }
#else
ssize_t writeFromC(void*, const char* text, std::size_t length) {
  coutBuffer.drain();
  writer.write(text, length);
  return static_cast<ssize_t>(length);
}
FILE* openWriterStream() {
  cookie_io_functions_t functions{};
  functions.write = writeFromC;
  return ::fopencookie(nullptr, "w", functions);
}
#endif

// Takes note of a size change or a resume since the last look; true when there was one.
bool takeWindowEvents() {
  if (TerminalMode::resumes() != layer.resumesSeen) TerminalMode::stopWhileInBackground();
  const unsigned sizeChanges = TerminalMode::sizeChanges();
  const unsigned resumes = TerminalMode::resumes();
  if (sizeChanges == layer.sizeChangesSeen && resumes == layer.resumesSeen) return false;
  layer.sizeChangesSeen = sizeChanges;
  layer.resumesSeen = resumes;
  writer.setWindow(queryWindow());
  writer.invalidate();
  return true;
}

// Standard input, terminal or not, read as blocks of what is there. While it waits, a resize
// or a resume shows the question again.
class StandardInputBlocks : public BlockSource {
 public:
  long read(unsigned char* buffer, std::size_t capacity, int timeoutMs) override {
    if (!putBack_.empty()) {
      const std::size_t count = std::min(capacity, putBack_.size());
      std::memcpy(buffer, putBack_.data(), count);
      putBack_.erase(0, count);
      return static_cast<long>(count);
    }
    for (;;) {
      // Before every wait, not only after one was interrupted: the signal may have come while
      // the question was being written.
      if (takeWindowEvents()) {
        writer.present();
        flushOutput();
      }
      struct pollfd input {
        STDIN_FILENO, POLLIN, 0
      };
      const int ready = ::poll(&input, 1, timeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return ByteSource::TIMED_OUT;
      const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
      if (count < 0 && errno == EINTR) continue;
      return count > 0 ? static_cast<long>(count) : ByteSource::END;
    }
  }

  // Keys read early (while waiting for the terminal's answer): they come next, in order.
  void putBack(const std::string& bytes) { putBack_.insert(0, bytes); }
  bool hasPutBack() const { return !putBack_.empty(); }
  void discardPutBack() { putBack_.clear(); }

 private:
  std::string putBack_;
};

StandardInputBlocks standardInputBlocks;
BufferedBytes standardInputBytes(standardInputBlocks);
KeyDecoder keyDecoder(standardInputBytes);

// Keys read and not yet decoded: the next one comes without a wait.
bool keyWaiting() {
  return keyDecoder.hasPending() || standardInputBytes.holdsBytes() ||
         standardInputBlocks.hasPutBack();
}

// Long enough for a terminal on the same machine or a near one to answer; an answer later
// than this is read as a key (and dropped, as an unknown key is).
constexpr int CURSOR_REPORT_WAIT_MS = 100;

// How many rows from the window's top hold text, as the terminal tells where its cursor is.
// 0 when it cannot be asked or does not answer: then nothing is pushed, which on a terminal
// that answers no report (output being recorded, not shown) keeps a window of blank lines out
// of the record. Keys typed meanwhile are kept for the key reader.
int rowsInUse() {
  if (!writer.window().isKnown() || !TerminalMode::inputIsTerminal()) return 0;
  writer.present();  // the cursor where the text so far leaves it
  flushOutput();
  const int error =
      writeAll(STDOUT_FILENO, vt::REPORT_CURSOR_POSITION, sizeof vt::REPORT_CURSOR_POSITION - 1);
  if (error != 0) failOutput(error);
  CursorReport report;
  const std::uint64_t deadline = tickCount() + CURSOR_REPORT_WAIT_MS;
  for (std::uint64_t now = tickCount(); !report.complete() && now < deadline; now = tickCount()) {
    struct pollfd input {
      STDIN_FILENO, POLLIN, 0
    };
    if (::poll(&input, 1, static_cast<int>(deadline - now)) <= 0) continue;
    unsigned char bytes[64];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      for (ssize_t i = 0; i < count; ++i) report.feed(bytes[i]);
    } else if (count == 0 || errno != EINTR) {
      break;  // the end of input: the key reader finds it again
    }
  }
  standardInputBlocks.putBack(report.otherBytes());
  if (!report.complete()) return 0;
  return std::min(report.rowsInUse(), writer.window().rows);
}

}  // namespace

Terminal::Terminal() {
  layer.savedCoutBuffer = std::cout.rdbuf(&coutBuffer);
  layer.writerStream = openWriterStream();
  if (layer.writerStream != nullptr) {
    std::setvbuf(layer.writerStream, nullptr, _IONBF, 0);
    layer.savedStdout = stdout;
    stdout = layer.writerStream;
  }
  layer.terminalHeld = true;
  layer.sizeChangesSeen = TerminalMode::sizeChanges();
  layer.resumesSeen = TerminalMode::resumes();
  layer.windowEventsTold = layer.sizeChangesSeen + layer.resumesSeen;
  TerminalMode::enter();
  // Asked once the size handler is in place, so that no change of size goes unseen.
  writer.setWindow(queryWindow());
  const TerminalAbilities abilities{
      localeIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")),
      coloursWanted(std::getenv("NO_COLOR"))};
  writer.setAbilities(abilities);
  layer.halfBlocks = abilities.utf8 && abilities.colours;
}

Terminal::~Terminal() {
  coutBuffer.drain();
  if (writer.animating()) {
    writer.setAnimating(false);
  } else {
    writer.present();
  }
  flushOutput();
  TerminalMode::leave();
  layer.terminalHeld = false;
  if (layer.writerStream != nullptr) {
    stdout = layer.savedStdout;
    std::fclose(layer.writerStream);
    layer.writerStream = nullptr;
  }
  std::cout.rdbuf(layer.savedCoutBuffer);
}

void clearWindow() {
  assert(layer.terminalHeld);
  coutBuffer.drain();
  if (!layer.clearedBefore) {
    // What the user had on the window goes into the scroll-back, not away.
    layer.clearedBefore = true;
    writer.pushIntoScrollBack(rowsInUse());
  }
  writer.clearWindow();
}

void beginAnimation() {
  assert(layer.terminalHeld);
  coutBuffer.drain();
  writer.setAnimating(true);
}

void endAnimation() {
  assert(layer.terminalHeld);
  coutBuffer.drain();
  writer.setAnimating(false);
}

void beginFrame() {
  assert(layer.terminalHeld);
  assert(!writer.inFrame());
  coutBuffer.drain();
  takeWindowEvents();
  writer.beginFrame();
}

screen::Canvas& canvas() {
  assert(layer.terminalHeld);
  return writer.canvas();
}

void presentFrame() {
  assert(layer.terminalHeld);
  assert(writer.inFrame());
  writer.endFrame();
  flushOutput();
}

void writeAboveCursor(int rowsUp, int x, const std::string& text) {
  assert(layer.terminalHeld);
  coutBuffer.drain();
  if (!writer.window().isKnown()) return;
  writer.writeAboveCursor(rowsUp, x, text);
}

WindowSize windowSize() {
  assert(layer.terminalHeld);
  // A frame is drawn for the size it began with.
  if (!writer.inFrame()) takeWindowEvents();
  return writer.window();
}

bool showsHalfBlocks() { return layer.halfBlocks; }

void discardTypeAhead() {
  assert(layer.terminalHeld);
  if (!TerminalMode::inputIsTerminal()) return;
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  standardInputBytes.discard();
  standardInputBlocks.discardPutBack();
  keyDecoder.discardPending();
}

std::uint64_t tickCount() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

void sleepUntil(std::uint64_t tick) {
  for (std::uint64_t now = tickCount(); now < tick; now = tickCount()) {
    const std::uint64_t remaining = tick - now;
    struct timespec pause {};
    pause.tv_sec = static_cast<time_t>(remaining / 1000u);
    pause.tv_nsec = static_cast<long>((remaining % 1000u) * 1000000u);
    ::nanosleep(&pause, nullptr);
  }
}

namespace {

// The next key from the decoder: the two codes of a special key as one key.
Key decodedKey() {
  return nextKeyOf([] { return keyDecoder.next(); });
}

}  // namespace

Key waitForKeyUntil(std::uint64_t tick) {
  assert(layer.terminalHeld);
  if (!TerminalMode::inputIsTerminal() || layer.inputEnded) {
    sleepUntil(tick);
    return Key::of(Key::Kind::None);
  }
  for (;;) {
    // Told once; the next frame takes note of it and repaints.
    const unsigned windowEvents = TerminalMode::sizeChanges() + TerminalMode::resumes();
    if (windowEvents != layer.windowEventsTold) {
      layer.windowEventsTold = windowEvents;
      return Key::of(Key::Kind::WindowChanged);
    }
    // The input is looked at before the tick is: a pause already over (at --delay 0, or a day
    // that took longer than its pause) still takes a key that is there.
    const std::uint64_t now = tickCount();
    const std::uint64_t remaining = tick > now ? tick - now : 0;
    struct pollfd input {
      STDIN_FILENO, POLLIN, 0
    };
    // Keys read in the same block as the last one are there already: no wait for them.
    const int ready =
        keyWaiting() ? 1
                     : ::poll(&input, 1, remaining > 60000u ? 60000 : static_cast<int>(remaining));
    if (ready < 0) continue;  // a signal: looked at again above
    if (ready == 0) {
      if (tickCount() >= tick) return Key::of(Key::Kind::None);
      continue;
    }
    const Key key = decodedKey();
    if (key.kind == Key::Kind::EndOfInput) layer.inputEnded = true;
    return key;
  }
}

Key readKey() {
  assert(layer.terminalHeld);
  coutBuffer.drain();
  // While a terminal's keys already read wait to be decoded (a paste, keys typed fast), nobody
  // waits for the echo of the one before: the window is shown when the reader would wait, so
  // that a paste is taken at the pace it arrives instead of a presentation and a write per
  // key. Input that is not a terminal is read ahead whole, answers and all: there every
  // question and census is shown before its answer is read, as it always was.
  if (!TerminalMode::inputIsTerminal() || !keyWaiting()) {
    writer.beforeKeyRead();
    flushOutput();
  }
  return decodedKey();
}

}  // namespace console
