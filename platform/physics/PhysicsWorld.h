#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
  /// As PhysicsWorld::QueriesHitTriggers() says (true unless changed).
  UseGlobal,
  Ignore,
  Collide,
};

/// The physics of one World (its service: PhysicsWorld::Of(world), made on first use).
/// Each fixed step it moves code-moved bodies and colliders into the simulation, steps it
/// by the fixed step length (PhysicsStep stage), writes the bodies' poses back to their
/// Transforms, and then (PhysicsEvents stage) delivers trigger and collision hooks gathered
/// after the step to the behaviours of both parties. Deterministic for the same inputs.
///
/// Hook rules: a pair's enter comes with the first step it touches, its stays with each
/// later step, its exit with the first step it no longer does; within a step exits come
/// first, then enters, then stays. A party's hooks go to every behaviour on its collider's
/// object (enabled or not, the object being active) and, when the collider belongs to a
/// rigid body on another object, to the behaviours there too. A collider that is disabled
/// or deactivated ends its pairs with the next step; one whose destruction is pending ends
/// them with the next step, or at its release when that comes first. A pair with a trigger
/// that no behaviour would hear (none on either party's object or body, colliders and
/// bodies aside) is not tested at all: it begins with the first step after one is added.
class PhysicsWorld {
 public:
  static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
  /// Every layer but "Ignore Raycast" (2).
  static constexpr std::int32_t kDefaultRaycastLayers = ~(std::int32_t{1} << 2);
  static constexpr std::int32_t kAllLayers = ~std::int32_t{0};
  /// Surfaces closer than this count as touching for collision hooks, metres.
  static constexpr float kContactOffset = 0.01f;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics of world (created with its stage hooks on first use).
  [[nodiscard]] static PhysicsWorld& Of(World& world) { return world.Service<PhysicsWorld>(); }
  /// The physics of World::Current().
  [[nodiscard]] static PhysicsWorld& Current() { return Of(World::Current()); }

  [[nodiscard]] Vector3 Gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);

  /// Makes colliders on layers a and b pass through each other (and report nothing).
  void IgnoreLayerCollision(int layer_a, int layer_b, bool ignore = true);
  [[nodiscard]] bool GetIgnoreLayerCollision(int layer_a, int layer_b) const;
  /// Bit mask of the layers that layer collides with.
  [[nodiscard]] std::uint32_t LayerCollisionMask(int layer) const;

  /// Default for queries with QueryTriggerInteraction::UseGlobal. True initially.
  [[nodiscard]] bool QueriesHitTriggers() const { return queries_hit_triggers_; }
  void SetQueriesHitTriggers(bool hit) { queries_hit_triggers_ = hit; }
  /// True (default): queries first bring code-moved colliders up to date.
  [[nodiscard]] bool AutoSyncTransforms() const { return auto_sync_transforms_; }
  void SetAutoSyncTransforms(bool sync) { auto_sync_transforms_ = sync; }

  /// Nearest hit of the ray within max_distance metres among the colliders on layer_mask.
  /// direction need not be unit length; a zero or non-finite ray hits nothing. A collider
  /// the ray starts inside is not hit; neither are destroyed ones.
  [[nodiscard]] std::optional<RaycastHit> Raycast(
      const Vector3& origin, const Vector3& direction,
      float max_distance = std::numeric_limits<float>::infinity(),
      std::int32_t layer_mask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider the ray meets (once each, at its first surface), nearest first; hits
  /// replaces its contents and is returned for chaining.
  std::vector<RaycastHit>& RaycastAll(std::vector<RaycastHit>& hits, const Vector3& origin,
                                      const Vector3& direction,
                                      float max_distance = std::numeric_limits<float>::infinity(),
                                      std::int32_t layer_mask = kDefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Brings transforms moved by code into the simulation now.
  void SyncTransforms();
  /// One step of step_s seconds: what the PhysicsStep hook runs with the fixed step length.
  void Simulate(float step_s);
  /// Hands the hooks gathered by the last Simulate to the behaviours (PhysicsEvents hook).
  void DeliverEvents();

  /// Counts, for tests and benchmarks.
  [[nodiscard]] std::size_t ColliderCount() const;
  [[nodiscard]] std::size_t BodyCount() const;
  /// Pairs touching after the last step (triggers and collisions), of those tested.
  [[nodiscard]] std::size_t TouchingPairCount() const;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;

  // Called by the components.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  /// The collider's memory goes away: exits still queued for it are delivered now.
  void ReleaseCollider(Collider& collider);
  void ColliderShapeChanged(Collider& collider);
  void ColliderSettingsChanged(Collider& collider);
  /// Rebuilds the collider's shape when the object's scale changed since it was built.
  void EnsureShapeCurrent(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodySettingsChanged(Rigidbody& body);
  void BodyMassChanged(Rigidbody& body);

  World& world_;
  std::uint64_t synced_transform_changes_ = ~std::uint64_t{0};
  Vector3 gravity_ = kDefaultGravity;
  std::array<std::uint32_t, 32> layer_masks_;
  bool queries_hit_triggers_ = true;
  bool auto_sync_transforms_ = true;
  HookId step_hook_;
  HookId events_hook_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
