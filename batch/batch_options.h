// What the command line asks of a batch experiment: the sweep of the settings, the runs of
// each combination, the seed, how picks draw, the workers, where the CSV and the trace go, and
// which part of the rows this machine runs. Plain data, checked by the command line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "batch/sweep.h"
#include "world/random.h"

struct BatchOptions {
  // Part `part` of `parts` (from 1): the rows of the whole experiment cut into that many
  // runs of rows, in order, as even as can be, so the parts' CSV joined is the whole one.
  struct Shard {
    std::uint64_t part = 1;
    std::uint64_t parts = 1;
    std::uint64_t firstRow(std::uint64_t rows) const { return start(rows, part - 1); }
    std::uint64_t endRow(std::uint64_t rows) const { return start(rows, part); }
    bool isWhole() const { return parts == 1; }

   private:
    std::uint64_t start(std::uint64_t rows, std::uint64_t index) const {
      return index * (rows / parts) + std::min(index, rows % parts);
    }
  };

  Sweep sweep;
  std::uint64_t runs = 1;             // per combination
  std::optional<std::uint32_t> seed;  // the clock's second when not given
  RandomPlan::Picks picks = RandomPlan::Picks::Classic;
  int jobs = 0;           // 0: one per core of the machine
  std::string csvPath;    // empty: standard output
  std::string tracePath;  // empty: no trace
  std::string summaryPath;  // the summary as CSV; empty: none
  std::string reportPath;   // the HTML report; empty: none
  bool quiet = false;       // no summary on a stream
  Shard shard;
};
