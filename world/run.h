// The life of a run, the same on screen and in a batch: a run starts from the start population
// on day 0, goes on a day at a time, and is over once the day limit is reached or either kind
// has died out; its outcome says which. Functions of a City the caller owns; the City keeps
// its own counters exact (populate and step count the grid).
#pragma once

#include "world/city.h"

// How a run ended: the kind that died out (both, only from an empty start), or the day limit.
enum class Outcome { HumansDiedOut, ZombiesDiedOut, BothDiedOut, DayLimit };

namespace run {

// A new run on a city that may hold the last one: cleared, populated and counted.
void start(City& city);
// The day limit is reached, or either kind is gone.
bool isOver(const City& city);
// How a run that is over ended.
Outcome outcomeOf(const City& city);

}  // namespace run
