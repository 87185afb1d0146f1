// What a VT-compatible terminal needs to show the console's output: Windows text attributes
// as ANSI SGR sequences, and the code page 437 line-drawing bytes of the board as UTF-8.
// Pure functions, used by the POSIX console layer.
#pragma once

#include <cstdint>
#include <string>

namespace console {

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

// The UTF-8 form of one of the eleven code page 437 line-drawing bytes the board uses, or
// nullptr for any other byte (which is written as it is).
const char* utf8ForBoxByte(unsigned char byte);

}  // namespace console
