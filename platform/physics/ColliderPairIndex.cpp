/*
 * Builds, for each collider, a linked list of the items that name it, with the links stored as
 * indices in a flat array. Note appends an item to the lists of both its colliders, and Take walks
 * one list and empties it. A hash table keyed by address finds the list's two ends. Growing that
 * table leaves the links valid, because they index next_ and not the table.
 */
#include "platform/physics/ColliderPairIndex.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

namespace engine {

void ColliderPairIndex::Clear() {
  if (used_ != 0) std::fill(chains_.begin(), chains_.end(), Chain{});
  used_ = 0;
  positions_.clear();
  next_.clear();
}

void ColliderPairIndex::Note(const Collider* a, const Collider* b, std::uint32_t position) {
  const auto item = static_cast<std::uint32_t>(positions_.size());
  positions_.push_back(position);
  // Both sides get a slot even when a and b are the same, so that link / 2 is the item: item 3
  // owns links 6 and 7.
  next_.push_back(kNone);
  next_.push_back(kNone);
  Link(a, 2 * item);
  if (b != a) Link(b, 2 * item + 1);
}

void ColliderPairIndex::Link(const Collider* collider, std::uint32_t link) {
  Chain& chain = FindOrAdd(collider);
  // Also true for a collider whose items were taken: its entry stays in the table, and its chain
  // starts afresh here.
  if (chain.last == kNone) {
    chain.first = link;
  } else {
    next_[chain.last] = link;
  }
  chain.last = link;
}

std::size_t ColliderPairIndex::SlotOf(const Collider* collider) const {
  // Fibonacci hashing: the high bits of the product mix every bit of the address.
  const auto hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(collider)) *
                    std::uint64_t{0x9E3779B97F4A7C15};
  // A table of 64 gives 6 bits, so the shift by 58 leaves a slot from 0 to 63. This relies on the
  // size being a power of two.
  const int bits = std::countr_zero(chains_.size());
  return static_cast<std::size_t>(hash >> (64 - bits));
}

ColliderPairIndex::Chain* ColliderPairIndex::Find(const Collider* collider) {
  // Covers the table before its first growth too, when the mask would be meaningless.
  if (used_ == 0) return nullptr;
  const std::size_t mask = chains_.size() - 1;
  for (std::size_t slot = SlotOf(collider);; slot = (slot + 1) & mask) {
    Chain& chain = chains_[slot];
    if (chain.collider == collider) return &chain;
    if (chain.collider == nullptr) return nullptr;
  }
}

ColliderPairIndex::Chain& ColliderPairIndex::FindOrAdd(const Collider* collider) {
  // Keeping half the slots free is what ends the probing loops. A table of 64 takes 32 colliders;
  // the 33rd gives 66 > 64 and doubles it. This must come before the search, as growing moves the
  // entries.
  if (2 * (used_ + 1) > chains_.size()) Grow();
  const std::size_t mask = chains_.size() - 1;
  for (std::size_t slot = SlotOf(collider);; slot = (slot + 1) & mask) {
    Chain& chain = chains_[slot];
    if (chain.collider == collider) return chain;
    if (chain.collider == nullptr) {
      chain.collider = collider;
      ++used_;
      return chain;
    }
  }
}

void ColliderPairIndex::Grow() {
  std::vector<Chain> old =
      std::exchange(chains_, std::vector<Chain>(std::max<std::size_t>(64, 2 * chains_.size())));
  const std::size_t mask = chains_.size() - 1;
  for (const Chain& chain : old) {
    if (chain.collider == nullptr) continue;
    // The slot depends on the table size, so each entry is placed anew. Keys are already distinct,
    // so a free slot is all that is sought.
    std::size_t slot = SlotOf(chain.collider);
    while (chains_[slot].collider != nullptr) slot = (slot + 1) & mask;
    chains_[slot] = chain;
  }
}

}  // namespace engine
