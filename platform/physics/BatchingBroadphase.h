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
class BatchingBroadphase final : public btDbvtBroadphase {
 public:
  using btDbvtBroadphase::btDbvtBroadphase;

  btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                 void* user, int group, int mask, btDispatcher* dispatcher) override;

  void BeginBatch() { batching_ = true; }
  void EndBatch();

  /// A fixed permutation of 0..count-1 in order: inserted in it, objects in scene order
  /// still make a shallow tree, and runs repeat.
  static void ScrambledOrder(std::size_t count, std::vector<std::size_t>& order);

 private:
  /// A balanced subtree over leaves, split at the median of their centres along the
  /// longest side; leaves is reordered.
  static btDbvtNode* Build(std::span<btDbvtNode*> leaves);
  static btDbvtNode* Join(btDbvtNode* a, btDbvtNode* b);
  static btDbvtNode* NewNode();

  bool batching_ = false;
  std::vector<btDbvtProxy*> pending_;
  std::vector<btDbvtNode*> leaves_;
  std::vector<std::size_t> order_;
};

}  // namespace engine
