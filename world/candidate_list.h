// The cells one look around gathers, one coordinate per entry: a creature has at most eight
// neighbours, so the list lives inside the organism, needs no allocation and is emptied by
// forgetting its size. A caller never adds more than CAPACITY entries between two clears.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

class CandidateList {
 public:
  static constexpr std::size_t CAPACITY = 8;

  void push_back(int value) {
    assert(size_ < CAPACITY);
    values_[size_++] = value;
  }
  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  int operator[](std::size_t index) const {
    assert(index < size_);
    return values_[index];
  }
  const int* begin() const { return values_; }
  const int* end() const { return values_ + size_; }

 private:
  // Entries past size_ are never read, so they are left as they are.
  int values_[CAPACITY];
  std::uint8_t size_ = 0;
};
