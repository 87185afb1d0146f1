/*
 * Reads the values of a setting from text and numbers the combinations of all settings, without
 * ever listing either. A SweepValues keeps a first value, a step and a count per item, so a long
 * range takes no more memory than a single number, and at() computes a value when asked. Sweep
 * holds one SweepValues per setting in the order of SettingTable, and combination() reads its
 * index as a number with one digit per setting.
 */
#include "batch/sweep.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace {

// Any number a part of a list or a range may hold, far above any setting's limit.
constexpr auto LARGEST = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// Keeps empty parts, so "5,,7" gives three; an empty text gives one empty part, so numbers[0] in
// parse() exists.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type end = text.find(separator, start);
    // Without a further separator end is npos, and substr cuts the huge length down to the rest of
    // the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

SweepValues::SweepValues(int value) : segments_{{value, 1, 1}}, count_(1) {}

std::optional<SweepValues> SweepValues::parse(const std::string& text, std::int64_t low,
                                              std::int64_t high, std::string& why) {
  auto malformed = [&] {
    why = "takes whole numbers from " + std::to_string(low) + " to " + std::to_string(high);
    why += " (N, a list N,N,... or a range FIRST:LAST:STEP), not '";
    why += text;
    why += '\'';
    return std::nullopt;
  };
  SweepValues values;
  for (const std::string& item : split(text, ',')) {
    const std::vector<std::string> parts = split(item, ':');
    if (parts.size() > 3) return malformed();
    std::vector<std::int64_t> numbers;
    for (const std::string& part : parts) {
      const std::optional<std::uint64_t> number = SettingTable::wholeNumber(part, 0, LARGEST);
      if (!number) return malformed();
      numbers.push_back(static_cast<std::int64_t>(*number));
    }
    const std::int64_t first = numbers[0];
    const std::int64_t last = numbers.size() > 1 ? numbers[1] : first;
    const std::int64_t step = numbers.size() > 2 ? numbers[2] : 1;
    // The step is not held to these limits, only the two ends. The limits themselves must fit an
    // int, since at() casts the values to int.
    if (first < low || first > high || last < low || last > high) return malformed();
    if (last < first || step < 1) {
      why = "takes ranges FIRST:LAST:STEP with FIRST at most LAST and STEP at least 1, not '";
      why += item;
      why += '\'';
      return std::nullopt;
    }
    // The last value counts only if a step lands on it: 5:50:10 gives 45 / 10 + 1 = 5 values,
    // ending at 45. Repeated values are kept and counted again.
    const auto count = static_cast<std::uint64_t>((last - first) / step) + 1;
    values.segments_.push_back({first, step, count});
    values.count_ += count;
  }
  return values;
}

int SweepValues::at(std::uint64_t index) const {
  assert(index < count_);
  for (const Segment& segment : segments_) {
    if (index < segment.count) {
      return static_cast<int>(segment.first + static_cast<std::int64_t>(index) * segment.step);
    }
    // Makes the index relative to the next segment: in "1,10:30:10" index 2 becomes 1 there, which
    // gives 20.
    index -= segment.count;
  }
  return 0;
}

int SweepValues::smallest() const {
  std::int64_t least = std::numeric_limits<std::int64_t>::max();
  for (const Segment& segment : segments_) least = std::min(least, segment.first);
  return static_cast<int>(least);
}

int SweepValues::largest() const {
  std::int64_t most = std::numeric_limits<std::int64_t>::min();
  for (const Segment& segment : segments_) {
    // With steps of at least 1 the last value reached is a segment's greatest, as its first is the
    // least.
    most =
        std::max(most, segment.first + static_cast<std::int64_t>(segment.count - 1) * segment.step);
  }
  return static_cast<int>(most);
}

Sweep::Sweep(const Settings& base) {
  for (const SettingTable::Entry& entry : SettingTable::entries()) {
    values_.emplace_back(entry.of(base));
  }
}

void Sweep::set(Setting setting, SweepValues values) {
  values_[static_cast<std::size_t>(setting)] = std::move(values);
}

const SweepValues& Sweep::values(Setting setting) const {
  return values_[static_cast<std::size_t>(setting)];
}

std::optional<std::uint64_t> Sweep::combinations() const {
  std::uint64_t product = 1;
  for (const SweepValues& values : values_) {
    // Dividing first keeps the test itself from overflowing; a count is at least 1, so the divisor
    // is not zero.
    if (product > std::numeric_limits<std::uint64_t>::max() / values.count()) return std::nullopt;
    product *= values.count();
  }
  return product;
}

Settings Sweep::combination(std::uint64_t index) const {
  Settings settings;
  // The last setting is the fastest digit, so the loop runs backwards. With 2 values for the first
  // setting, 3 for the last and one for the others, index 4 takes value 4 % 3 = 1 of the last and
  // then 4 / 3 = 1 of the first.
  for (int i = SETTINGS - 1; i >= 0; --i) {
    const SweepValues& values = values_[static_cast<std::size_t>(i)];
    SettingTable::entries()[static_cast<std::size_t>(i)].of(settings) =
        values.at(index % values.count());
    index /= values.count();
  }
  return settings;
}

Settings Sweep::crowdedExample() const {
  Settings settings = combination(0);
  settings.size = values(Setting::Size).smallest();
  settings.humans = values(Setting::Humans).largest();
  settings.zombies = values(Setting::Zombies).largest();
  return settings;
}

bool Sweep::crowded() const { return !SettingTable::fits(crowdedExample()); }
