#pragma once

// Internal to the physics module.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

/// Bullet's tree broadphase, able to take many proxies at once. Bullet inserts each proxy
/// alone, down the path its volume suggests: thousands in scene order (rows of a grid, a
/// road's length) grow the tree into a chain that each later insert walks down, and they
/// are inserted again when they move on to the tree of resting proxies. Between BeginBatch
/// and EndBatch new proxies wait outside the trees; EndBatch puts them into the resting tree
/// as one subtree built top-down. It looks for no pairs: the caller does, in its own order.
///
/// A proxy whose mask is empty (a body with nothing to collide) can have no pair, yet Bullet
/// looks for its pairs where it is made and where it moves, and thousands of them in one
/// place are millions of refusals. Here it only counts what it meets, as far as Bullet's
/// pair clean-up goes by that count.
class BatchingBroadphase final : public btDbvtBroadphase {
 public:
  using btDbvtBroadphase::btDbvtBroadphase;

  btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                 void* user, int group, int mask, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
               btDispatcher* dispatcher) override;

  /// How the last batch joined the resting tree, valid until the trees next change.
  struct Batch {
    /// Its own subtree; null when its few proxies were inserted one by one.
    const btDbvtNode* joined = nullptr;
    /// The resting tree as it was before the batch joined it.
    const btDbvtNode* before = nullptr;
    /// Its proxies' ids run from here in the order they were made.
    int first_id = 0;
  };

  void BeginBatch();
  void EndBatch();
  [[nodiscard]] const Batch& LastBatch() const { return last_; }

  /// Walks the leaves under root whose volumes meet volume until found(leaf) says so, and
  /// tells whether it did; stack is scratch space.
  template <typename Found>
  static bool FindLeaf(const btDbvtNode* root, const btDbvtVolume& volume,
                       std::vector<const btDbvtNode*>& stack, Found&& found);

  /// A fixed permutation of 0..count-1 in order: inserted in it, objects in scene order
  /// still make a shallow tree, and runs repeat.
  static void ScrambledOrder(std::size_t count, std::vector<std::size_t>& order);

 private:
  /// A balanced subtree over leaves, split at the median of their centres along the
  /// longest side; leaves is reordered.
  static btDbvtNode* Build(std::span<btDbvtNode*> leaves);
  static btDbvtNode* Join(btDbvtNode* a, btDbvtNode* b);
  static btDbvtNode* NewNode();
  /// Whether Bullet's search for the pairs of a proxy with this mask would only refuse them.
  [[nodiscard]] bool FindsNoPairs(int mask);
  /// Adds the leaves of both trees that meet the proxy's to the count of new pairs, as
  /// Bullet's pair search does.
  void CountMeeting(const btDbvtProxy& proxy);

  bool batching_ = false;
  Batch last_;
  std::vector<btDbvtProxy*> pending_;
  std::vector<btDbvtNode*> leaves_;
  std::vector<std::size_t> order_;
  std::vector<const btDbvtNode*> stack_;
};

template <typename Found>
bool BatchingBroadphase::FindLeaf(const btDbvtNode* root, const btDbvtVolume& volume,
                                  std::vector<const btDbvtNode*>& stack, Found&& found) {
  stack.clear();
  if (root != nullptr) stack.push_back(root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (!Intersect(node->volume, volume)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else if (found(node)) {
      stack.clear();
      return true;
    }
  }
  return false;
}

}  // namespace engine
