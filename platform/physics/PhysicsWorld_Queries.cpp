#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

using BM = BulletMath;

// Rays are cut at this length (metres): an unbounded ray cannot be handed to Bullet, and
// nothing in a scene lies farther away.
constexpr float kMaxRayLength = 1.0e6f;
// Metres a collider's box may begin beyond the nearest hit so far and still be cast against.
constexpr float kBoxSlack = 1.0e-3f;

struct Ray {
  Vector3 origin;
  Vector3 unit;
  float length = 0.0f;
};

std::optional<Ray> MakeRay(const Vector3& origin, const Vector3& direction, float max_distance) {
  if (!BM::IsFinite(origin) || !BM::IsFinite(direction) || std::isnan(max_distance) || max_distance <= 0.0f) {
    return std::nullopt;
  }
  const Vector3 unit = direction.Normalized();
  if (unit == Vector3::kZero) return std::nullopt;
  return Ray{origin, unit, std::min(max_distance, kMaxRayLength)};
}

// Visits every collider whose box the ray crosses and keeps the exact hits it wants.
class RayCollector final : public btBroadphaseRayCallback {
 public:
  RayCollector(const Ray& ray, std::int32_t layer_mask, bool hit_triggers, std::vector<RaycastHit>* all)
      : ray_(ray), layer_mask_(layer_mask), hit_triggers_(hit_triggers), all_(all) {
    from_ = BM::ToBt(ray.origin);
    to_ = BM::ToBt(ray.origin + ray.unit * ray.length);
    const btVector3 unit = BM::ToBt(ray.unit);
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = unit[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / unit[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = ray.length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() != kColliderProxy) return true;
    const auto& part = *static_cast<const ColliderProxy*>(object->getUserPointer());
    const Collider& collider = *part.collider;
    if (!part.shape || !collider.IsAlive() || !collider.Owner().IsAlive()) return true;
    if ((layer_mask_ >> collider.Owner().Layer() & 1) == 0) return true;
    if (part.trigger && !hit_triggers_) return true;
    if (all_ == nullptr && best_part_ != nullptr) {
      // Once something is hit, boxes that begin farther away cannot beat it. The box is met
      // in world space and the hit in the shape's: the slack keeps a box that holds a tie or
      // a hit nearer by a rounding, whichever was visited first.
      const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
      btScalar entry = 0.0f;
      const float reach = best_.distance + kBoxSlack;
      if (!btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, entry, 0.0f, reach)) return true;
    }
    const btTransform to_shape = object->getWorldTransform().inverse();
    int triangle = -1;
    const auto hit = part.shape->Cast(BM::FromBt(to_shape * from_), BM::FromBt(to_shape * to_), triangle);
    if (!hit) return true;
    const float distance = hit->fraction * ray_.length;
    if (all_ == nullptr && best_part_ != nullptr && !Nearer(distance, part, best_.distance, *best_part_))
      return true;
    // Handles are made once per reported hit: they cost a shared count each.
    best_part_ = &part;
    best_.distance = distance;
    best_.point = ray_.origin + ray_.unit * distance;
    best_.normal = BM::FromBt(object->getWorldTransform().getBasis() * BM::ToBt(hit->normal)).Normalized();
    best_.triangle_index = triangle;
    if (all_ != nullptr) {
      all_->push_back(Finish());
      serials_.push_back(part.serial);
    }
    return true;
  }

  /// The nearest hit, when any.
  std::optional<RaycastHit> Best() {
    if (best_part_ == nullptr) return std::nullopt;
    return Finish();
  }
  const btVector3& From() const { return from_; }
  const btVector3& To() const { return to_; }
  /// Sorts the hits gathered for RaycastAll nearest first, in the order Nearer gives.
  void SortAll() {
    order_.resize(all_->size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::ranges::sort(order_, [this](std::size_t a, std::size_t b) {
      const float da = (*all_)[a].distance;
      const float db = (*all_)[b].distance;
      return da < db || (da == db && serials_[a] < serials_[b]);
    });
    sorted_.clear();
    for (const std::size_t i : order_) sorted_.push_back(std::move((*all_)[i]));
    all_->swap(sorted_);
  }

 private:
  Ray ray_;
  std::int32_t layer_mask_;
  bool hit_triggers_;
  std::vector<RaycastHit>* all_;
  btVector3 from_;
  btVector3 to_;
  const ColliderProxy* best_part_ = nullptr;
  RaycastHit best_;
  std::vector<std::uint32_t> serials_;
  std::vector<std::size_t> order_;
  std::vector<RaycastHit> sorted_;

  // The tree's shape decides which collider a ray visits first; two surfaces at one
  // distance (a road laid on the ground) must not be told apart by it, so the collider that
  // came into the world first (the lower serial) wins the tie.
  static bool Nearer(float distance, const ColliderProxy& part, float best_distance,
                     const ColliderProxy& best) {
    return distance < best_distance || (distance == best_distance && part.serial < best.serial);
  }

  RaycastHit Finish() const {
    RaycastHit hit = best_;
    Collider& collider = *best_part_->collider;
    hit.collider = Ref<Collider>(&collider);
    hit.rigidbody = Ref<Rigidbody>(collider.AttachedRigidbody());
    return hit;
  }
};

bool HitsTriggers(QueryTriggerInteraction triggers, bool global) {
  return triggers == QueryTriggerInteraction::Collide ||
         (triggers == QueryTriggerInteraction::UseGlobal && global);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float max_distance, std::int32_t layer_mask,
                                                QueryTriggerInteraction triggers) {
  const auto ray = MakeRay(origin, direction, max_distance);
  if (!ray) return std::nullopt;
  if (auto_sync_transforms_) {
    SyncTransforms();
  } else {
    impl_->JoinQueued(false);  // new colliders are found where they were made
  }
  RayCollector collector(*ray, layer_mask, HitsTriggers(triggers, queries_hit_triggers_), nullptr);
  impl_->query_broadphase.rayTest(collector.From(), collector.To(), collector);
  return collector.Best();
}

std::vector<RaycastHit>& PhysicsWorld::RaycastAll(std::vector<RaycastHit>& hits, const Vector3& origin,
                                                  const Vector3& direction, float max_distance,
                                                  std::int32_t layer_mask, QueryTriggerInteraction triggers) {
  hits.clear();
  const auto ray = MakeRay(origin, direction, max_distance);
  if (!ray) return hits;
  if (auto_sync_transforms_) {
    SyncTransforms();
  } else {
    impl_->JoinQueued(false);  // new colliders are found where they were made
  }
  RayCollector collector(*ray, layer_mask, HitsTriggers(triggers, queries_hit_triggers_), &hits);
  impl_->query_broadphase.rayTest(collector.From(), collector.To(), collector);
  collector.SortAll();
  return hits;
}

}  // namespace engine
