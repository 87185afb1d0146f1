/*
 * Both answers come only from the strings passed in, and a null pointer counts the same as an
 * empty string.
 */
#include "platform/terminal_abilities.h"

#include <cctype>
#include <string>

namespace console {
namespace {

bool isSet(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

}  // namespace

bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* name = isSet(lcAll) ? lcAll : isSet(lcCtype) ? lcCtype : isSet(lang) ? lang : "";
  // language[_territory][.codeset][@modifier]; the codeset's spelling varies ("UTF-8",
  // "utf8"), so compare it without case, dashes or underscores.
  const std::string locale = name;
  const std::size_t dot = locale.find('.');
  if (dot == std::string::npos) return false;
  // Without a modifier this is npos and the loop runs to the end; "de_DE.UTF-8@euro" gives dot 5,
  // at 11 and "utf8".
  const std::size_t at = locale.find('@', dot);
  std::string codeset;
  for (std::size_t i = dot + 1; i < locale.size() && i < at; ++i) {
    const char c = locale[i];
    if (c == '-' || c == '_') continue;
    // A negative char would be undefined behaviour in tolower, hence the unsigned cast.
    codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return codeset == "utf8";
}

bool coloursWanted(const char* noColor) { return !isSet(noColor); }

}  // namespace console
