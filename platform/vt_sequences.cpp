#include "platform/vt_sequences.h"

namespace console {
namespace {

// Windows numbers the colour bits blue = 1, green = 2, red = 4; ANSI red = 1, green = 2,
// blue = 4.
int ansiColourIndex(int windowsColour) {
  return ((windowsColour & 0x1) << 2) | (windowsColour & 0x2) | ((windowsColour & 0x4) >> 2);
}

}  // namespace

std::string sgrForAttribute(std::uint16_t attribute) {
  if ((attribute & 0xFF) == 0x07) return "\x1b[0m";
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  const int foregroundBase = (attribute & 0x08) ? 90 : 30;
  const int backgroundBase = (attribute & 0x80) ? 100 : 40;
  return "\x1b[" + std::to_string(foregroundBase + ansiColourIndex(foreground)) + ";" +
         std::to_string(backgroundBase + ansiColourIndex(background)) + "m";
}

const char* utf8ForBoxByte(unsigned char byte) {
  switch (byte) {
    case 0xDA: return "\u250C";  // ┌
    case 0xBF: return "\u2510";  // ┐
    case 0xC2: return "\u252C";  // ┬
    case 0xD9: return "\u2518";  // ┘
    case 0xC0: return "\u2514";  // └
    case 0xC3: return "\u251C";  // ├
    case 0xB4: return "\u2524";  // ┤
    case 0xC1: return "\u2534";  // ┴
    case 0xC5: return "\u253C";  // ┼
    case 0xB3: return "\u2502";  // │
    case 0xC4: return "\u2500";  // ─
    default: return nullptr;
  }
}

}  // namespace console
