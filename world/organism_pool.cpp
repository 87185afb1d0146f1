#include "world/organism_pool.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>

OrganismPool::~OrganismPool() {
  // The organisms are ended, and their slots go with the pool: nothing is put on a free list,
  // so a pool that ran out of memory is destroyed without allocating.
  for (std::size_t slot = 0; slot < kinds_.size(); ++slot) {
    if (kinds_[slot] != OrganismKind::None) organismAt(slot)->~Organism();
  }
}

void OrganismPool::release(Organism* organism) {
  assert(owns(organism));
  const std::size_t slot = slotOf(organism);
  const std::size_t block = blockOf(slot);
  organism->~Organism();
  kinds_[slot] = OrganismKind::None;
  free_[neighbourhoods_[block]].push_back({slot, blocks_[block][slot - blockStarts_[block]].bytes});
  liveCount_ -= 1;
}

void OrganismPool::releaseAll() {
  for (std::size_t slot = 0; slot < kinds_.size(); ++slot) {
    if (kinds_[slot] != OrganismKind::None) release(organismAt(slot));
  }
}

OrganismPool::FreeSlot OrganismPool::takeSlot(std::size_t neighbourhood) {
  if (neighbourhood >= free_.size()) {
    free_.resize(neighbourhood + 1);
    held_.resize(neighbourhood + 1, 0);
  }
  std::vector<FreeSlot>& free = free_[neighbourhood];
  if (free.empty()) {
    const std::size_t first = blockStarts_.back();
    const std::size_t slots =
        std::min(std::max(held_[neighbourhood] / 2, FIRST_BLOCK), LARGEST_BLOCK);
    // Left uninitialised: the pages of slots never taken cost no memory.
    blocks_.push_back(std::unique_ptr<Slot[]>(new Slot[slots]));
    blockStarts_.push_back(first + slots);
    neighbourhoods_.push_back(neighbourhood);
    const std::pair<std::uintptr_t, std::size_t> entry{
        reinterpret_cast<std::uintptr_t>(blocks_.back().get()), blocks_.size() - 1};
    blocksByAddress_.insert(
        std::upper_bound(blocksByAddress_.begin(), blocksByAddress_.end(), entry), entry);
    kinds_.resize(first + slots, OrganismKind::None);
    held_[neighbourhood] += slots;
    // Room for every slot the neighbourhood holds, so that releasing never allocates.
    free.reserve(held_[neighbourhood]);
    // The lowest slot is taken first, so a growing population fills the block in order.
    Slot* block = blocks_.back().get();
    for (std::size_t slot = first + slots; slot > first; --slot) {
      free.push_back({slot - 1, block[slot - 1 - first].bytes});
    }
  }
  const FreeSlot slot = free.back();
  free.pop_back();
  // The births of a day come one after another in a neighbourhood: the slot the next one
  // takes is asked for now, to be written to (its line has long left the caches).
#if defined(__GNUC__)
  if (!free.empty()) __builtin_prefetch(free.back().address, 1);
#endif
  return slot;
}

std::size_t OrganismPool::blockOf(std::size_t slot) const {
  return static_cast<std::size_t>(
      std::upper_bound(blockStarts_.begin(), blockStarts_.end(), slot) - blockStarts_.begin() - 1);
}

void* OrganismPool::slotAddress(std::size_t slot) const {
  const std::size_t block = blockOf(slot);
  return blocks_[block][slot - blockStarts_[block]].bytes;
}

Organism* OrganismPool::organismAt(std::size_t slot) const {
  void* address = slotAddress(slot);
  switch (kinds_[slot]) {
    case OrganismKind::Human:
      return std::launder(static_cast<Human*>(address));
    case OrganismKind::Zombie:
      return std::launder(static_cast<Zombie*>(address));
    default:
      assert(false && "only the kinds of the rules are made in a pool");
      return nullptr;
  }
}

std::size_t OrganismPool::slotOf(const Organism* organism) const {
  // The slot starts where the whole object does, which the kind tells. Addresses of different
  // blocks are compared as numbers, which is what they are here.
  const void* whole = organism->kind() == OrganismKind::Human
                          ? static_cast<const void*>(static_cast<const Human*>(organism))
                          : static_cast<const void*>(static_cast<const Zombie*>(organism));
  const auto address = reinterpret_cast<std::uintptr_t>(whole);
  const auto after = std::upper_bound(
      blocksByAddress_.begin(), blocksByAddress_.end(),
      std::pair<std::uintptr_t, std::size_t>{address, blocks_.size()});
  assert(after != blocksByAddress_.begin() && "the organism was made in this pool");
  const std::size_t block = std::prev(after)->second;
  return blockStarts_[block] + (address - std::prev(after)->first) / sizeof(Slot);
}
