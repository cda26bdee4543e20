#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

/// Positions of the items (pairs or events) naming each collider in one buffer of the
/// contact tracker, each collider's in the order they were noted. One flat table and two
/// arrays whose storage is kept between uses: noting millions of pairs allocates nothing
/// once they have grown, and each collider's items are walked without a search.
class ColliderPairIndex {
 public:
  /// Forgets every item, keeping the storage.
  void Clear();
  /// Notes the item at position, naming a and b (once when they are the same).
  void Note(const Collider* a, const Collider* b, std::uint32_t position);
  /// Calls visit(position) for each item naming collider, in the order noted, then forgets
  /// them.
  template <typename Visit>
  void Take(const Collider* collider, Visit&& visit);

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  /// A collider's items as a chain of links; link 2k + s is side s of item k.
  struct Chain {
    const Collider* collider = nullptr;
    std::uint32_t first = kNone;
    std::uint32_t last = kNone;
  };

  [[nodiscard]] Chain* Find(const Collider* collider);
  Chain& FindOrAdd(const Collider* collider);
  void Link(const Collider* collider, std::uint32_t link);
  void Grow();
  [[nodiscard]] std::size_t SlotOf(const Collider* collider) const;

  // Open addressing with linear probing; the size is a power of two, at most half used.
  std::vector<Chain> chains_;
  std::size_t used_ = 0;
  std::vector<std::uint32_t> positions_;
  std::vector<std::uint32_t> next_;
};

template <typename Visit>
void ColliderPairIndex::Take(const Collider* collider, Visit&& visit) {
  Chain* chain = Find(collider);
  if (chain == nullptr) return;
  for (std::uint32_t link = chain->first; link != kNone; link = next_[link]) visit(positions_[link / 2]);
  chain->first = kNone;
  chain->last = kNone;
}

}  // namespace engine
