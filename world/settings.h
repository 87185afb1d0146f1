// The city's settings for a run: its size, the start population, the breeding intervals, the
// starving limit and the day limit. The build's constants are the defaults; the command line
// may choose others. Plain data: whoever builds a City checks the values first (a size of at
// least 1, nothing negative; see command_line/command_line.h for the limits the program accepts).
#pragma once

#include "common/constants.h"

struct Settings {
  int size = GRID_SIZE;  // cells per side
  int humans = START_HUMANS;
  int zombies = START_ZOMBIES;
  int humanBreed = HUMAN_BREED_INTERVAL;    // a human breeds once its breedCounter exceeds this
  int zombieBreed = ZOMBIE_BREED_INTERVAL;  // a zombie converts once its breedCounter exceeds this
  int starve = ZOMBIE_STARVE_LIMIT;         // a zombie starves once its starveCounter exceeds this
  int dayLimit = DAY_LIMIT;                 // a run ends when the day counter reaches this
};
