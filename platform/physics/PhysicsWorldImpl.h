#pragma once

// Internal to the physics module: the Bullet side of a PhysicsWorld.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/BatchingBroadphase.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/ContactPairTracker.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

struct BodyProxy;

/// What the user index of a Bullet object or shape says its user pointer is. A departed
/// query object has left its collider and waits to leave the query world.
enum ProxyKind : int { kNoProxy = 0, kColliderProxy = 1, kBodyProxy = 2, kDeparted = 3 };

/// A collider in the world. Every collider with geometry has a query object (ray casts and
/// trigger/collision pair tracking happen in a collision world of their own, after the
/// dynamics step, at the poses the step produced); a static solid one also has a fixed
/// object in the dynamics world, and a solid one on a body is a child of its compound.
struct ColliderProxy {
  Collider* collider = nullptr;
  PhysicsWorld* world = nullptr;
  std::uint32_t serial = 0;
  std::size_t slot = 0;
  std::unique_ptr<ColliderShape> shape;
  Vector3 built_scale;
  std::unique_ptr<btCollisionObject> query;
  std::unique_ptr<btCollisionObject> fixed;
  BodyProxy* body = nullptr;
  /// Shape frame relative to the body's object frame (position and rotation).
  btTransform in_object = btTransform::getIdentity();
  int child_index = -1;
  bool trigger = false;
  /// Index in Impl::queued while its objects wait to join the worlds, else -1.
  std::ptrdiff_t queue_slot = -1;
  /// Joined the worlds at the pose of now by the Sync under way.
  bool joined_at_current_pose = false;
  /// An unheard trigger joining in a batch of its own subtree: the batch's other members
  /// report its pairs with them (FindJoinedPairs).
  bool quiet_join = false;
  /// Index in Impl::muted while a trigger pair of it was refused for want of a listener.
  std::ptrdiff_t muted_slot = -1;
  /// Whether a behaviour hears this collider's hooks, as found in step heard_step (none yet
  /// at first: a collider joining in the world's first step is looked at, not taken as unheard).
  bool heard = false;
  std::uint64_t heard_step = ~std::uint64_t{0};
};

/// A rigid body in the world: a Bullet body whose frame is the principal frame (centre of
/// mass, inertia axes) and whose shape is the compound of its solid colliders.
struct BodyProxy {
  Rigidbody* body = nullptr;
  std::size_t slot = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<ColliderProxy*> colliders;
  /// Object frame to body frame.
  btTransform offset = btTransform::getIdentity();
  Vector3 auto_center;
  Vector3 auto_inertia = Vector3::kOne;
  Quaternion auto_inertia_rotation;
  Vector3 velocity_before_step;
  btTransform pose_before_step = btTransform::getIdentity();
  float damping_step_s = -1.0f;
  bool in_dynamics = false;
  bool warned_concave = false;
};

/// What the query world's pair filter makes of a pair of colliders.
enum class PairVerdict {
  Kept,
  /// Never tracked (two static colliders, or parts of one body).
  Refused,
  /// A trigger pair neither party hears: refused while so, and both parties muted.
  Unheard,
};

/// Dispatcher of the query world: decides, per pair and per step, whether the pair is
/// tracked at all (both parties live, layers not ignored, and a body of the right kind).
/// A pair with a trigger keeps no collision algorithm between steps: it only asks whether
/// the two touch, and thousands of overlapping triggers would otherwise hold an algorithm
/// and a contact manifold (about a kilobyte) for each of their millions of pairs. Its test
/// borrows both from the dispatcher's pools and gives them back at once.
class QueryDispatcher final : public btCollisionDispatcher {
 public:
  QueryDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl);
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  bool needsResponse(const btCollisionObject*, const btCollisionObject*) override { return false; }

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  /// Whether the two objects touch now (a contact point at zero distance or closer).
  [[nodiscard]] bool Touch(const btCollisionObject& a, const btCollisionObject& b,
                           const btDispatcherInfo& info);

  PhysicsWorld::Impl& impl_;
  btManifoldArray manifolds_;
};

/// Broadphase filter of the query world: pairs within one body and pairs of two static
/// colliders never need tracking.
class QueryPairFilter final : public btOverlapFilterCallback {
 public:
  explicit QueryPairFilter(PhysicsWorld::Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  PhysicsWorld::Impl& impl_;
};

/// Pair cache of the query world. Bullet removes an object by scanning every pair twice;
/// when the pairs of many objects were dropped in one pass first, those scans are skipped.
class QueryPairCache final : public btHashedOverlappingPairCache {
 public:
  /// While set, proxy is known to have no pairs left.
  void SetPairless(const btBroadphaseProxy* proxy) { pairless_ = proxy; }
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (proxy != pairless_) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (proxy != pairless_)
      btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
  }

 private:
  const btBroadphaseProxy* pairless_ = nullptr;
};

/// Whether a delivery may go on: both colliders still exist (their memory; a pending
/// destruction is fine) and a step's event was not ended by an earlier hook.
struct DeliveryGuard {
  std::shared_ptr<const detail::LifeState> a;
  std::shared_ptr<const detail::LifeState> b;
  const ContactEvent* event = nullptr;
  [[nodiscard]] bool Ok() const { return a->exists && b->exists && (event == nullptr || event->live); }
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  // Membership (PhysicsWorld.cpp).
  ColliderProxy& AddCollider(Collider& collider);
  void RemoveCollider(ColliderProxy& proxy);
  void BuildShape(ColliderProxy& proxy);
  /// Puts the proxy's objects into the worlds, static or as a part of body.
  void Insert(ColliderProxy& proxy, BodyProxy* body);
  /// Takes the proxy's objects out of the worlds (the proxy stays registered).
  void Extract(ColliderProxy& proxy);
  /// Puts the queued objects into the worlds, in the order they were inserted. With
  /// at_current_pose, colliders whose transform changed since join at their pose of now,
  /// as the Sync that follows would move them there anyway.
  void JoinQueued(bool at_current_pose);
  /// Adds the fixed objects of the joining colliders to the dynamics world in one batch.
  void JoinFixedObjects();
  /// Finds the pairs of the colliders that just joined the query world in one batch.
  void FindJoinedPairs();
  /// Whether the collider meets another quiet joiner of the batch in a pair nobody hears.
  [[nodiscard]] bool MeetsUnheardJoiner(ColliderProxy& proxy, const btDbvtNode& batch_root);
  /// Takes the query object out of its world (or the queue) and drops it.
  void DropQuery(ColliderProxy& proxy);
  BodyProxy& AddBody(Rigidbody& body);
  void RemoveBody(BodyProxy& proxy);
  /// Rebuilds the compound, the mass properties and the Bullet body from the colliders.
  void RebuildBody(BodyProxy& proxy);
  /// Follows parts that moved relative to their body, without leaving the world.
  void RefreshBodyGeometry(BodyProxy& proxy);
  /// Mass properties and the body frame from the solid parts (child_index >= 0).
  void ComputeMassFrame(BodyProxy& proxy);
  void ApplyBodySettings(BodyProxy& proxy);
  [[nodiscard]] BodyProxy* FindBodyFor(const Collider& collider) const;
  void WakeAllBodies();

  // Stepping (PhysicsWorld.cpp).
  void Sync();
  void SyncBody(BodyProxy& proxy);
  void SyncCollider(ColliderProxy& proxy);
  void PullOutDeadColliders();
  /// Takes the departed query objects out of the query world, their pairs in one pass:
  /// Bullet scans every pair for each object removed, which for many colliders leaving
  /// together costs colliders times pairs. Runs before the query world is next used.
  void RemoveDeparted();
  void AfterStep();
  void WriteBack(BodyProxy& proxy);
  void GatherPairs();
  /// Both parties' hooks for event; tracked is the step's event (null for exits delivered
  /// when a collider is released).
  void DeliverToBoth(const ContactEvent& event, const ContactEvent* tracked);
  /// One party's hooks for event.
  void Deliver(const ContactEvent& event, const DeliveryGuard& guard, bool side_b);
  void SendToObject(SceneObject& object, std::uint8_t hook, ContactPhase phase, Collider& other,
                    const Collision* collision, const DeliveryGuard& guard);
  /// Whether a behaviour of the collider's object or of its body's has the hook.
  [[nodiscard]] static bool Heeds(const Collider& collider, std::uint8_t hook);

  [[nodiscard]] btTransform ShapePose(const Collider& collider) const;
  [[nodiscard]] static btTransform ObjectPose(const Transform& transform);
  [[nodiscard]] bool Tracks(const ColliderProxy& a, const ColliderProxy& b) const;
  /// Whether a behaviour would hear the collider's hooks (one on its object or on its
  /// body's), looked at once per step.
  [[nodiscard]] bool Heard(ColliderProxy& proxy) const;
  [[nodiscard]] PairVerdict JudgePair(ColliderProxy& a, ColliderProxy& b) const;
  /// Notes a collider whose trigger pair the broadphase refused (QueryPairFilter).
  void Mute(ColliderProxy& proxy);
  void Unmute(ColliderProxy& proxy);
  /// Gives the muted colliders that are heard now the pairs they were refused.
  void HearMuted();
  /// Records a pair touching after this step.
  void NoteTouching(const ColliderProxy& a, const ColliderProxy& b, bool trigger);

  PhysicsWorld& owner;

  /// Bullet's pools of contact manifolds and collision algorithms, smaller than its default:
  /// it touches every slot when it builds them (4 MB, in a scene's load frame), a scene of
  /// ours keeps far fewer pairs in contact, and past the pools Bullet allocates each one.
  static btDefaultCollisionConstructionInfo PoolSizes();

  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dynamics_dispatcher{&config};
  BatchingBroadphase dynamics_broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dynamics_dispatcher, &dynamics_broadphase, &solver, &config};

  QueryDispatcher query_dispatcher{&config, *this};
  QueryPairCache query_pairs;
  BatchingBroadphase query_broadphase{&query_pairs};
  btCollisionWorld queries{&query_dispatcher, &query_broadphase, &config};
  QueryPairFilter pair_filter{*this};

  ContactPairTracker tracker;
  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  /// Owner of colliders[i], side by side: the per-query change scan reads only these.
  std::vector<SceneObject*> collider_owners;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  /// Colliders inserted since the last sync (null where one left again). Their objects join
  /// the Bullet worlds at the next sync, step or query: a scene that makes thousands of
  /// colliders in one frame, each placed after it was made, then pays one broadphase insert
  /// at the final pose apiece instead of an insert and a move.
  std::vector<ColliderProxy*> queued;
  /// Colliders some trigger pair was refused for, looked at once per step (HearMuted).
  std::vector<ColliderProxy*> muted;
  /// Query objects of colliders that left (or were rebuilt), still in the query world until
  /// RemoveDeparted. Their shapes may be gone: nothing but the broadphase looks at them.
  std::vector<std::unique_ptr<btCollisionObject>> departed;
  std::uint32_t next_serial = 1;
  /// Counts the steps gathered, for what is looked at once per step.
  std::uint64_t step_serial = 0;
  bool delivering = false;

  // Scratch buffers, kept to avoid allocation per step.
  std::vector<Transform*> changed;
  std::vector<ColliderProxy*> joining;
  std::vector<const btDbvtNode*> node_stack;
  std::vector<ContactPoint> contact_scratch;
  std::vector<ContactPoint> flipped_scratch;
  std::vector<ContactPair> exit_scratch;
  std::vector<Collider*> dead_scratch;
  std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> leaving_pairs;
  std::vector<btScalar> masses;
  btManifoldArray manifolds;
};

}  // namespace engine
