// What a day allocates, counted by replacing the global operator new of this test program:
// once a city has held a run's population, a run like it allocates nothing, since births take
// freed slots of the city's pool, the candidate lists are inside the organisms and the grid
// keeps the counts.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "world/city.h"
#include "world/run.h"

namespace {

bool counting = false;
long allocations = 0;

void* allocate(std::size_t size, std::size_t alignment) {
  if (counting) ++allocations;
  // Room for the alignment and for the address malloc gave, kept just before the block.
  void* raw = std::malloc(size + alignment + sizeof(void*));
  if (raw == nullptr) throw std::bad_alloc();
  const auto first = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
  const std::uintptr_t aligned = (first + alignment - 1) / alignment * alignment;
  reinterpret_cast<void**>(aligned)[-1] = raw;
  return reinterpret_cast<void*>(aligned);
}

void release(void* block) {
  if (block != nullptr) std::free(static_cast<void**>(block)[-1]);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }

namespace {

// Runs the days of a run until it is over or the limit, counting what they allocate when told.
long allocationsOfARun(City& city, RandomPlan plan, int days, bool count) {
  city.random().replan(plan);
  allocations = 0;
  counting = count;
  run::start(city);
  for (int day = 0; day < days && !run::isOver(city); ++day) city.step();
  counting = false;
  return allocations;
}

TEST(AllocationTest, ARunLikeOneTheCityHasHeldAllocatesNothing) {
  struct Case {
    Settings settings;
    RandomPlan::Picks picks;
  };
  const Case cases[] = {{Settings(), RandomPlan::Picks::Classic},
                        {Settings(), RandomPlan::Picks::Stream},
                        {Settings{100, 2500, 125, 3, 8, 3, 1000}, RandomPlan::Picks::Stream}};
  for (const Case& c : cases) {
    City city(c.settings);
    const RandomPlan plan{c.picks, 7};
    allocationsOfARun(city, plan, 300, false);
    // The same run again, from a city that has held all it needs.
    EXPECT_EQ(allocationsOfARun(city, plan, 300, true), 0) << "size " << c.settings.size;
    EXPECT_GT(city.day, 0);
  }
}

}  // namespace
