// The line-drawing characters of the board and the chart, in tables: the Unicode character the
// canvas holds for each (shown as UTF-8 on a terminal, as UTF-16 on the Windows console) and
// the ASCII character a terminal without UTF-8 gets. Constants only; no system header.
#pragma once

#include "common/canvas.h"

namespace console {
namespace box {

struct Line {
  char32_t character;
  // Plain ASCII, not the VT line-drawing set: its charset switch, cut off by a kill or a lost
  // frame, would leave the user's terminal drawing letters as lines after the program.
  char ascii;
};
inline constexpr Line LINES[] = {
    {screen::box::TOP_LEFT, '+'},    {screen::box::TOP_RIGHT, '+'},
    {screen::box::TOP_TEE, '+'},     {screen::box::BOTTOM_RIGHT, '+'},
    {screen::box::BOTTOM_LEFT, '+'}, {screen::box::BOTTOM_TEE, '+'},
    {screen::box::LEFT_TEE, '+'},    {screen::box::RIGHT_TEE, '+'},
    {screen::box::CROSS, '+'},       {screen::box::VERTICAL, '|'},
    {screen::box::HORIZONTAL, '-'},
};

}  // namespace box

// A chart's block characters and their ASCII stand-ins: a line stays a line, drawn at the top
// or the bottom of its cell, or through it.
inline constexpr box::Line BLOCKS[] = {
    {screen::block::UPPER_HALF, '"'},
    {screen::block::LOWER_HALF, '_'},
    {screen::block::FULL, '|'},
};

// The ASCII stand-in for a character outside ASCII: the line's for a box character, the
// block's for a chart's block, '?' for any other.
constexpr char asciiFor(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  for (const box::Line& line : BLOCKS) {
    if (line.character == character) return line.ascii;
  }
  for (const box::Line& line : box::LINES) {
    if (line.character == character) return line.ascii;
  }
  return '?';
}

}  // namespace console
