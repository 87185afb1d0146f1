// Answers read from any keys hold only letters, digits and spaces, at most MAX_INPUT_LENGTH of
// them, and what was echoed on the screen is exactly what the answer holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/constants.h"
#include "fuzz_bytes.h"
#include "interactive/console_input.h"
#include "platform/key_decoder.h"

namespace {

bool isAllowed(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
}

// What the echo leaves on one line of the screen: characters typed, "\b \b" erasing one.
std::string screenLine(const std::string& echo, bool& endedLine) {
  std::string line;
  endedLine = false;
  for (std::size_t i = 0; i < echo.size(); ++i) {
    if (endedLine) std::abort();  // nothing may follow the line end
    if (echo.compare(i, 3, "\b \b") == 0) {
      if (line.empty()) std::abort();  // erasing past the start of the answer
      line.pop_back();
      i += 2;
    } else if (echo[i] == '\n') {
      endedLine = true;
    } else if (isAllowed(echo[i])) {
      line += echo[i];
    } else {
      std::abort();
    }
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBytes bytes(data, size);
  console::KeyDecoder decoder(bytes);
  // A special key's two codes are one key, as the console layer hands them out.
  ConsoleInput input(
      [&decoder] { return console::nextKeyOf([&decoder] { return decoder.next(); }); });
  while (!input.atEndOfInput()) {
    char* echoed = nullptr;
    std::size_t echoedSize = 0;
    FILE* capture = open_memstream(&echoed, &echoedSize);
    FILE* screen = stdout;
    stdout = capture;
    std::string line;
    const bool enter = input.readLine(line);
    std::fflush(capture);
    stdout = screen;
    const std::string echo(echoed, echoedSize);
    std::fclose(capture);
    std::free(echoed);

    if (line.size() > static_cast<std::size_t>(MAX_INPUT_LENGTH)) std::abort();
    for (char c : line) {
      if (!isAllowed(c)) std::abort();
    }
    bool endedLine = false;
    if (screenLine(echo, endedLine) != line) std::abort();
    if (endedLine != enter) std::abort();  // the line end comes with Enter and only then
  }
  return 0;
}
