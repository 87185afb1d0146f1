/*
 * Turns Windows text attributes into SGR sequences and canvas characters into UTF-8 or ASCII
 * bytes. An attribute first becomes a pair of colour codes; a change is then found by comparing
 * the wanted pair with the one in force. Nothing is remembered between calls, so the caller tracks
 * the attribute in force or says that it is unknown.
 */
#include "platform/vt/vt_sequences.h"

#include <array>

#include "platform/box_drawing.h"
#include "platform/console.h"
#include "platform/styles.h"

namespace console {
namespace {

constexpr int DEFAULT_FOREGROUND = 39;
constexpr int DEFAULT_BACKGROUND = 49;

// Windows numbers the colour bits blue = 1, green = 2, red = 4; ANSI red = 1, green = 2,
// blue = 4.
int ansiColourIndex(int windowsColour) {
  // Green keeps its place while blue and red swap: 6 (red and green) becomes 2 | 1 = 3.
  return ((windowsColour & 0x1) << 2) | (windowsColour & 0x2) | ((windowsColour & 0x4) >> 2);
}

// SGR codes have two or three digits.
void appendNumber(int value, std::string& out) {
  if (value >= 100) out += static_cast<char>('0' + value / 100);
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

SgrColours sgrColours(std::uint16_t attribute) {
  if ((attribute & 0xFF) == DEFAULT_ATTRIBUTE) return {DEFAULT_FOREGROUND, DEFAULT_BACKGROUND};
  // 0x1E gives 90 + 3 = 93 here and, from its high four bits, background 40 + 4 = 44.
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
  const SgrColours current = sgrColours(from);
  // Codes are compared, not attributes, so two attributes that differ only above the low byte
  // append nothing.
  if (fromKnown && target == current) return;
  if (target == SgrColours{DEFAULT_FOREGROUND, DEFAULT_BACKGROUND}) {
    out += vt::RESET_COLOURS;
    return;
  }
  out += vt::CSI;
  const bool foregroundChanges = !fromKnown || target.foreground != current.foreground;
  const bool backgroundChanges = !fromKnown || target.background != current.background;
  if (fromKnown && foregroundChanges != backgroundChanges) {
    // One of the two changes: name just that one.
    appendNumber(foregroundChanges ? target.foreground : target.background, out);
  } else if (target.background == DEFAULT_BACKGROUND) {
    // A reset brings the default background back for free.
    out += "0;";
    // The foreground must follow the 0, which would undo it: from 0x1E to 0x0C this writes 0;91, a
    // byte less than 91;49.
    appendNumber(target.foreground, out);
  } else {
    appendNumber(target.foreground, out);
    out += ';';
    appendNumber(target.background, out);
  }
  out += vt::SELECT_COLOURS;
}

std::size_t characterCost(char32_t character, bool utf8) {
  if (character < 0x80 || !utf8) return 1;
  if (character < 0x800) return 2;
  return character < 0x10000 ? 3 : 4;
}

std::size_t appendCharacter(char32_t character, bool utf8, std::string& out) {
  if (character < 0x80 || !utf8) {
    out += asciiFor(character);
    return 1;
  }
  // From here the length is 2 to 4, so the first two entries of LEAD are never read.
  const std::size_t length = characterCost(character, utf8);
  // The lead byte carries the length; each following byte six bits, the highest first.
  static constexpr unsigned char LEAD[] = {0, 0, 0xC0, 0xE0, 0xF0};
  // U+2500 has length 3: 0xE0 | 0x2 gives E2, then the loop adds 94 and 80.
  out += static_cast<char>(LEAD[length] | (character >> (6 * (length - 1))));
  for (std::size_t i = length - 1; i > 0; --i) {
    out += static_cast<char>(0x80 | ((character >> (6 * (i - 1))) & 0x3F));
  }
  return length;
}

}  // namespace console
