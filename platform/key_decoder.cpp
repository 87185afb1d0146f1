#include "platform/key_decoder.h"

#include "platform/console.h"

namespace console {
namespace {

constexpr int ESC = 0x1B;

// Codes the Windows console gives the second key of arrows and the like.
constexpr int CODE_UP = ARROW_UP, CODE_DOWN = ARROW_DOWN, CODE_RIGHT = ARROW_RIGHT,
              CODE_LEFT = ARROW_LEFT;
constexpr int CODE_HOME = 71, CODE_END = 79, CODE_INSERT = 82, CODE_DELETE = 83;
constexpr int CODE_PAGE_UP = 73, CODE_PAGE_DOWN = 81, CODE_F1 = 59, CODE_UNKNOWN = 0;

int codeForFinalByte(int final) {
  switch (final) {
    case 'A': return CODE_UP;
    case 'B': return CODE_DOWN;
    case 'C': return CODE_RIGHT;
    case 'D': return CODE_LEFT;
    case 'H': return CODE_HOME;
    case 'F': return CODE_END;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return CODE_F1 + (final - 'P');
    default: return CODE_UNKNOWN;
  }
}

// "ESC [ n ~" keys, by their first parameter.
int codeForTildeKey(int number) {
  switch (number) {
    case 1:
    case 7: return CODE_HOME;
    case 2: return CODE_INSERT;
    case 3: return CODE_DELETE;
    case 4:
    case 8: return CODE_END;
    case 5: return CODE_PAGE_UP;
    case 6: return CODE_PAGE_DOWN;
    default:
      if (number >= 11 && number <= 15) return CODE_F1 + (number - 11);
      return CODE_UNKNOWN;
  }
}

bool isContinuationByte(int byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

int KeyDecoder::next() {
  if (pendingKey_ >= 0) {
    int key = pendingKey_;
    pendingKey_ = -1;
    return key;
  }
  int byte = nextByte(-1);
  if (afterCarriageReturn_) {
    // A line ended CR LF (a file from Windows, say) is one Enter, not two, even when the LF
    // arrives in a read of its own.
    afterCarriageReturn_ = false;
    if (byte == '\n') byte = nextByte(-1);
  }
  if (byte == ByteSource::END || byte == ByteSource::TIMED_OUT) return END_OF_INPUT;
  if (byte == '\r') {
    afterCarriageReturn_ = true;
    return KEY_ENTER;
  }
  if (byte == '\n') return KEY_ENTER;
  if (byte == 0x7F || byte == 0x08) return KEY_BACKSPACE;
  if (byte == ESC) return decodeEscape();
  if (byte >= 0x80) return decodeUtf8(byte);
  return byte;
}

void KeyDecoder::discardPending() {
  pendingByte_ = ByteSource::TIMED_OUT;
  pendingKey_ = -1;
}

int KeyDecoder::nextByte(int timeoutMs) {
  if (pendingByte_ != ByteSource::TIMED_OUT) {
    int byte = pendingByte_;
    pendingByte_ = ByteSource::TIMED_OUT;
    return byte;
  }
  return bytes_.next(timeoutMs);
}

int KeyDecoder::decodeEscape() {
  int byte = nextByte(ESCAPE_WAIT_MS);
  if (byte == '[') return decodeControlSequence();
  if (byte == 'O') {
    int final = nextByte(ESCAPE_WAIT_MS);
    if (final == ByteSource::END) pendingByte_ = final;
    return extended(final >= 0 ? codeForFinalByte(final) : CODE_UNKNOWN);
  }
  // A lone Escape; whatever came after it (Alt+key, or end of input) is a key of its own.
  if (byte != ByteSource::TIMED_OUT) pendingByte_ = byte;
  return KEY_ESCAPE;
}

int KeyDecoder::decodeControlSequence() {
  // Parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E.
  int firstNumber = 0;
  bool inFirstNumber = true;
  bool anyParameter = false;
  for (;;) {
    int byte = nextByte(ESCAPE_WAIT_MS);
    if (byte < 0) {
      if (byte == ByteSource::END) pendingByte_ = byte;
      return extended(CODE_UNKNOWN);
    }
    if (byte == 'M' && !anyParameter) {
      // A mouse report of the oldest kind: button, column and row follow as three raw bytes.
      for (int i = 0; i < 3; ++i) {
        const int report = nextByte(ESCAPE_WAIT_MS);
        if (report < 0) {
          if (report == ByteSource::END) pendingByte_ = report;
          break;
        }
      }
      return extended(CODE_UNKNOWN);
    }
    if (byte >= 0x40 && byte <= 0x7E) {
      return extended(byte == '~' ? codeForTildeKey(firstNumber) : codeForFinalByte(byte));
    }
    if (byte < 0x20 || byte > 0x3F) {
      // Not part of a control sequence: drop the sequence, keep the byte.
      pendingByte_ = byte;
      return extended(CODE_UNKNOWN);
    }
    anyParameter = true;
    if (inFirstNumber && byte >= '0' && byte <= '9') {
      if (firstNumber < 1000) firstNumber = firstNumber * 10 + (byte - '0');
    } else {
      inFirstNumber = false;
    }
  }
}

int KeyDecoder::decodeUtf8(int lead) {
  int continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  for (int i = 0; i < continuations; ++i) {
    int byte = nextByte(ESCAPE_WAIT_MS);
    if (!isContinuationByte(byte)) {
      if (byte != ByteSource::TIMED_OUT) pendingByte_ = byte;
      break;
    }
  }
  return KEY_UNACCEPTED;
}

int KeyDecoder::extended(int code) {
  pendingKey_ = code;
  return KEY_EXTENDED_PREFIX;
}

}  // namespace console
