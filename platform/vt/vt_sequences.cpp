#include "platform/vt/vt_sequences.h"

#include <array>

#include "platform/box_drawing.h"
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
  if (value >= 100) out += static_cast<char>('0' + value / 100);
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

SgrColours sgrColours(std::uint16_t attribute) {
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
  const SgrColours current = sgrColours(from);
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
    appendNumber(target.foreground, out);
  } else {
    appendNumber(target.foreground, out);
    out += ';';
    appendNumber(target.background, out);
  }
  out += vt::SELECT_COLOURS;
}

const char* utf8ForBoxByte(unsigned char byte) {
  // The box characters all lie in U+2500..U+257F: three bytes of UTF-8 each.
  static const auto table = [] {
    struct Utf8 {
      char bytes[4] = {};
    };
    std::array<Utf8, 256> utf8{};
    for (int i = 0; i < 256; ++i) {
      const char32_t box = boxCharacterFor(static_cast<unsigned char>(i));
      if (box == 0) continue;
      utf8[i].bytes[0] = static_cast<char>(0xE0 | (box >> 12));
      utf8[i].bytes[1] = static_cast<char>(0x80 | ((box >> 6) & 0x3F));
      utf8[i].bytes[2] = static_cast<char>(0x80 | (box & 0x3F));
    }
    return utf8;
  }();
  return table[byte].bytes[0] != 0 ? table[byte].bytes : nullptr;
}

const char* asciiForBoxByte(unsigned char byte) {
  static const auto table = [] {
    struct Ascii {
      char bytes[2] = {};
    };
    std::array<Ascii, 256> ascii{};
    for (const box::Line& line : box::LINES) {
      ascii[static_cast<unsigned char>(line.byte)].bytes[0] = line.ascii;
    }
    return ascii;
  }();
  return table[byte].bytes[0] != 0 ? table[byte].bytes : nullptr;
}

}  // namespace console
