// The cells one look around gathers, one coordinate per entry: a creature has at most eight
// neighbours, so the list lives inside the organism, needs no allocation and is emptied by
// forgetting its size. A caller never adds more than CAPACITY entries between two clears, each
// within MOST_APART of every other (the coordinates of one neighbourhood) and in [0, MAX_VALUE].
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>

class CandidateList {
 public:
  static constexpr std::size_t CAPACITY = 8;
  static constexpr int MOST_APART = 2;
  static constexpr int MAX_VALUE = std::numeric_limits<std::int16_t>::max();

  void push_back(int value) {
    assert(size_ < CAPACITY);
    assert(value >= 0 && value <= MAX_VALUE);
    if (size_ == 0) {
      first_ = static_cast<std::int16_t>(value);
    } else {
      assert(value - first_ >= -MOST_APART && value - first_ <= MOST_APART);
      const unsigned step = static_cast<unsigned>(value - first_ + MOST_APART);
      const unsigned shift = STEP_BITS * (size_ - 1U);
      setSteps((steps() & ~(STEP_MASK << shift)) | step << shift);
    }
    ++size_;
  }
  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  int operator[](std::size_t index) const {
    assert(index < size_);
    if (index == 0) return first_;
    const unsigned shift = STEP_BITS * static_cast<unsigned>(index - 1);
    return first_ + static_cast<int>(steps() >> shift & STEP_MASK) - MOST_APART;
  }

 private:
  // Every entry after the first is kept as its distance from the first, in three bits of
  // three bytes: a list takes six bytes, and the organism that holds two fits one cache line
  // with the rest of its members.
  static constexpr unsigned STEP_BITS = 3;
  static constexpr unsigned STEP_MASK = (1U << STEP_BITS) - 1;
  static constexpr std::size_t STEP_BYTES = 3;
  static_assert(2 * MOST_APART <= static_cast<int>(STEP_MASK), "a distance fits its bits");
  static_assert(STEP_BITS * (CAPACITY - 1) <= 8 * STEP_BYTES, "the distances fit their bytes");

  unsigned steps() const {
    return steps_[0] | static_cast<unsigned>(steps_[1]) << 8 |
           static_cast<unsigned>(steps_[2]) << 16;
  }
  void setSteps(unsigned steps) {
    for (std::size_t byte = 0; byte < STEP_BYTES; ++byte)
      steps_[byte] = static_cast<std::uint8_t>(steps >> (8 * byte));
  }

  // Entries past size_ are never read, so they are left as they are.
  std::int16_t first_ = 0;
  std::uint8_t size_ = 0;
  std::uint8_t steps_[STEP_BYTES] = {};
};
