/*
 * Holds the spelling, range, default and Settings field of each setting in one constant table,
 * from which the defaults are filled in. A compile-time check ties the table to Settings and keeps
 * each entry at the index its id names. The ranges bound one setting at a time; fits covers the
 * rule that joins three of them, and notFitting words its failure. wholeNumber parses text against
 * limits its caller passes.
 */
#include "world/setting_table.h"

#include <climits>

#include "common/constants.h"

namespace {

using Id = SettingTable::Id;

// Bounds each count alone by the largest grid; a smaller size lowers the joint limit, which fits
// tests.
constexpr int MOST_CREATURES = SettingTable::MAX_SIZE * SettingTable::MAX_SIZE;

// The one place a setting is spelled.
constexpr std::array<SettingTable::Entry, SettingTable::COUNT> ENTRIES = {{
    {Id::Size, "size", "size", "cells per side", 1, SettingTable::MAX_SIZE, GRID_SIZE,
     &Settings::size},
    {Id::Humans, "humans", "humans", "humans at the start", 0, MOST_CREATURES, START_HUMANS,
     &Settings::humans},
    {Id::Zombies, "zombies", "zombies", "zombies at the start; with the humans at most size x size",
     0, MOST_CREATURES, START_ZOMBIES, &Settings::zombies},
    {Id::HumanBreed, "human-breed", "human_breed",
     "a human gives birth after more than N days", 0, INT_MAX, HUMAN_BREED_INTERVAL,
     &Settings::humanBreed},
    {Id::ZombieBreed, "zombie-breed", "zombie_breed",
     "a zombie converts a human after more than N days", 0, INT_MAX, ZOMBIE_BREED_INTERVAL,
     &Settings::zombieBreed},
    {Id::Starve, "starve", "starve", "a zombie starves after more than N walks without a meal", 0,
     INT_MAX, ZOMBIE_STARVE_LIMIT, &Settings::starve},
    {Id::Days, "days", "day_limit", "the day a run ends on", 0, INT_MAX, DAY_LIMIT,
     &Settings::dayLimit},
}};

// Each entry at the place of its id, with the default a Settings has.
constexpr bool wellFormed() {
  const Settings build{};
  for (std::size_t i = 0; i < ENTRIES.size(); ++i) {
    if (static_cast<std::size_t>(ENTRIES[i].id) != i) return false;
    // Read through the entry's own member pointer, so an entry aimed at the wrong field is also
    // caught when the defaults differ.
    if (build.*(ENTRIES[i].field) != ENTRIES[i].defaultValue) return false;
  }
  return true;
}
static_assert(wellFormed(), "the table's order is its ids', its defaults are Settings' own");

}  // namespace

const std::array<SettingTable::Entry, SettingTable::COUNT>& SettingTable::entries() {
  return ENTRIES;
}

Settings SettingTable::defaults() {
  Settings settings;
  for (const Entry& entry : ENTRIES) entry.of(settings) = entry.defaultValue;
  return settings;
}

bool SettingTable::fits(const Settings& settings) {
  // Widened before adding and multiplying, so large int values cannot overflow. A full grid still
  // fits: size 10 takes 60 humans and 40 zombies, but not 41.
  return static_cast<long long>(settings.humans) + settings.zombies <=
         static_cast<long long>(settings.size) * settings.size;
}

std::string SettingTable::notFitting(const Settings& settings) {
  const std::string cells = std::to_string(static_cast<long long>(settings.size) * settings.size);
  return of(Id::Humans).option() + ' ' + std::to_string(settings.humans) + " and " +
         of(Id::Zombies).option() + ' ' + std::to_string(settings.zombies) +
         " do not fit into the " + cells + " cells of " + of(Id::Size).option() + ' ' +
         std::to_string(settings.size) + ": together at most " + cells;
}

std::optional<std::uint64_t> SettingTable::wholeNumber(const std::string& text, std::uint64_t low,
                                                       std::uint64_t high) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    // Only digits pass, so a sign, a space or a trailing letter refuses the whole text, while
    // leading zeros are accepted: "007" gives 7.
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, because unsigned arithmetic wraps silently and a huge
    // number could land inside the range. After 1844674407370955161 a digit 5 still gives
    // UINT64_MAX, while a 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}
