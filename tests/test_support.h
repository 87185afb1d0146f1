// Helpers shared by the world and input tests: a replaceable random source with a fixed draw,
// a capture of everything written to std::cout (the text and the fake console's marks of the
// calls), and the candidate lists as cells. Days drawn are read off the fake console's canvas.
#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_console.h"
#include "world/organism.h"
#include "world/random.h"

// The days the fake console presented since the last fake_console::forgetDays(), their rows
// one line each, one day after the other.
inline std::string presentedDays() {
  std::string all;
  for (const std::string& day : fake_console::days()) all += day;
  return all;
}

// Cells as (x, y) pairs.
using Cells = std::vector<std::pair<int, int>>;

// The candidate lists of an organism, paired up.
inline Cells candidates(const Organism& organism) {
  Cells cells;
  for (std::size_t i = 0; i < organism.candidateXs.size(); ++i) {
    cells.emplace_back(organism.candidateXs[i], organism.candidateYs[i]);
  }
  return cells;
}

// Makes every draw return the same value while it lives, and counts seeds and draws.
class FixedDraw {
 public:
  explicit FixedDraw(int value) : previous_(Random::setSource({clock, seed, draw})) {
    value_ = value;
    seeds_ = 0;
    draws_ = 0;
  }
  ~FixedDraw() { Random::setSource(previous_); }
  FixedDraw(const FixedDraw&) = delete;
  FixedDraw& operator=(const FixedDraw&) = delete;

  int seeds() const { return seeds_; }
  int draws() const { return draws_; }

 private:
  static std::int64_t clock() { return 0; }
  static void seed(unsigned) { ++seeds_; }
  static int draw() {
    ++draws_;
    return value_;
  }

  static inline int value_ = 0;
  static inline int seeds_ = 0;
  static inline int draws_ = 0;
  Random::Source previous_;
};

// Redirects std::cout into a string while it lives.
class CapturedCout {
 public:
  CapturedCout() : previous_(std::cout.rdbuf(captured_.rdbuf())) {}
  ~CapturedCout() { std::cout.rdbuf(previous_); }
  CapturedCout(const CapturedCout&) = delete;
  CapturedCout& operator=(const CapturedCout&) = delete;

  std::string text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* previous_;
};
