#include "platform/physics/BatchingBroadphase.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace engine {

btBroadphaseProxy* BatchingBroadphase::createProxy(const btVector3& aabb_min, const btVector3& aabb_max,
                                                   int shape_type, void* user, int group, int mask,
                                                   btDispatcher* dispatcher) {
  if (!batching_) {
    if (!FindsNoPairs(mask))
      return btDbvtBroadphase::createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher);
    m_deferedcollide = true;  // Bullet's search skipped
    auto* proxy = static_cast<btDbvtProxy*>(
        btDbvtBroadphase::createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher));
    m_deferedcollide = false;
    CountMeeting(*proxy);
    return proxy;
  }
  // Made as Bullet makes its own (its allocator, so that it frees them), but filed with the
  // resting proxies at once: they are not moving, and EndBatch gives them their leaves.
  auto* proxy =
      new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabb_min, aabb_max, user, group, mask);
  proxy->m_uniqueId = ++m_gid;
  proxy->stage = STAGECOUNT;
  proxy->leaf = nullptr;
  btDbvtProxy*& resting = m_stageRoots[STAGECOUNT];
  proxy->links[0] = nullptr;
  proxy->links[1] = resting;
  if (resting != nullptr) resting->links[0] = proxy;
  resting = proxy;
  pending_.push_back(proxy);
  return proxy;
}

void BatchingBroadphase::setAabb(btBroadphaseProxy* handle, const btVector3& aabb_min,
                                 const btVector3& aabb_max, btDispatcher* dispatcher) {
  if (!FindsNoPairs(handle->m_collisionFilterMask)) {
    btDbvtBroadphase::setAabb(handle, aabb_min, aabb_max, dispatcher);
    return;
  }
  auto& proxy = *static_cast<btDbvtProxy*>(handle);
  // Bullet searches when the proxy leaves the resting tree or its leaf had to grow (which it
  // counts as an update done).
  const bool leaves_rest = proxy.stage == STAGECOUNT;
  const auto updates_done = m_updates_done;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(handle, aabb_min, aabb_max, dispatcher);
  m_deferedcollide = false;
  if (leaves_rest || m_updates_done != updates_done) CountMeeting(proxy);
}

bool BatchingBroadphase::FindsNoPairs(int mask) {
  // With a filter of its own the pair cache, not the masks, decides.
  return mask == 0 && !m_deferedcollide && m_paircache->getOverlapFilterCallback() == nullptr;
}

void BatchingBroadphase::CountMeeting(const btDbvtProxy& proxy) {
  // Counted only while the count matters: once it reaches the pairs there are, the clean-up
  // looks at them all, and each pair added later brings a count of its own.
  const int enough = m_paircache->getNumOverlappingPairs();
  const auto count = [&](const btDbvtNode* leaf) {
    if (leaf != proxy.leaf) ++m_newpairs;
    return m_newpairs >= enough;
  };
  if (m_newpairs >= enough) return;
  for (const btDbvt& tree : m_sets) {
    if (FindLeaf(tree.m_root, proxy.leaf->volume, stack_, count)) return;
  }
}

void BatchingBroadphase::BeginBatch() {
  batching_ = true;
  last_ = Batch{};
  last_.first_id = m_gid + 1;
}

void BatchingBroadphase::EndBatch() {
  batching_ = false;
  if (pending_.empty()) return;
  btDbvt& tree = m_sets[FIXED_SET];
  const auto volume = [](const btDbvtProxy& proxy) {
    return btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
  };
  if (pending_.size() < static_cast<std::size_t>(tree.m_leaves)) {
    // A few among many: a subtree each time would pile up levels at the root.
    ScrambledOrder(pending_.size(), order_);
    for (const std::size_t i : order_) pending_[i]->leaf = tree.insert(volume(*pending_[i]), pending_[i]);
    pending_.clear();
    return;
  }
  leaves_.clear();
  for (btDbvtProxy* proxy : pending_) {
    btDbvtNode* leaf = NewNode();
    leaf->volume = volume(*proxy);
    leaf->data = proxy;
    leaf->childs[1] = nullptr;
    proxy->leaf = leaf;
    leaves_.push_back(leaf);
  }
  btDbvtNode* subtree = Build(leaves_);
  last_.joined = subtree;
  last_.before = tree.m_root;
  tree.m_root = tree.m_root == nullptr ? subtree : Join(tree.m_root, subtree);
  tree.m_leaves += static_cast<int>(pending_.size());
  pending_.clear();
}

void BatchingBroadphase::ScrambledOrder(std::size_t count, std::vector<std::size_t>& order) {
  order.resize(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::uint32_t state = 0x9e3779b9u;
  for (std::size_t i = count; i > 1; --i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    std::swap(order[i - 1], order[state % i]);
  }
}

btDbvtNode* BatchingBroadphase::Build(std::span<btDbvtNode*> leaves) {
  if (leaves.size() == 1) return leaves.front();
  btVector3 low = leaves.front()->volume.Center();
  btVector3 high = low;
  for (const btDbvtNode* leaf : leaves) {
    low.setMin(leaf->volume.Center());
    high.setMax(leaf->volume.Center());
  }
  const int axis = (high - low).maxAxis();
  const auto middle = leaves.begin() + static_cast<std::ptrdiff_t>(leaves.size() / 2);
  std::nth_element(leaves.begin(), middle, leaves.end(), [axis](const btDbvtNode* a, const btDbvtNode* b) {
    return a->volume.Center()[axis] < b->volume.Center()[axis];
  });
  const std::size_t half = leaves.size() / 2;
  return Join(Build(leaves.first(half)), Build(leaves.subspan(half)));
}

btDbvtNode* BatchingBroadphase::Join(btDbvtNode* a, btDbvtNode* b) {
  btDbvtNode* node = NewNode();
  Merge(a->volume, b->volume, node->volume);
  node->childs[0] = a;
  node->childs[1] = b;
  a->parent = node;
  b->parent = node;
  return node;
}

btDbvtNode* BatchingBroadphase::NewNode() {
  // The tree owns its nodes and frees them with Bullet's allocator.
  auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  node->parent = nullptr;
  return node;
}

}  // namespace engine
