// A console for the unit tests of the world and the run control, linked instead of a platform
// back end: each call of platform/console.h is recorded as a readable mark written into
// std::cout, in order with the text the caller writes there, so that a test capturing std::cout
// reads one transcript of what the rules asked the console to show. No terminal is touched.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console.h"

namespace fake_console {

// The marks the calls leave in std::cout. Every mark is one "<...>"; the world writes no '<'.
std::string attributeMark(std::uint16_t attribute);  // "<attr 1F>"
std::string cursorMark(int x, int y);                // "<at 0,1>"
inline constexpr char CLEAR_MARK[] = "<clear>";
inline constexpr char BEGIN_FRAME_MARK[] = "<frame>";
inline constexpr char PRESENT_FRAME_MARK[] = "</frame>";
inline constexpr char HIDE_CURSOR_MARK[] = "<hide cursor>";
inline constexpr char SHOW_CURSOR_MARK[] = "<show cursor>";

// The text of a transcript with every mark taken out.
std::string withoutMarks(const std::string& transcript);

// What windowSize() reports from now on (unknown at first, as for output to a file).
void setWindowSize(console::WindowSize size);

}  // namespace fake_console
