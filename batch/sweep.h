// The settings of a batch experiment: each setting of the city takes one value, a list
// ("5,10,20"), an inclusive range ("5:50:5", the step 1 when left out) or a list of both, and
// the experiment runs every combination. Combinations are numbered in the order of nested
// loops, the size outermost and the day limit innermost. Plain values, no output; the caller
// builds a City only from a combination that fits (see crowded()).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "world/setting_table.h"
#include "world/settings.h"

// The values of one setting, in the order given.
class SweepValues {
 public:
  // The one value.
  explicit SweepValues(int value);

  // Numbers of decimal digits only, each within [low, high]; a range's step at least 1 and its
  // first value not after its last. Returns nothing and says why in `why` when text is not so.
  static std::optional<SweepValues> parse(const std::string& text, std::int64_t low,
                                          std::int64_t high, std::string& why);

  std::uint64_t count() const { return count_; }
  // index below count().
  int at(std::uint64_t index) const;
  int smallest() const;
  int largest() const;

 private:
  // first, first + step, ... for count values.
  struct Segment {
    std::int64_t first;
    std::int64_t step;
    std::uint64_t count;
  };
  SweepValues() = default;

  std::vector<Segment> segments_;
  std::uint64_t count_ = 0;
};

class Sweep {
 public:
  // The settings in the table's order, which is the order of the nested loops.
  using Setting = SettingTable::Id;
  static constexpr int SETTINGS = SettingTable::COUNT;

  // Every setting the one value of base.
  explicit Sweep(const Settings& base = Settings());

  void set(Setting setting, SweepValues values);
  const SweepValues& values(Setting setting) const;

  // How many combinations there are; nothing when the number exceeds 2^64 - 1.
  std::optional<std::uint64_t> combinations() const;
  // index below combinations().
  Settings combination(std::uint64_t index) const;

  // Whether some combination holds more creatures than cells: then the one with the smallest
  // size and the most humans and zombies is such a one, and crowdedExample() gives it.
  bool crowded() const;
  Settings crowdedExample() const;

 private:
  std::vector<SweepValues> values_;
};
