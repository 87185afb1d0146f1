// The fixed numbers of the simulation, shared by the world and the run control.
// Each one can be chosen when the program is built (CMake cache variables of the same name);
// nothing changes them while it runs.
#pragma once

#ifndef ZOMBIE_CITY_GRID_SIZE
#define ZOMBIE_CITY_GRID_SIZE 20
#endif
#ifndef ZOMBIE_CITY_START_HUMANS
#define ZOMBIE_CITY_START_HUMANS 100
#endif
#ifndef ZOMBIE_CITY_START_ZOMBIES
#define ZOMBIE_CITY_START_ZOMBIES 5
#endif
#ifndef ZOMBIE_CITY_HUMAN_BREED_INTERVAL
#define ZOMBIE_CITY_HUMAN_BREED_INTERVAL 3
#endif
#ifndef ZOMBIE_CITY_ZOMBIE_BREED_INTERVAL
#define ZOMBIE_CITY_ZOMBIE_BREED_INTERVAL 8
#endif
#ifndef ZOMBIE_CITY_ZOMBIE_STARVE_LIMIT
#define ZOMBIE_CITY_ZOMBIE_STARVE_LIMIT 3
#endif
#ifndef ZOMBIE_CITY_DAY_LIMIT
#define ZOMBIE_CITY_DAY_LIMIT 1000
#endif
#ifndef ZOMBIE_CITY_FRAME_DELAY_MS
#define ZOMBIE_CITY_FRAME_DELAY_MS 90
#endif
#ifndef ZOMBIE_CITY_MAX_INPUT_LENGTH
#define ZOMBIE_CITY_MAX_INPUT_LENGTH 128
#endif

// Cells per side of the city.
inline constexpr int GRID_SIZE = ZOMBIE_CITY_GRID_SIZE;
// Humans and zombies placed at the start of a run.
inline constexpr int START_HUMANS = ZOMBIE_CITY_START_HUMANS;
inline constexpr int START_ZOMBIES = ZOMBIE_CITY_START_ZOMBIES;
// A human breeds once its breedCounter exceeds this.
inline constexpr int HUMAN_BREED_INTERVAL = ZOMBIE_CITY_HUMAN_BREED_INTERVAL;
// A zombie converts a human once its breedCounter exceeds this.
inline constexpr int ZOMBIE_BREED_INTERVAL = ZOMBIE_CITY_ZOMBIE_BREED_INTERVAL;
// A zombie starves once its starveCounter exceeds this.
inline constexpr int ZOMBIE_STARVE_LIMIT = ZOMBIE_CITY_ZOMBIE_STARVE_LIMIT;
// A run ends when the day counter reaches this.
inline constexpr int DAY_LIMIT = ZOMBIE_CITY_DAY_LIMIT;
// Milliseconds between two simulated days.
inline constexpr int FRAME_DELAY_MS = ZOMBIE_CITY_FRAME_DELAY_MS;
// Characters an answer may hold.
inline constexpr int MAX_INPUT_LENGTH = ZOMBIE_CITY_MAX_INPUT_LENGTH;
// Character rows and columns of the drawn board: a ruled line around every cell.
inline constexpr int BOARD_SIZE = 2 * GRID_SIZE + 1;

static_assert(GRID_SIZE > 0, "the city needs at least one cell");
