// Any bytes decode into keys of the reader's vocabulary, the extended prefix is always followed
// by its code, and decoding ends at the end of input.
#include <cstdint>
#include <cstdlib>

#include "fuzz_bytes.h"
#include "platform/console.h"
#include "platform/key_decoder.h"

namespace {

bool isKeyAfterDecoding(int key) {
  if (key == console::KEY_ENTER || key == console::KEY_BACKSPACE || key == console::KEY_ESCAPE ||
      key == console::KEY_EXTENDED_PREFIX || key == console::KEY_UNACCEPTED) {
    return true;
  }
  // Other keys are single ASCII bytes, never a raw CR, LF or DEL.
  return key >= 0 && key < 0x80 && key != '\r' && key != '\n' && key != 0x7F;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBytes bytes(data, size);
  console::KeyDecoder decoder(bytes);
  std::size_t keys = 0;
  for (int key = decoder.next(); key != console::END_OF_INPUT; key = decoder.next()) {
    if (!isKeyAfterDecoding(key)) std::abort();
    if (key == console::KEY_EXTENDED_PREFIX) {
      const int code = decoder.next();
      if (code < 0 || code > 0xFF) std::abort();
      ++keys;
    }
    // Every key but an extended code consumes at least one byte.
    if (++keys > 2 * size + 2) std::abort();
  }
  return 0;
}
