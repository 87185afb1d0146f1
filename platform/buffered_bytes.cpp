/*
 * Serves bytes from the current block and reads another only when it is used up; a timeout can be
 * retried, but an end is final.
 */
#include "platform/buffered_bytes.h"

#include <cassert>

namespace console {

int BufferedBytes::next(int timeoutMs) {
  if (next_ < end_) return buffer_[next_++];
  if (ended_) return END;
  const long count = source_.read(buffer_, CAPACITY, timeoutMs);
  if (count == TIMED_OUT) return TIMED_OUT;
  if (count <= 0) {
    ended_ = true;
    return END;
  }
  assert(static_cast<std::size_t>(count) <= CAPACITY);
  next_ = 1;
  end_ = static_cast<std::size_t>(count);
  return buffer_[0];
}

}  // namespace console
