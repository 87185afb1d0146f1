/*
 * Turns the raw bytes a PtySession has collected into facts a test can check. The waiting
 * functions read until enough frame endings have arrived and give back byte positions in the
 * output. Such a position can be passed to screenOf, which replays the bytes up to it into a
 * VtScreen, and the census, board and status readers then pick text and glyphs off that screen.
 * The piped runs stand apart: they use plain pipes and fork, without a terminal.
 */
#include "program_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <regex>

// With n = 0 this returns `from` unchanged. A frame ending that is still incomplete counts as not
// found, so callers can retry with more output.
std::size_t afterFrames(const std::string& output, std::size_t from, int n) {
  std::size_t at = from;
  for (int i = 0; i < n; ++i) {
    at = output.find(FRAME_ENDS, at);
    if (at == std::string::npos) return at;
    // sizeof counts the closing NUL of the array, which is not in the output: 9 - 1 = 8 bytes are
    // skipped.
    at += sizeof FRAME_ENDS - 1;
  }
  return at;
}

std::size_t waitForFrames(PtySession& session, std::size_t from, int n,
                          std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Counting restarts at `from` on every pass and comes before the deadline check, so an ending
    // split over two reads is found, and frames already received count even with no time left.
    const std::size_t at = afterFrames(session.output(), from, n);
    if (at != std::string::npos) return at;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::string::npos;
    // Whatever arrives next: the frame's end is looked for again.
    session.waitFor(FRAME_ENDS, std::min(left, std::chrono::milliseconds(50)),
                    session.output().size());
  }
}

std::size_t startAndDrawDays(PtySession& session, int n) {
  if (!session.waitFor(START, std::chrono::milliseconds(5000))) return std::string::npos;
  session.send("y\r");
  return waitForFrames(session, 0, n, std::chrono::milliseconds(5000));
}

// Replays the output twice, up to `length` and up to the first clearing, and subtracts: 1 scroll
// in total with 1 before the clearing gives 0.
int scrollsSinceCleared(const std::string& output, int columns, int rows, std::size_t length) {
  const std::size_t cleared = output.find(CLEARING);
  if (cleared == std::string::npos) return -1;
  return screenOf(output, columns, rows, length).scrolls() -
         screenOf(output, columns, rows, cleared).scrolls();
}

pid_t startWithInput(const Command& program, const std::string& input, int output, int otherEnd) {
  int in[2];
  if (::pipe(in) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    // The child must drop its copy of in[1] too: while it holds a write end of its own input pipe,
    // it would never read the end of input.
    for (int end : {in[0], in[1], output, otherEnd}) ::close(end);
    execCommand(program);
    ::_exit(127);
  }
  ::close(in[0]);
  // Small input fits the pipe: write it all, then close it for the end of input.
  const bool written = ::write(in[1], input.data(), input.size()) ==
                       static_cast<ssize_t>(input.size());
  ::close(in[1]);
  return written ? child : -1;
}

// The output is read to its end before waitpid, since a child that writes more than the pipe holds
// would block and never exit. The parent closes its own copy of out[1] first, or the read would
// never see the end.
std::string runPiped(const Command& program, const std::string& input, int& status) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = startWithInput(program, input, out[1], out[0]);
  ::close(out[1]);
  std::string output;
  char buffer[65536];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  ::waitpid(child, &status, 0);
  return output;
}

// The byte goes in as a typed key, so the terminal's current mode decides whether it becomes a
// signal or plain input. The exit status is dropped.
void endWithCtrlC(PtySession& session) {
  session.send("\x03");
  session.waitForExit(std::chrono::milliseconds(5000));
}

// The timeout applies to each of the two waits, so the call may take up to twice as long.
std::size_t waitForRepaint(PtySession& session, std::size_t from,
                           std::chrono::milliseconds timeout) {
  if (!session.waitFor(CLEARING, timeout, from)) return std::string::npos;
  return waitForFrames(session, session.output().find(CLEARING, from), 1, timeout);
}

VtScreen screenOf(const std::string& output, int columns, int rows, std::size_t length) {
  VtScreen screen(columns, rows);
  screen.feed(output.substr(0, length));
  return screen;
}

// Each resize takes effect between two slices of output: with changes at 100 and 250, bytes 0 to
// 99 are fed at the first size, 100 to 249 at the second, the rest at the third. The positions
// must ascend and lie within the output.
VtScreen screenOf(const std::string& output, int columns, int rows,
                  const std::vector<Resize>& resizes) {
  VtScreen screen(columns, rows);
  std::size_t fed = 0;
  for (const Resize& resize : resizes) {
    screen.feed(output.substr(fed, resize.at - fed));
    screen.resize(resize.columns, resize.rows);
    fed = resize.at;
  }
  screen.feed(output.substr(fed));
  return screen;
}

// The search moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

int rowStartingWith(const VtScreen& screen, const std::string& prefix) {
  for (int y = 0; y < screen.rows(); ++y) {
    if (screen.row(y).compare(0, prefix.size(), prefix) == 0) return y;
  }
  return -1;
}

int censusCount(const VtScreen& screen, const std::string& label) {
  const int y = rowStartingWith(screen, label + ": ");
  if (y < 0) return -1;
  std::smatch number;
  // The match keeps iterators into this string, so it needs a name that outlives the regex call.
  // Cutting off the outcome lets the pattern match the whole line.
  const std::string line = censusLine(screen, y);
  if (!std::regex_match(line, number, std::regex(label + ": (\\d+)"))) return -1;
  return std::stoi(number[1]);
}

// Without a gap, find gives npos and substr returns the whole row.
std::string censusLine(const VtScreen& screen, int y) {
  const std::string row = screen.row(y);
  return row.substr(0, row.find(std::string(OUTCOME_GAP, ' ')));
}

std::string outcomeBeside(const VtScreen& screen) {
  const int y = rowStartingWith(screen, "Human Count: ");
  if (y < 0) return "";
  const std::string row = screen.row(y);
  const std::size_t gap = row.find(std::string(OUTCOME_GAP, ' '));
  if (gap == std::string::npos) return "";
  return row.substr(row.find_first_not_of(' ', gap));
}

namespace {

// A letter in the wrong colours falls through to others, so a test for zero others checks the
// colours as well. For a blank only the background matters.
void tell(const VtScreen::Cell& cell, Glyphs& glyphs) {
  if (cell.character == "H" && cell.foreground == 97 && cell.background == 44) {
    ++glyphs.humans;
  } else if (cell.character == "Z" && cell.foreground == 31 && cell.background == 42) {
    ++glyphs.zombies;
  } else if (cell.character == " " && cell.background == 49) {
    ++glyphs.blanks;
  } else {
    ++glyphs.others;
  }
}

}  // namespace

Glyphs ruledBoardGlyphs(const VtScreen& screen, int top, int gridSize) {
  Glyphs glyphs;
  for (int y = 0; y < gridSize; ++y) {
    // Rules take the even offsets and cells the odd ones: with top 2 and a grid of 20, the last
    // cell is at column 39, row 41, and the bottom rule on row 42.
    for (int x = 0; x < gridSize; ++x) tell(screen.at(1 + 2 * x, top + 1 + 2 * y), glyphs);
  }
  return glyphs;
}

Glyphs compactBoardGlyphs(const VtScreen& screen, int top, int gridSize) {
  Glyphs glyphs;
  for (int y = 0; y < gridSize; ++y) {
    for (int x = 0; x < gridSize; ++x) {
      // Two columns a cell: the glyph, then a blank in the same colours.
      const VtScreen::Cell& glyph = screen.at(2 * x, top + y);
      const VtScreen::Cell& blank = screen.at(2 * x + 1, top + y);
      if (blank.character == " " && blank.foreground == glyph.foreground &&
          blank.background == glyph.background) {
        tell(glyph, glyphs);
      } else {
        // A pair whose second column differs counts once, as other, so the four counts still add
        // up to gridSize squared.
        ++glyphs.others;
      }
    }
  }
  return glyphs;
}

// Text after the two counts is allowed. When the row does not match, humans and zombies keep their
// old values.
bool statusCounts(const VtScreen& screen, int y, int& humans, int& zombies) {
  std::smatch counts;
  const std::string row = screen.row(y);
  if (!std::regex_search(row, counts, std::regex("^Humans (\\d+)  Zombies (\\d+)"))) {
    return false;
  }
  humans = std::stoi(counts[1]);
  zombies = std::stoi(counts[2]);
  return true;
}
