/*
 * Turns Windows text attributes into the shortest SGR colour changes, and looks up the UTF-8 text
 * for line-drawing bytes. Both the full selection and the change between two attributes go through
 * one function, which compares pairs of colour codes. The lookup is independent of the colours,
 * and no state is kept between calls.
 */
#include "platform/vt_sequences.h"

#include "platform/console.h"

namespace console {
namespace {

constexpr int DEFAULT_FOREGROUND = 39;
constexpr int DEFAULT_BACKGROUND = 49;

// Windows numbers the colour bits blue = 1, green = 2, red = 4; ANSI red = 1, green = 2,
// blue = 4.
int ansiColourIndex(int windowsColour) {
  return ((windowsColour & 0x1) << 2) | (windowsColour & 0x2) | ((windowsColour & 0x4) >> 2);
}

// SGR codes have two or three digits.
void appendNumber(int value, std::string& out) {
  // 107 is written as 1, 0, 7, while 44 skips the hundreds; a value of 1000 or more would not come
  // out as digits.
  if (value >= 100) out += static_cast<char>('0' + value / 100);
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

SgrColours sgrColours(std::uint16_t attribute) {
  // Only the exact default takes this path: 0x17 has the same foreground bits but gets an explicit
  // 37 on 44.
  if ((attribute & 0xFF) == DEFAULT_ATTRIBUTE) return {DEFAULT_FOREGROUND, DEFAULT_BACKGROUND};
  const int foreground = ((attribute & 0x08) ? 90 : 30) + ansiColourIndex(attribute & 0x07);
  if ((attribute & 0xF0) == 0) return {foreground, DEFAULT_BACKGROUND};
  const int background = ((attribute & 0x80) ? 100 : 40) + ansiColourIndex((attribute >> 4) & 0x07);
  return {foreground, background};
}

std::string sgrForAttribute(std::uint16_t attribute) {
  std::string out;
  appendSgrChange(0, false, attribute, out);
  return out;
}

void appendSgrChange(std::uint16_t from, bool fromKnown, std::uint16_t to, std::string& out) {
  const SgrColours target = sgrColours(to);
  // Computed even when the colours in force are unknown; each use below is guarded by fromKnown.
  const SgrColours current = sgrColours(from);
  if (fromKnown && target == current) return;
  if (target == SgrColours{DEFAULT_FOREGROUND, DEFAULT_BACKGROUND}) {
    out += "\x1b[0m";
    return;
  }
  out += "\x1b[";
  const bool foregroundChanges = !fromKnown || target.foreground != current.foreground;
  const bool backgroundChanges = !fromKnown || target.background != current.background;
  // Equal flags mean that both colours change, since no change at all has returned above. From
  // 0x1E to 0x1C only the foreground differs, so just 91 is written.
  if (fromKnown && foregroundChanges != backgroundChanges) {
    // One of the two changes: name just that one.
    appendNumber(foregroundChanges ? target.foreground : target.background, out);
  } else if (target.background == DEFAULT_BACKGROUND) {
    // A reset brings the default background back for free.
    out += "0;";
    appendNumber(target.foreground, out);
  } else {
    // No reset is needed, as both colours are named and replace whatever was in force.
    appendNumber(target.foreground, out);
    out += ';';
    appendNumber(target.background, out);
  }
  out += 'm';
}

const char* utf8ForBoxByte(unsigned char byte) {
  // The results are string literals: they live as long as the program and the caller must not free
  // them.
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
