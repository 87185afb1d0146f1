// What the end-to-end tests share: the program's questions, where its drawn days begin and
// end in its output, and the window a VtScreen makes of that output, read the way a user
// reads it (the census lines, the glyphs of the board and their colours).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "pty_session.h"
#include "vt_screen.h"

inline const char START[] = "Ready to start the simulation? (Y or N): ";
inline const char RESTART[] = "Simulation Ended: Run the simulation again? (Y or N): ";
inline const char FAILURE[] =
    "INPUT FAILURE: Please try again. (Only letters and spaces are permitted.) ";
// Every drawn day is wrapped in synchronized output.
inline const char FRAME_BEGINS[] = "\x1b[?2026h";
inline const char FRAME_ENDS[] = "\x1b[?2026l";
// How the program clears the window.
inline const char CLEARING[] = "\x1b[H\x1b[2J";

// The program as the tests run it: the one build, with options for what each test needs.
// Seed 14 is replayable, and its runs 0 to 7 (the seeds 14 to 21) each last all 1000 days
// (zombie-city --batch 8 --seed 14 shows it), so that a session's runs are long and repeat.
inline const Command PROGRAM = {PROGRAM_PATH};
// 1 ms a day: long runs are quick.
inline const Command FAST_PROGRAM = {PROGRAM_PATH, "--delay", "1", "--seed", "14"};
// The same, painting every day in full: what drawing only the changed cells must look like.
inline const Command FULL_REPAINT_PROGRAM = {PROGRAM_PATH, "--delay", "1", "--seed", "14",
                                             "--full-repaint"};
// Days 4 ms apart: keys typed at the start of a run are typed well before its end.
inline const Command TYPE_AHEAD_PROGRAM = {PROGRAM_PATH, "--delay", "4", "--seed", "14"};
// Days 20 ms apart: a run lasts long enough for a test to resize, stop or signal it.
inline const Command SLOW_PROGRAM = {PROGRAM_PATH, "--delay", "20", "--seed", "14"};
// A city of 100 x 100 and a single day, whose frame is larger than a pipe's buffer.
inline const Command LARGE_CITY_PROGRAM = {PROGRAM_PATH, "--size",  "100", "--humans", "2500",
                                           "--zombies",  "125",     "--delay", "1",
                                           "--days",     "1",       "--seed",  "14"};

// The position just after the n-th frame that ends at or after `from`, or npos.
std::size_t afterFrames(const std::string& output, std::size_t from, int n);
// Reads until n frames have ended after `from`; the position after the n-th, or npos.
std::size_t waitForFrames(PtySession& session, std::size_t from, int n,
                          std::chrono::milliseconds timeout);

// Answers the start question once it is asked and reads until n days are drawn; the position
// after the n-th, or npos.
std::size_t startAndDrawDays(PtySession& session, int n);

// A day's window, and whether it scrolled: the scrolls of the screen after `length` bytes
// less those there were when the first run cleared the window (the Enter that answered the
// question may have scrolled it), or -1 if it never did.
int scrollsSinceCleared(const std::string& output, int columns, int rows, std::size_t length);

// Starts program with input on a pipe as its standard input and `output` as its standard
// output; the child closes `otherEnd` (the caller's end of output's pipe or socket).
pid_t startWithInput(const Command& program, const std::string& input, int output, int otherEnd);
// Runs program with input on a pipe as its standard input and its standard output into a
// pipe; returns all it wrote, and its wait status in status.
std::string runPiped(const Command& program, const std::string& input, int& status);

// When a test does something to the program: at the start question, or during a run.
enum class Moment { AtTheQuestion, DuringARun };
inline std::string nameOf(Moment moment) {
  return moment == Moment::DuringARun ? "DuringARun" : "AtTheQuestion";
}

// Ends a program that a test leaves running, as a user would: Ctrl-C.
void endWithCtrlC(PtySession& session);

// Reads until the program repaints the whole window after `from` (it clears the window, then
// draws a day); the position after that day, or npos.
std::size_t waitForRepaint(PtySession& session, std::size_t from,
                           std::chrono::milliseconds timeout);

// The window a terminal of that size shows after the first `length` bytes of output.
VtScreen screenOf(const std::string& output, int columns, int rows,
                  std::size_t length = std::string::npos);

// A change of the window's size, `at` bytes into the output.
struct Resize {
  std::size_t at;
  int columns;
  int rows;
};
// The window a terminal of that size shows after all of output, resized on the way.
VtScreen screenOf(const std::string& output, int columns, int rows,
                  const std::vector<Resize>& resizes);

// How many times `what` occurs in text.
int occurrences(const std::string& text, const std::string& what);

// The first row of the screen whose text starts with prefix, or -1.
int rowStartingWith(const VtScreen& screen, const std::string& prefix);
// The number after "Human Count: " or "Zombie Count: " on the screen's census, or -1.
int censusCount(const VtScreen& screen, const std::string& label);
// The census stands at the left; how the run ended stands beside it on the humans' row, at
// least OUTCOME_GAP blanks to the right. Row y without the outcome, and the outcome alone ("" if
// there is none).
inline constexpr std::size_t OUTCOME_GAP = 4;
std::string censusLine(const VtScreen& screen, int y);
std::string outcomeBeside(const VtScreen& screen);

// The cells of a drawn board as a user tells them apart: H in bright white on blue, Z in red
// on green, a blank on the terminal's own background, and anything else.
struct Glyphs {
  int humans = 0;
  int zombies = 0;
  int blanks = 0;
  int others = 0;
};
// The ruled board's cells, with its top rule on row `top`.
Glyphs ruledBoardGlyphs(const VtScreen& screen, int top, int gridSize);
// The compact board's cells (two columns each), its first grid row on row `top`.
Glyphs compactBoardGlyphs(const VtScreen& screen, int top, int gridSize);
// The counts of humans and zombies the status line on row y shows; false if it shows none.
bool statusCounts(const VtScreen& screen, int y, int& humans, int& zombies);
