// The board's line-drawing characters, in one table: the code page 437 byte the world writes
// for each, the Unicode box-drawing character each platform shows it as (UTF-8 on a terminal,
// UTF-16 on the Windows console), and the ASCII character a terminal without UTF-8 gets.
// Constants only; no system header.
#pragma once

#include <cstddef>

namespace console {
namespace box {

// The code page 437 bytes of a ruled grid.
inline constexpr char TOP_LEFT = '\xDA';
inline constexpr char TOP_RIGHT = '\xBF';
inline constexpr char TOP_TEE = '\xC2';
inline constexpr char BOTTOM_RIGHT = '\xD9';
inline constexpr char BOTTOM_LEFT = '\xC0';
inline constexpr char BOTTOM_TEE = '\xC1';
inline constexpr char LEFT_TEE = '\xC3';
inline constexpr char RIGHT_TEE = '\xB4';
inline constexpr char CROSS = '\xC5';
inline constexpr char VERTICAL = '\xB3';
inline constexpr char HORIZONTAL = '\xC4';

struct Line {
  char byte;
  char32_t character;
  // Plain ASCII, not the VT line-drawing set: its charset switch, cut off by a kill or a lost
  // frame, would leave the user's terminal drawing letters as lines after the program.
  char ascii;
};
inline constexpr Line LINES[] = {
    {TOP_LEFT, U'\u250C', '+'},      // ┌
    {TOP_RIGHT, U'\u2510', '+'},     // ┐
    {TOP_TEE, U'\u252C', '+'},       // ┬
    {BOTTOM_RIGHT, U'\u2518', '+'},  // ┘
    {BOTTOM_LEFT, U'\u2514', '+'},   // └
    {BOTTOM_TEE, U'\u2534', '+'},    // ┴
    {LEFT_TEE, U'\u251C', '+'},      // ├
    {RIGHT_TEE, U'\u2524', '+'},     // ┤
    {CROSS, U'\u253C', '+'},         // ┼
    {VERTICAL, U'\u2502', '|'},      // │
    {HORIZONTAL, U'\u2500', '-'},    // ─
};

}  // namespace box

// The character one of the line bytes stands for, or 0 for any other byte.
constexpr char32_t boxCharacterFor(unsigned char byte) {
  for (const box::Line& line : box::LINES) {
    if (static_cast<unsigned char>(line.byte) == byte) return line.character;
  }
  return 0;
}

}  // namespace console
