// What a VT-compatible terminal needs to show the console's output: Windows text attributes
// as ANSI SGR sequences, and the code page 437 line-drawing bytes of the board as UTF-8.
// Pure functions, used by the POSIX console layer.
#pragma once

#include <cstdint>
#include <string>

namespace console {

// The SGR sequence that selects a Windows text attribute. The default attribute (0x07) becomes
// a plain reset, so the user's own terminal colours come back.
std::string sgrForAttribute(std::uint16_t attribute);

// The UTF-8 form of one of the eleven code page 437 line-drawing bytes the board uses, or
// nullptr for any other byte (which is written as it is).
const char* utf8ForBoxByte(unsigned char byte);

}  // namespace console
