// The bytes of a fuzz input as a terminal's byte source. A 0xFE met while the decoder waits
// with a timeout stands for a pause in typing (the wait times out); anywhere else it is an
// ordinary byte. The input's end is the end of input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/key_decoder.h"

class FuzzBytes : public console::ByteSource {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int next(int timeoutMs) override {
    if (position_ >= size_) return END;
    const std::uint8_t byte = data_[position_++];
    if (byte == 0xFE && timeoutMs >= 0) return TIMED_OUT;
    return byte;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};
