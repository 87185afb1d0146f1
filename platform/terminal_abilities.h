// What the user's terminal can be sent, decided once at the start from the environment: UTF-8
// (the locale's character set) and colours (NO_COLOR). Plain data and a pure function; the
// caller reads the environment and passes the variables in (null for one that is not set).
#pragma once

namespace console {

struct TerminalAbilities {
  // The board's ruling in box-drawing characters as UTF-8; otherwise in ASCII.
  bool utf8 = true;
  // Colour sequences; otherwise every attribute is the terminal's own colours.
  bool colours = true;
};

// Whether the locale's character set is UTF-8, as setlocale(LC_CTYPE, "") and
// nl_langinfo(CODESET) would tell: the first of LC_ALL, LC_CTYPE and LANG that is set and not
// empty names the locale; "C", "POSIX" and a name without ".codeset" are not UTF-8.
bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// Colours unless NO_COLOR is set and not empty (https://no-color.org).
bool coloursWanted(const char* noColor);

}  // namespace console
