// The storage of one City's organisms: slots of one size in blocks that never move, so the
// grid's references stay valid, and a slot once released is taken by a later birth, so a run
// allocates only while its population grows past what it had. Each neighbourhood (a stretch of
// the grid's rows, named by the caller) keeps blocks and free slots of its own, so the
// organisms a scan meets one after the other lie near each other in memory. The pool owns its
// blocks and every organism made in them; whoever releases an organism guarantees that none
// of its calls is running and that nothing refers to it any more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "world/human.h"
#include "world/organism.h"
#include "world/zombie.h"

class OrganismPool {
 public:
  // The live organisms, in the order of their slots.
  class Iterator {
   public:
    Iterator(const OrganismPool& pool, std::size_t slot) : pool_(pool), slot_(slot) { skipFree(); }
    Organism* operator*() const { return pool_.organismAt(slot_); }
    Iterator& operator++() {
      ++slot_;
      skipFree();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return slot_ != other.slot_; }

   private:
    void skipFree() {
      while (slot_ < pool_.kinds_.size() && pool_.kinds_[slot_] == OrganismKind::None) ++slot_;
    }
    const OrganismPool& pool_;
    std::size_t slot_;
  };

  OrganismPool() = default;
  ~OrganismPool();
  OrganismPool(const OrganismPool&) = delete;
  OrganismPool& operator=(const OrganismPool&) = delete;

  // A new Kind(city, x, y) in a free slot of the neighbourhood.
  template <class Kind>
  Kind* create(std::size_t neighbourhood, City* city, int x, int y) {
    static_assert(sizeof(Kind) <= SLOT_SIZE && alignof(Kind) <= SLOT_ALIGN,
                  "every kind fits a slot");
    const FreeSlot free = takeSlot(neighbourhood);
    const std::size_t slot = free.slot;
    Kind* organism = new (free.address) Kind(city, x, y);
    organism->pooled_ = true;
    kinds_[slot] = organism->kind();
    liveCount_ += 1;
    return organism;
  }

  // Destroys an organism made here and frees its slot.
  void release(Organism* organism);
  // Destroys every organism made here; the blocks are kept for the next run.
  void releaseAll();

  // Whether organism was made here (and not released since).
  static bool owns(const Organism* organism) { return organism->pooled_; }
  int liveCount() const { return liveCount_; }

  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, kinds_.size()); }

 private:
  static constexpr std::size_t SLOT_SIZE = sizeof(Human) > sizeof(Zombie) ? sizeof(Human)
                                                                          : sizeof(Zombie);
  static constexpr std::size_t SLOT_ALIGN = alignof(Human) > alignof(Zombie) ? alignof(Human)
                                                                             : alignof(Zombie);
  // Slots start on a cache line, so an organism spans as few lines as its size allows.
  static constexpr std::size_t CACHE_LINE = 64;
  struct alignas(SLOT_ALIGN > CACHE_LINE ? SLOT_ALIGN : CACHE_LINE) Slot {
    unsigned char bytes[SLOT_SIZE];
  };
  // A neighbourhood's first block; each later one adds half its slots, up to the largest.
  static constexpr std::size_t FIRST_BLOCK = 64;
  static constexpr std::size_t LARGEST_BLOCK = 1024;

  // A slot not in use: its number and where it is.
  struct FreeSlot {
    std::size_t slot;
    void* address;
  };
  FreeSlot takeSlot(std::size_t neighbourhood);
  std::size_t blockOf(std::size_t slot) const;
  void* slotAddress(std::size_t slot) const;
  // The organism in a live slot, found through the kind it was made as.
  Organism* organismAt(std::size_t slot) const;
  std::size_t slotOf(const Organism* organism) const;

  // The blocks in the order they were made, slots numbered through all of them.
  std::vector<std::unique_ptr<Slot[]>> blocks_;
  // The slot number each block starts at, and one past the last.
  std::vector<std::size_t> blockStarts_{0};
  // The neighbourhood each block serves.
  std::vector<std::size_t> neighbourhoods_;
  // The blocks in the order of their addresses: (first slot's address, block).
  std::vector<std::pair<std::uintptr_t, std::size_t>> blocksByAddress_;
  // What each slot holds: the kind made in it, or None while it is free.
  std::vector<OrganismKind> kinds_;
  // Each neighbourhood's free slots and the slots of its blocks.
  std::vector<std::vector<FreeSlot>> free_;
  std::vector<std::size_t> held_;
  int liveCount_ = 0;
};
