// Turns the bytes a terminal sends into the keys the input reader expects: Enter, Backspace,
// Escape, plain characters, and the two-key form (prefix 0xE0, then a code) of arrows and
// other special keys. It owns no input: the caller supplies a ByteSource that outlives it.
#pragma once

namespace console {

class ByteSource {
 public:
  static constexpr int TIMED_OUT = -2;
  static constexpr int END = -1;
  virtual ~ByteSource() = default;
  // The next byte (0..255); TIMED_OUT when none came within timeoutMs (a negative timeout
  // waits for ever); END when input is closed or failed.
  virtual int next(int timeoutMs) = 0;
};

class KeyDecoder {
 public:
  // How long a lone ESC waits for the rest of an escape sequence.
  static constexpr int ESCAPE_WAIT_MS = 30;

  explicit KeyDecoder(ByteSource& bytes) : bytes_(bytes) {}

  // The next key, as console::readKey returns it.
  int next();
  // Forgets bytes read ahead and not yet decoded: keys typed before a question was shown.
  void discardPending();
  // A byte read ahead, or the code of an extended key, is waiting to be decoded.
  bool hasPending() const { return pendingByte_ != ByteSource::TIMED_OUT || pendingKey_ >= 0; }

 private:
  int nextByte(int timeoutMs);
  int decodeEscape();
  int decodeControlSequence();
  int decodeUtf8(int lead);
  int extended(int code);

  ByteSource& bytes_;
  int pendingByte_ = ByteSource::TIMED_OUT;  // a byte read ahead and not yet decoded
  int pendingKey_ = -1;                      // the code that follows an extended prefix
  // The last key was a CR: a line feed next, however late, belongs to the same Enter.
  bool afterCarriageReturn_ = false;
};

}  // namespace console
