// Every escape sequence the POSIX console layer writes, by name, and what a VT-compatible
// terminal needs to show the console's output: Windows text attributes as ANSI SGR sequences,
// the code page 437 line-drawing bytes of the board as UTF-8. Constants and pure functions;
// a signal handler may write the constants (they are plain arrays).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace console {

namespace vt {

// The introducer of every control sequence below; the cursor steps are CSI n A (up), B (down),
// C (forward), D (back), CSI n G (to column n) and CSI row ; column H (to a cell), all from 1.
inline constexpr char CSI[] = "\x1b[";
inline constexpr char CURSOR_UP = 'A';
inline constexpr char CURSOR_DOWN = 'B';
inline constexpr char CURSOR_FORWARD = 'C';
inline constexpr char CURSOR_BACK = 'D';
inline constexpr char CURSOR_TO_COLUMN = 'G';
inline constexpr char CURSOR_TO_CELL = 'H';
inline constexpr char SELECT_COLOURS = 'm';

// A drawn day between these two appears at once (terminals that lack the mode ignore it).
inline constexpr char BEGIN_SYNCHRONIZED[] = "\x1b[?2026h";
inline constexpr char END_SYNCHRONIZED[] = "\x1b[?2026l";
inline constexpr char SHOW_CURSOR[] = "\x1b[?25h";
inline constexpr char HIDE_CURSOR[] = "\x1b[?25l";
// A character in the last column wraps the next one to the next row, or stays there.
inline constexpr char WRAP_ON[] = "\x1b[?7h";
inline constexpr char WRAP_OFF[] = "\x1b[?7l";
inline constexpr char CURSOR_HOME[] = "\x1b[H";
// The window, not the scroll-back.
inline constexpr char ERASE_WINDOW[] = "\x1b[2J";
inline constexpr char ERASE_REST_OF_LINE[] = "\x1b[K";
// The terminal's own colours.
inline constexpr char RESET_COLOURS[] = "\x1b[0m";
// CAN: aborts an escape sequence in progress, so that one cut short does not swallow the next.
inline constexpr char CANCEL[] = "\x18";
// Asks where the cursor is; the terminal answers CSI row ; column R on the input.
inline constexpr char REPORT_CURSOR_POSITION[] = "\x1b[6n";
inline constexpr char CURSOR_POSITION_REPORT = 'R';

// The length of a sequence given as a string literal or as the result of join.
template <class Sequence>
struct SequenceLength;
template <std::size_t Size>
struct SequenceLength<char[Size]> {
  static constexpr std::size_t value = Size - 1;
};
template <std::size_t Size>
struct SequenceLength<std::array<char, Size>> {
  static constexpr std::size_t value = Size - 1;
};

// The sequences one after another, as one array that ends in a 0 (a constant, so a signal
// handler may write it).
template <class... Sequences>
constexpr std::array<char, (SequenceLength<Sequences>::value + ... + 1)> join(
    const Sequences&... sequences) {
  std::array<char, (SequenceLength<Sequences>::value + ... + 1)> joined{};
  std::size_t at = 0;
  auto append = [&joined, &at](const auto& sequence, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) joined[at++] = sequence[i];
  };
  (append(sequences, SequenceLength<Sequences>::value), ...);
  return joined;
}

// What the program turns on while it runs, and what gives the user's terminal back from any
// state, even halfway through a drawn day: each mode above back to the terminal's default.
inline constexpr auto RESTORE_TERMINAL =
    join(END_SYNCHRONIZED, RESET_COLOURS, WRAP_ON, SHOW_CURSOR);

}  // namespace vt

// The SGR colour codes of a Windows text attribute: foreground 30-37, or 90-97 with intensity;
// background 40-47, or 100-107 with intensity. The default attribute (0x07) is the terminal's
// own colours (39 and 49), and so is a black background (background bits 0), so that the board
// reads right on light colour schemes too.
struct SgrColours {
  int foreground;
  int background;
  bool operator==(const SgrColours& other) const {
    return foreground == other.foreground && background == other.background;
  }
};
SgrColours sgrColours(std::uint16_t attribute);

// The SGR sequence that selects a Windows text attribute from any state. The default
// attribute becomes a plain reset, so the user's own terminal colours come back.
std::string sgrForAttribute(std::uint16_t attribute);

// Appends the shortest SGR sequence that changes the colours in force from `from` (unknown
// when fromKnown is false) to `to`; nothing when they already are.
void appendSgrChange(std::uint16_t from, bool fromKnown, std::uint16_t to, std::string& out);

// Appends a character of the canvas: in UTF-8, or for a terminal without UTF-8 in ASCII (the
// ruling as + - |). Returns the bytes appended.
std::size_t appendCharacter(char32_t character, bool utf8, std::string& out);
// The bytes appendCharacter would append.
std::size_t characterCost(char32_t character, bool utf8);

}  // namespace console
