// The board's line-drawing bytes: the world writes the eleven code page 437 bytes of a ruled
// grid, and each platform shows them as the Unicode box-drawing characters they stand for
// (UTF-8 on a terminal, UTF-16 on the Windows console). One table for both.
#pragma once

namespace console {

// The character one of the eleven line bytes stands for, or 0 for any other byte.
constexpr char32_t boxCharacterFor(unsigned char byte) {
  switch (byte) {
    case 0xDA: return U'\u250C';  // ┌
    case 0xBF: return U'\u2510';  // ┐
    case 0xC2: return U'\u252C';  // ┬
    case 0xD9: return U'\u2518';  // ┘
    case 0xC0: return U'\u2514';  // └
    case 0xC3: return U'\u251C';  // ├
    case 0xB4: return U'\u2524';  // ┤
    case 0xC1: return U'\u2534';  // ┴
    case 0xC5: return U'\u253C';  // ┼
    case 0xB3: return U'\u2502';  // │
    case 0xC4: return U'\u2500';  // ─
    default: return 0;
  }
}

}  // namespace console
