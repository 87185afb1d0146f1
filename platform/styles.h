// How each style of the canvas looks on a colour console, as the Windows console's text
// attributes: foreground blue 0x01, green 0x02, red 0x04, intensity 0x08; background blue
// 0x10, green 0x20, red 0x40, intensity 0x80. They are the colours' definition; the VT back end
// maps them to SGR. Constants only; no system header.
#pragma once

#include <cstdint>

#include "common/canvas.h"

namespace console {

// Light grey on black: the console's default, which text and the ruling are shown in.
inline constexpr std::uint16_t DEFAULT_ATTRIBUTE = 0x07;

constexpr std::uint16_t attributeOf(screen::Style style) {
  switch (style) {
    case screen::Style::Human: return 0x1F;         // bright white on blue
    case screen::Style::Zombie: return 0x24;        // red on green
    case screen::Style::EmptyCell: return 0x0C;     // bright red on black
    // A chart's lines, in the board's colour of each kind (the blue and the green of the
    // cells' backgrounds) on the window's own background, bright so that thin lines read.
    case screen::Style::HumanSeries: return 0x09;   // bright blue
    case screen::Style::ZombieSeries: return 0x0A;  // bright green
    // The dense board's halves take the board's colours of their cells as foreground (the
    // upper half) and background (the lower one).
    case screen::Style::HalfHuman: return 0x01;        // blue on the default background
    case screen::Style::HalfZombie: return 0x02;       // green on the default background
    case screen::Style::HumanOverZombie: return 0x21;  // blue on green
    case screen::Style::ZombieOverHuman: return 0x12;  // green on blue
    case screen::Style::Text:
    case screen::Style::Frame: break;
  }
  return DEFAULT_ATTRIBUTE;
}

}  // namespace console
