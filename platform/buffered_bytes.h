// Input read in blocks and handed to the key decoder a byte at a time, so that a large paste
// costs one read per block instead of a wait and a read per byte. It owns its buffer; the
// BlockSource it reads from is the caller's and must outlive it.
#pragma once

#include <cstddef>

#include "platform/key_decoder.h"

namespace console {

class BlockSource {
 public:
  virtual ~BlockSource() = default;
  // Reads what is there, up to capacity bytes, waiting at most timeoutMs for the first (a
  // negative timeout waits for ever): the count read (more than 0), ByteSource::TIMED_OUT, or
  // ByteSource::END once input is closed or failed.
  virtual long read(unsigned char* buffer, std::size_t capacity, int timeoutMs) = 0;
};

class BufferedBytes : public ByteSource {
 public:
  static constexpr std::size_t CAPACITY = 4096;

  explicit BufferedBytes(BlockSource& source) : source_(source) {}
  int next(int timeoutMs) override;
  // Forgets the bytes read and not yet handed on: keys typed before a question was shown.
  void discard() { next_ = end_ = 0; }
  // Bytes read and not yet handed on: the next one comes without a wait.
  bool holdsBytes() const { return next_ < end_; }

 private:
  BlockSource& source_;
  unsigned char buffer_[CAPACITY] = {};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace console
