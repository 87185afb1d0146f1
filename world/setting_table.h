// The settings of a run, each described once: the option that names it on the command line,
// its CSV column, the values it takes, its default (the build's constant), its field of
// Settings and the help line that says what it means. The command line, a batch's sweep, its
// CSV and its summary read this table; none of them spells a setting itself. Beside it, the
// one reading of a whole number and the one check that a population fits its city.
//
// It lives beside world/settings.h, which it describes, so that both the command line and the
// batch can see it with their dependencies pointing inwards (the command line uses the batch,
// both use the world). No file of the rules includes it: the world itself needs no names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "world/settings.h"

class SettingTable {
 public:
  // The settings in the table's order: the order of the CSV columns and of the summary, and
  // of a sweep's nested loops (the size outermost, the day limit innermost).
  enum class Id { Size, Humans, Zombies, HumanBreed, ZombieBreed, Starve, Days };
  static constexpr int COUNT = 7;

  struct Entry {
    Id id;
    const char* name;     // the option without its two dashes, the summary's word
    const char* column;   // the CSV column
    const char* meaning;  // the help line
    int low;              // the values accepted, low to high
    int high;
    int defaultValue;  // the build's constant
    int Settings::*field;

    std::string option() const { return std::string("--") + name; }
    int of(const Settings& settings) const { return settings.*field; }
    int& of(Settings& settings) const { return settings.*field; }
  };

  // The largest city side accepted: a day of a city that size takes about as long as the
  // pause between two days.
  static constexpr int MAX_SIZE = 1000;

  static const std::array<Entry, COUNT>& entries();
  static const Entry& of(Id id) { return entries()[static_cast<std::size_t>(id)]; }
  // Every setting its default: the build's constants.
  static Settings defaults();

  // Whether the humans and zombies fit into the cells of the city (as many as cells do).
  static bool fits(const Settings& settings);
  // What is wrong with settings that do not fit, naming the options.
  static std::string notFitting(const Settings& settings);

  // Decimal digits only (no sign, no blank), within [low, high]; nothing otherwise.
  static std::optional<std::uint64_t> wholeNumber(const std::string& text, std::uint64_t low,
                                                  std::uint64_t high);
};
