#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxOverlap.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

using BM = BulletMath;

// Thresholds below which a body may fall asleep (after Bullet's two seconds of rest).
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
constexpr float kMinimumMass = 1e-7f;
// Child poses that moved less than this relative to their body are left alone.
constexpr float kPoseTolerance = 1e-5f;

const PhysicMaterial& DefaultMaterial() {
  static const PhysicMaterial material("Default");
  return material;
}

ColliderProxy* ColliderOf(const btCollisionObject* object) {
  if (object == nullptr || object->getUserIndex() != kColliderProxy) return nullptr;
  return static_cast<ColliderProxy*>(object->getUserPointer());
}

ColliderProxy* ColliderOf(const btCollisionShape* shape) {
  if (shape == nullptr || shape->getUserIndex() != kColliderProxy) return nullptr;
  return static_cast<ColliderProxy*>(shape->getUserPointer());
}

const PhysicMaterial& MaterialOf(const ColliderProxy* proxy) {
  if (proxy == nullptr || !proxy->collider->SharedMaterial()) return DefaultMaterial();
  return *proxy->collider->SharedMaterial();
}

// The collider behind a contact wrapper: compound children carry their own shape, while a
// triangle of a static mesh only knows its collision object.
ColliderProxy* ColliderOf(const btCollisionObjectWrapper* wrapper) {
  if (ColliderProxy* proxy = ColliderOf(wrapper->getCollisionShape())) return proxy;
  return ColliderOf(wrapper->getCollisionObject());
}

bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
  const PhysicMaterial& first = MaterialOf(ColliderOf(a));
  const PhysicMaterial& second = MaterialOf(ColliderOf(b));
  // Bullet has one friction coefficient; contacts here are mostly crashes and slides.
  point.m_combinedFriction =
      std::max(0.0f, PhysicMaterial::Combine(first.dynamic_friction, first.friction_combine,
                                             second.dynamic_friction, second.friction_combine));
  point.m_combinedRestitution = std::clamp(PhysicMaterial::Combine(first.bounciness, first.bounce_combine,
                                                                   second.bounciness, second.bounce_combine),
                                           0.0f, 1.0f);
  return true;
}

// Layer filtering inside compounds, where Bullet has no per-child masks.
bool ChildPairAllowed(const btCollisionShape* first, const btCollisionShape* second) {
  const ColliderProxy* a = ColliderOf(first);
  const ColliderProxy* b = ColliderOf(second);
  if (a == nullptr || b == nullptr) return true;
  const int layer_b = b->collider->Owner().Layer();
  return (a->world->LayerCollisionMask(a->collider->Owner().Layer()) >> layer_b & 1u) != 0;
}

void InstallBulletCallbacks() {
  // Process-wide in Bullet; the functions hold no state, so every world can share them.
  gContactAddedCallback = &CombineMaterials;
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

bool IsLive(const Collider& collider) {
  return collider.IsAlive() && collider.Owner().IsAlive();
}

bool NearlySame(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < kPoseTolerance;
}

bool NearlySame(const Vector3& a, const Vector3& b) {
  return (a - b).SqrMagnitude() <= kPoseTolerance * kPoseTolerance;
}

btVector3 FreeAxes(int bits, int x_bit, int y_bit, int z_bit) {
  return {bits & x_bit ? 0.0f : 1.0f, bits & y_bit ? 0.0f : 1.0f, bits & z_bit ? 0.0f : 1.0f};
}

// Drag as the velocity factor max(0, 1 - drag * dt) per step, expressed in Bullet's form
// (1 - damping)^dt, which Bullet applies after the forces of the step.
float BulletDamping(float drag, float step_s) {
  if (drag <= 0.0f || step_s <= 0.0f) return 0.0f;
  const float factor = std::max(0.0f, 1.0f - drag * step_s);
  return std::clamp(1.0f - std::pow(factor, 1.0f / step_s), 0.0f, 1.0f);
}

// Whether a behaviour of object has one of hooks (colliders and bodies have none).
bool HasHook(const SceneObject& object, std::uint8_t hooks) {
  return std::ranges::any_of(object.Components(), [hooks](const auto& component) {
    const Behaviour* behaviour = component->IsAlive() ? component->AsBehaviour() : nullptr;
    return behaviour != nullptr && (behaviour->ContactHooks() & hooks) != 0;
  });
}

std::uint8_t HookOf(ContactPhase phase, bool trigger) {
  switch (phase) {
    case ContactPhase::Enter:
      return trigger ? Behaviour::kTriggerEnterHook : Behaviour::kCollisionEnterHook;
    case ContactPhase::Stay:
      return trigger ? Behaviour::kTriggerStayHook : Behaviour::kCollisionStayHook;
    case ContactPhase::Exit:
      break;
  }
  return trigger ? Behaviour::kTriggerExitHook : Behaviour::kCollisionExitHook;
}

// Reports the leaves a volume meets as pairs with one proxy, as Bullet does for a new one.
// Of the proxy's own batch (ids from batch_first_id) it reports only those that joined after
// it: an earlier one found their pair already, unless it left its batch pairs to the others.
class PairFinder final : public btDbvt::ICollide {
 public:
  PairFinder(btDbvtBroadphase& broadphase, btDbvtProxy& proxy, int batch_first_id)
      : broadphase_(broadphase), proxy_(proxy), batch_first_id_(batch_first_id) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    if (other == &proxy_) return;
    // Counted whether reported or not, as Bullet counts them: its pair clean-up goes by it.
    ++broadphase_.m_newpairs;
    if (FoundBefore(*other)) return;
    btDbvtProxy* first = &proxy_;
    if (first->m_uniqueId > other->m_uniqueId) std::swap(first, other);
    broadphase_.m_paircache->addOverlappingPair(first, other);
  }

 private:
  [[nodiscard]] bool FoundBefore(const btDbvtProxy& other) const {
    if (other.m_uniqueId < batch_first_id_ || other.m_uniqueId > proxy_.m_uniqueId) return false;
    const ColliderProxy* party = ColliderOf(static_cast<const btCollisionObject*>(other.m_clientObject));
    return party == nullptr || !party->quiet_join;
  }

  btDbvtBroadphase& broadphase_;
  btDbvtProxy& proxy_;
  int batch_first_id_;
};

constexpr int kNoBatch = std::numeric_limits<int>::max();

// Finds the pairs of a proxy already in the tree, as Bullet does for one that moved.
// Of the resting tree, only the leaves under resting_root are searched.
void FindPairsUnder(btDbvtBroadphase& broadphase, btDbvtProxy& proxy, int batch_first_id,
                    const btDbvtNode* resting_root) {
  PairFinder finder(broadphase, proxy, batch_first_id);
  broadphase.m_sets[0].collideTV(broadphase.m_sets[0].m_root, proxy.leaf->volume, finder);
  broadphase.m_sets[1].collideTV(resting_root, proxy.leaf->volume, finder);
}

void FindPairsOf(btDbvtBroadphase& broadphase, btBroadphaseProxy* handle, int batch_first_id = kNoBatch) {
  FindPairsUnder(broadphase, *static_cast<btDbvtProxy*>(handle), batch_first_id, broadphase.m_sets[1].m_root);
}

}  // namespace

// ---- filters --------------------------------------------------------------------------

bool QueryPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  ColliderProxy* first = ColliderOf(static_cast<btCollisionObject*>(a->m_clientObject));
  ColliderProxy* second = ColliderOf(static_cast<btCollisionObject*>(b->m_clientObject));
  if (first == nullptr || second == nullptr) return false;
  const PairVerdict verdict = impl_.JudgePair(*first, *second);
  if (verdict == PairVerdict::Unheard) {
    impl_.Mute(*first);
    impl_.Mute(*second);
  }
  return verdict == PairVerdict::Kept;
}

QueryDispatcher::QueryDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl)
    : btCollisionDispatcher(config), impl_(impl) {
  setNearCallback(&QueryDispatcher::NearCallback);
}

bool QueryDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  const ColliderProxy* first = ColliderOf(a);
  const ColliderProxy* second = ColliderOf(b);
  return first != nullptr && second != nullptr && impl_.Tracks(*first, *second);
}

void QueryDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
  const auto* object_a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* object_b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  ColliderProxy* a = ColliderOf(object_a);
  ColliderProxy* b = ColliderOf(object_b);
  if (a == nullptr || b == nullptr || (!a->trigger && !b->trigger)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  auto& self = static_cast<QueryDispatcher&>(dispatcher);
  // A trigger pair no behaviour hears has nothing to tell: it is not even tested.
  if (!self.impl_.Heard(*a) && !self.impl_.Heard(*b)) return;
  if (!self.impl_.Tracks(*a, *b)) return;
  if (self.Touch(*object_a, *object_b, info)) self.impl_.NoteTouching(*a, *b, true);
}

bool QueryDispatcher::Touch(const btCollisionObject& a, const btCollisionObject& b,
                            const btDispatcherInfo& info) {
  // Thousands of boxes in one place: most of their pairs are clearly in or out.
  if (a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
      b.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto& box_a = static_cast<const btBoxShape&>(*a.getCollisionShape());
    const auto& box_b = static_cast<const btBoxShape&>(*b.getCollisionShape());
    const BoxOverlap::Verdict verdict =
        BoxOverlap::Classify(a.getWorldTransform(), box_a.getHalfExtentsWithMargin(), b.getWorldTransform(),
                             box_b.getHalfExtentsWithMargin());
    if (verdict != BoxOverlap::Verdict::Unsure) return verdict == BoxOverlap::Verdict::Overlapping;
  }
  // The very algorithm and manifold the pair would keep, made afresh: the same answer as a
  // kept one whose manifold is cleared after each step.
  const btCollisionObjectWrapper wrap_a(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper wrap_b(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
  btCollisionAlgorithm* algorithm = findAlgorithm(&wrap_a, &wrap_b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (algorithm == nullptr) return false;
  btManifoldResult result(&wrap_a, &wrap_b);
  algorithm->processCollision(&wrap_a, &wrap_b, info, &result);
  manifolds_.resize(0);
  algorithm->getAllContactManifolds(manifolds_);
  bool touching = false;
  for (int m = 0; m < manifolds_.size() && !touching; ++m) {
    const btPersistentManifold& manifold = *manifolds_[m];
    for (int p = 0; p < manifold.getNumContacts() && !touching; ++p)
      touching = manifold.getContactPoint(p).getDistance() <= 0.0f;
  }
  algorithm->~btCollisionAlgorithm();
  freeCollisionAlgorithm(algorithm);
  return touching;
}

PairVerdict PhysicsWorld::Impl::JudgePair(ColliderProxy& a, ColliderProxy& b) const {
  if (a.body == nullptr && b.body == nullptr) return PairVerdict::Refused;
  if (a.body == b.body) return PairVerdict::Refused;
  // A trigger pair nobody hears is not even kept; it is found once one party is heard.
  if ((a.trigger || b.trigger) && !Heard(a) && !Heard(b)) return PairVerdict::Unheard;
  return PairVerdict::Kept;
}

void PhysicsWorld::Impl::Mute(ColliderProxy& proxy) {
  if (proxy.muted_slot >= 0) return;
  proxy.muted_slot = static_cast<std::ptrdiff_t>(muted.size());
  muted.push_back(&proxy);
}

void PhysicsWorld::Impl::Unmute(ColliderProxy& proxy) {
  if (proxy.muted_slot < 0) return;
  const auto slot = static_cast<std::size_t>(proxy.muted_slot);
  muted[slot] = muted.back();
  muted[slot]->muted_slot = proxy.muted_slot;
  muted.pop_back();
  proxy.muted_slot = -1;
}

void PhysicsWorld::Impl::HearMuted() {
  for (std::size_t i = 0; i < muted.size();) {
    ColliderProxy& proxy = *muted[i];
    if (!Heard(proxy)) {
      ++i;
      continue;
    }
    Unmute(proxy);  // another takes slot i
    if (proxy.query && proxy.queue_slot < 0)
      FindPairsOf(query_broadphase, proxy.query->getBroadphaseHandle());
  }
}

bool PhysicsWorld::Impl::Heard(ColliderProxy& proxy) const {
  if (proxy.heard_step != step_serial) {
    constexpr std::uint8_t kTriggerHooks =
        Behaviour::kTriggerEnterHook | Behaviour::kTriggerStayHook | Behaviour::kTriggerExitHook;
    const SceneObject& own = proxy.collider->Owner();
    proxy.heard =
        HasHook(own, kTriggerHooks) || (proxy.body != nullptr && &proxy.body->body->Owner() != &own &&
                                        HasHook(proxy.body->body->Owner(), kTriggerHooks));
    proxy.heard_step = step_serial;
  }
  return proxy.heard;
}

bool PhysicsWorld::Impl::Tracks(const ColliderProxy& a, const ColliderProxy& b) const {
  if (!IsLive(*a.collider) || !IsLive(*b.collider)) return false;
  if (a.body == b.body) return false;
  const int layer_b = b.collider->Owner().Layer();
  if ((owner.LayerCollisionMask(a.collider->Owner().Layer()) >> layer_b & 1u) == 0) return false;
  if (a.trigger || b.trigger) return true;
  // Solid pairs report only when a simulated (non-kinematic) body takes part.
  const auto simulated = [](const ColliderProxy& p) {
    return p.body != nullptr && !p.body->body->IsKinematic();
  };
  return simulated(a) || simulated(b);
}

// ---- construction ---------------------------------------------------------------------

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_world) : owner(owner_world) {
  queries.getPairCache()->setOverlapFilterCallback(&pair_filter);
  queries.setForceUpdateAllAabbs(false);
  // Each step refreshes the bounds of what is awake; fixed objects rest (Insert), and what
  // code moves is refreshed where it is moved (SyncBody, SyncCollider).
  dynamics.setForceUpdateAllAabbs(false);
  dynamics.setGravity(BM::ToBt(owner.Gravity()));
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's worlds touch their remaining objects when destroyed; take them out first.
  for (const auto& proxy : colliders) {
    if (proxy->queue_slot < 0 && proxy->query) DropQuery(*proxy);  // all leave in one pass
    if (proxy->queue_slot < 0 && proxy->fixed) dynamics.removeCollisionObject(proxy->fixed.get());
    proxy->collider->proxy_ = nullptr;
    proxy->collider->world_ = nullptr;
  }
  RemoveDeparted();
  for (const auto& proxy : bodies) {
    if (proxy->in_dynamics) dynamics.removeRigidBody(proxy->rigid.get());
    proxy->body->proxy_ = nullptr;
    proxy->body->world_ = nullptr;
  }
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  layer_masks_.fill(~std::uint32_t{0});
  impl_ = std::make_unique<Impl>(*this);
  InstallBulletCallbacks();
  step_hook_ = world_.AddHook(Stage::PhysicsStep,
                              [this] { Simulate(static_cast<float>(world_.Times().FixedDeltaTime())); });
  events_hook_ = world_.AddHook(Stage::PhysicsEvents, [this] { DeliverEvents(); });
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveHook(step_hook_);
  world_.RemoveHook(events_hook_);
}

// ---- settings -------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  if (!BM::IsFinite(gravity)) {
    Log::Warning("PhysicsWorld::SetGravity: ignored a non-finite gravity");
    return;
  }
  gravity_ = gravity;
  impl_->dynamics.setGravity(BM::ToBt(gravity));
  for (const auto& proxy : impl_->bodies) impl_->ApplyBodySettings(*proxy);
}

void PhysicsWorld::IgnoreLayerCollision(int layer_a, int layer_b, bool ignore) {
  if (layer_a < 0 || layer_a > 31 || layer_b < 0 || layer_b > 31) {
    Log::Error("PhysicsWorld::IgnoreLayerCollision: layers must lie in 0..31, got " +
               std::to_string(layer_a) + " and " + std::to_string(layer_b));
    return;
  }
  const auto set = [ignore](std::uint32_t& mask, int bit) {
    mask = ignore ? mask & ~(std::uint32_t{1} << bit) : mask | (std::uint32_t{1} << bit);
  };
  set(layer_masks_[layer_a], layer_b);
  set(layer_masks_[layer_b], layer_a);
  // Contacts already cached between bodies would otherwise linger until they separate.
  for (const auto& proxy : impl_->bodies) impl_->RebuildBody(*proxy);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer_a, int layer_b) const {
  if (layer_a < 0 || layer_a > 31 || layer_b < 0 || layer_b > 31) return false;
  return (layer_masks_[layer_a] >> layer_b & 1u) == 0;
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  return layer >= 0 && layer < 32 ? layer_masks_[layer] : 0u;
}

std::size_t PhysicsWorld::ColliderCount() const {
  return impl_->colliders.size();
}
std::size_t PhysicsWorld::BodyCount() const {
  return impl_->bodies.size();
}
std::size_t PhysicsWorld::TouchingPairCount() const {
  return impl_->tracker.Touching().size();
}

// ---- poses ----------------------------------------------------------------------------

btTransform PhysicsWorld::Impl::ObjectPose(const Transform& transform) {
  return BM::Pose(transform.Position(), transform.Rotation());
}

btTransform PhysicsWorld::Impl::ShapePose(const Collider& collider) const {
  const Collider::Frame frame = collider.CurrentFrame();
  return BM::Pose(frame.position, frame.rotation);
}

// ---- colliders ------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.proxy_ != nullptr) return;
  impl_->AddCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.proxy_ == nullptr) return;
  impl_->RemoveCollider(*collider.proxy_);
}

void PhysicsWorld::ReleaseCollider(Collider& collider) {
  RemoveCollider(collider);
  Impl& impl = *impl_;
  impl.exit_scratch.clear();
  impl.tracker.TakeExitsOf(&collider, impl.exit_scratch);
  if (impl.exit_scratch.empty()) return;
  // Delivered now: after this call the collider's memory is gone. Copied, since the hooks
  // may release further colliders and reuse the scratch buffer.
  const std::vector<ContactPair> exits = impl.exit_scratch;
  for (const ContactPair& pair : exits) impl.DeliverToBoth({ContactPhase::Exit, pair, true}, nullptr);
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
  if (collider.proxy_ == nullptr) return;
  ColliderProxy& proxy = *collider.proxy_;
  BodyProxy* body = proxy.body;
  impl_->Extract(proxy);
  impl_->BuildShape(proxy);
  impl_->Insert(proxy, body);
}

void PhysicsWorld::ColliderSettingsChanged(Collider& collider) {
  if (collider.proxy_ == nullptr) return;
  if (collider.proxy_->trigger != collider.IsTrigger()) {
    // A trigger and a solid are different parties: the old pairs end, new ones begin.
    impl_->RemoveCollider(*collider.proxy_);
    impl_->AddCollider(collider);
  }
}

void PhysicsWorld::EnsureShapeCurrent(Collider& collider) {
  if (collider.proxy_ == nullptr) return;
  if (!NearlySame(collider.proxy_->built_scale, collider.GetTransform().LossyScale())) {
    ColliderShapeChanged(collider);
  }
}

ColliderProxy& PhysicsWorld::Impl::AddCollider(Collider& collider) {
  auto made = std::make_unique<ColliderProxy>();
  ColliderProxy& proxy = *made;
  proxy.collider = &collider;
  proxy.world = &owner;
  proxy.serial = next_serial++;
  proxy.slot = colliders.size();
  proxy.trigger = collider.IsTrigger();
  colliders.push_back(std::move(made));
  collider_owners.push_back(&collider.Owner());
  collider.proxy_ = &proxy;
  collider.world_ = &owner;
  BuildShape(proxy);
  Insert(proxy, FindBodyFor(collider));
  return proxy;
}

void PhysicsWorld::Impl::RemoveCollider(ColliderProxy& proxy) {
  Collider& collider = *proxy.collider;
  tracker.Remove(&collider);
  Extract(proxy);
  const std::size_t slot = proxy.slot;
  std::swap(colliders[slot], colliders.back());
  std::swap(collider_owners[slot], collider_owners.back());
  colliders[slot]->slot = slot;
  colliders.pop_back();  // destroys proxy
  collider_owners.pop_back();
  collider.proxy_ = nullptr;
}

void PhysicsWorld::Impl::BuildShape(ColliderProxy& proxy) {
  const Vector3 scale = proxy.collider->GetTransform().LossyScale();
  proxy.built_scale = scale;
  proxy.shape = proxy.collider->BuildShape(scale);
  if (proxy.shape) {
    proxy.shape->Shape().setUserPointer(&proxy);
    proxy.shape->Shape().setUserIndex(kColliderProxy);
  }
}

BodyProxy* PhysicsWorld::Impl::FindBodyFor(const Collider& collider) const {
  for (const Transform* at = &collider.GetTransform(); at != nullptr; at = at->Parent()) {
    const Rigidbody* body = at->Owner().GetComponent<Rigidbody>();
    if (body != nullptr && body->proxy_ != nullptr) return body->proxy_;
  }
  return nullptr;
}

void PhysicsWorld::Impl::Insert(ColliderProxy& proxy, BodyProxy* body) {
  proxy.body = body;
  if (!proxy.shape) {
    // No geometry: registered, but nothing to collide or cast against.
    if (body != nullptr) body->colliders.push_back(&proxy);
    return;
  }
  const btTransform pose = ShapePose(*proxy.collider);
  auto query = std::make_unique<btCollisionObject>();
  query->setCollisionShape(&proxy.shape->Shape());
  query->setWorldTransform(pose);
  query->setUserPointer(&proxy);
  query->setUserIndex(kColliderProxy);
  query->setCollisionFlags(
      btCollisionObject::CF_NO_CONTACT_RESPONSE |
      (body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
  query->forceActivationState(DISABLE_DEACTIVATION);
  proxy.query = std::move(query);
  proxy.queue_slot = static_cast<std::ptrdiff_t>(queued.size());
  queued.push_back(&proxy);

  if (body != nullptr) {
    proxy.in_object = ObjectPose(body->body->GetTransform()).inverse() * pose;
    body->colliders.push_back(&proxy);
    RebuildBody(*body);
    return;
  }
  if (proxy.trigger) return;
  auto fixed = std::make_unique<btCollisionObject>();
  fixed->setCollisionShape(&proxy.shape->Shape());
  fixed->setWorldTransform(pose);
  fixed->setUserPointer(&proxy);
  fixed->setUserIndex(kColliderProxy);
  fixed->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  // At rest, as Bullet keeps its static bodies: bodies still meet it, but the step does not
  // recompute its bounds.
  fixed->setActivationState(ISLAND_SLEEPING);
  proxy.fixed = std::move(fixed);
}

void PhysicsWorld::Impl::Extract(ColliderProxy& proxy) {
  const bool had_fixed = proxy.fixed != nullptr;
  if (proxy.fixed && proxy.queue_slot < 0) dynamics.removeCollisionObject(proxy.fixed.get());
  DropQuery(proxy);
  if (had_fixed) {
    proxy.fixed.reset();
    // Whatever rested on it must notice that it is gone.
    WakeAllBodies();
  }
  if (BodyProxy* body = proxy.body) {
    std::erase(body->colliders, &proxy);
    proxy.body = nullptr;
    // A part outside the compound of a body without solid parts changes nothing in it, and
    // thousands of trigger boxes leaving would rebuild thousands of bodies.
    const bool changes_body =
        proxy.child_index >= 0 || (body->compound && body->compound->getNumChildShapes() > 0);
    proxy.child_index = -1;
    if (changes_body) RebuildBody(*body);
  }
}

// ---- bodies ---------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.proxy_ != nullptr) return;
  impl_->AddBody(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  if (body.proxy_ == nullptr) return;
  impl_->RemoveBody(*body.proxy_);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
  if (body.proxy_ != nullptr) impl_->ApplyBodySettings(*body.proxy_);
}

void PhysicsWorld::BodyMassChanged(Rigidbody& body) {
  if (body.proxy_ != nullptr) impl_->RebuildBody(*body.proxy_);
}

BodyProxy& PhysicsWorld::Impl::AddBody(Rigidbody& body) {
  auto made = std::make_unique<BodyProxy>();
  BodyProxy& proxy = *made;
  proxy.body = &body;
  proxy.slot = bodies.size();
  proxy.empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, proxy.empty.get());
  proxy.rigid = std::make_unique<btRigidBody>(info);
  proxy.rigid->setUserPointer(&proxy);
  proxy.rigid->setUserIndex(kBodyProxy);
  bodies.push_back(std::move(made));
  body.proxy_ = &proxy;
  body.world_ = &owner;

  // Colliders already in the world below this body now move with it, unless a nearer
  // body holds them.
  for (Collider* collider : body.Owner().GetComponentsInChildren<Collider>()) {
    ColliderProxy* part = collider->proxy_;
    if (part == nullptr || part->body == &proxy || FindBodyFor(*collider) != &proxy) continue;
    Extract(*part);
    Insert(*part, &proxy);
  }
  RebuildBody(proxy);
  proxy.rigid->setLinearVelocity(BM::ToBt(body.velocity_));
  proxy.rigid->setAngularVelocity(BM::ToBt(body.angular_velocity_));
  return proxy;
}

void PhysicsWorld::Impl::RemoveBody(BodyProxy& proxy) {
  Rigidbody& body = *proxy.body;
  body.velocity_ = BM::FromBt(proxy.rigid->getLinearVelocity());
  body.angular_velocity_ = BM::FromBt(proxy.rigid->getAngularVelocity());
  if (proxy.in_dynamics) dynamics.removeRigidBody(proxy.rigid.get());
  proxy.in_dynamics = false;
  body.proxy_ = nullptr;
  // Its colliders fall to the next body up the hierarchy, or become static.
  const std::vector<ColliderProxy*> parts = proxy.colliders;
  proxy.colliders.clear();
  for (ColliderProxy* part : parts) {
    part->body = nullptr;
    part->child_index = -1;
    DropQuery(*part);
    Insert(*part, FindBodyFor(*part->collider));
  }
  const std::size_t slot = proxy.slot;
  std::swap(bodies[slot], bodies.back());
  bodies[slot]->slot = slot;
  bodies.pop_back();
}

void PhysicsWorld::Impl::RebuildBody(BodyProxy& proxy) {
  Rigidbody& body = *proxy.body;
  if (proxy.in_dynamics) dynamics.removeRigidBody(proxy.rigid.get());
  proxy.in_dynamics = false;

  // Solid parts only; concave meshes ride on kinematic bodies alone.
  int solid_count = 0;
  for (ColliderProxy* part : proxy.colliders) {
    part->child_index = -1;
    if (!part->shape || part->trigger) continue;
    if (part->shape->IsConcave() && !body.IsKinematic()) {
      if (!proxy.warned_concave) {
        Log::Warning("Rigidbody on \"" + body.Owner().Name() +
                     "\": a non-convex MeshCollider cannot move with a simulated body and is "
                     "left out; make it convex or the body kinematic");
        proxy.warned_concave = true;
      }
      continue;
    }
    part->child_index = solid_count++;
  }
  ComputeMassFrame(proxy);

  proxy.compound = std::make_unique<btCompoundShape>(true, solid_count);
  const btTransform to_body = proxy.offset.inverse();
  for (ColliderProxy* part : proxy.colliders) {
    if (part->child_index < 0) continue;
    proxy.compound->addChildShape(to_body * part->in_object, &part->shape->Shape());
  }
  const btTransform pose = ObjectPose(body.GetTransform()) * proxy.offset;
  proxy.rigid->setCollisionShape(solid_count == 0 ? static_cast<btCollisionShape*>(proxy.empty.get())
                                                  : proxy.compound.get());
  proxy.rigid->setWorldTransform(pose);
  proxy.rigid->setInterpolationWorldTransform(pose);
  ApplyBodySettings(proxy);
  // A body without solid parts still moves but meets nothing.
  dynamics.addRigidBody(proxy.rigid.get(), btBroadphaseProxy::DefaultFilter,
                        solid_count == 0 ? 0 : btBroadphaseProxy::AllFilter);
  proxy.in_dynamics = true;
}

void PhysicsWorld::Impl::RefreshBodyGeometry(BodyProxy& proxy) {
  // The same parts in new places (a wheel model turning, a part moved by code): the body
  // stays in the world, only frames and mass properties follow.
  ComputeMassFrame(proxy);
  const btTransform to_body = proxy.offset.inverse();
  for (ColliderProxy* part : proxy.colliders) {
    if (part->child_index < 0) continue;
    proxy.compound->updateChildTransform(part->child_index, to_body * part->in_object, false);
  }
  proxy.compound->recalculateLocalAabb();
  const btTransform pose = ObjectPose(proxy.body->GetTransform()) * proxy.offset;
  proxy.rigid->setWorldTransform(pose);
  proxy.rigid->setInterpolationWorldTransform(pose);
  ApplyBodySettings(proxy);
  if (proxy.in_dynamics) dynamics.updateSingleAabb(proxy.rigid.get());
}

void PhysicsWorld::Impl::ComputeMassFrame(BodyProxy& proxy) {
  const Rigidbody& body = *proxy.body;
  // Mass shared by volume between the solid parts (equally when they have none).
  btCompoundShape in_object(false);
  masses.clear();
  float total_volume = 0.0f;
  for (const ColliderProxy* part : proxy.colliders) {
    if (part->child_index < 0) continue;
    in_object.addChildShape(part->in_object, &part->shape->Shape());
    masses.push_back(part->shape->Volume());
    total_volume += part->shape->Volume();
  }
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(1.0f, 1.0f, 1.0f);
  if (!masses.empty()) {
    for (btScalar& m : masses) {
      m = total_volume > 0.0f ? body.Mass() * m / total_volume
                              : body.Mass() / static_cast<float>(masses.size());
    }
    in_object.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    if (!BM::IsFinite(inertia) || !BM::IsFinite(principal)) {
      principal.setIdentity();
      inertia.setValue(1.0f, 1.0f, 1.0f);
    }
  } else {
    inertia *= body.Mass();
  }
  proxy.auto_center = BM::FromBt(principal.getOrigin());
  proxy.auto_inertia = BM::FromBt(inertia);
  proxy.auto_inertia_rotation = BM::FromBt(principal.getRotation());
  const Vector3 center = body.center_of_mass_set_ ? body.center_of_mass_ : proxy.auto_center;
  const Quaternion axes = body.inertia_set_ ? body.inertia_rotation_ : proxy.auto_inertia_rotation;
  proxy.offset = BM::Pose(center, axes);
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyProxy& proxy) {
  Rigidbody& body = *proxy.body;
  btRigidBody& rigid = *proxy.rigid;
  const Vector3 moments = body.inertia_set_ ? body.inertia_tensor_ : proxy.auto_inertia;
  int flags = rigid.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (body.IsKinematic()) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setMassProps(std::max(body.Mass(), kMinimumMass), BM::ToBt(moments));
  }
  rigid.setCollisionFlags(flags);
  rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(body.UseGravity() && !body.IsKinematic() ? BM::ToBt(owner.Gravity())
                                                            : btVector3(0.0f, 0.0f, 0.0f));
  const int bits = body.Constraints();
  rigid.setLinearFactor(FreeAxes(bits, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
  rigid.setAngularFactor(FreeAxes(bits, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
  rigid.setSleepingThresholds(kSleepLinear, kSleepAngular);
  if (body.IsKinematic() || !body.SleepingAllowed()) {
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else if (rigid.getActivationState() == DISABLE_DEACTIVATION) {
    rigid.forceActivationState(ACTIVE_TAG);
  }
  if (body.DetectionMode() == CollisionDetectionMode::Discrete) {
    rigid.setCcdMotionThreshold(0.0f);
    rigid.setCcdSweptSphereRadius(0.0f);
  } else {
    // Sweep a sphere inside the body once it moves more than that sphere per step.
    btVector3 extent(0.0f, 0.0f, 0.0f);
    if (proxy.compound && proxy.compound->getNumChildShapes() > 0) {
      btVector3 low;
      btVector3 high;
      proxy.compound->getAabb(btTransform::getIdentity(), low, high);
      extent = high - low;
    }
    const float radius = std::max(0.01f, 0.25f * extent[extent.minAxis()]);
    rigid.setCcdMotionThreshold(radius);
    rigid.setCcdSweptSphereRadius(radius);
  }
  rigid.updateInertiaTensor();
  proxy.damping_step_s = -1.0f;  // recomputed for the next step's length
}

void PhysicsWorld::Impl::WakeAllBodies() {
  for (const auto& proxy : bodies) {
    if (!proxy->body->IsKinematic()) proxy->rigid->activate(true);
  }
}

// ---- stepping -------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  // Queries come in bursts (four wheel rays a step); skip the scan while nothing moved.
  const std::uint64_t changes = world_.TransformChangeCount();
  if (changes == synced_transform_changes_) {
    // Nothing moved since the last sync, so colliders made since are where they were made.
    impl_->JoinQueued(false);
    return;
  }
  impl_->Sync();
  synced_transform_changes_ = world_.TransformChangeCount();
}

void PhysicsWorld::Impl::Sync() {
  JoinQueued(true);
  changed.clear();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Transform& transform = bodies[i]->body->GetTransform();
    if (!transform.HasChanged()) continue;
    SyncBody(*bodies[i]);
    changed.push_back(&transform);
  }
  // Index loop: re-inserting a collider with a new shape keeps its slot.
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Transform& transform = collider_owners[i]->GetTransform();
    if (!transform.HasChanged()) continue;
    SyncCollider(*colliders[i]);
    changed.push_back(&transform);
  }
  for (Transform* transform : changed) transform->SetHasChanged(false);
  JoinQueued(false);  // colliders re-inserted above, already at their pose of now
}

void PhysicsWorld::Impl::JoinQueued(bool at_current_pose) {
  RemoveDeparted();
  if (queued.empty()) return;
  joining.clear();
  for (ColliderProxy* proxy : queued) {
    if (proxy == nullptr) continue;
    proxy->queue_slot = -1;
    if (at_current_pose && proxy->collider->GetTransform().HasChanged()) {
      const btTransform pose = ShapePose(*proxy->collider);
      if (BM::IsFinite(pose)) {
        proxy->query->setWorldTransform(pose);
        if (proxy->fixed) proxy->fixed->setWorldTransform(pose);
        proxy->joined_at_current_pose = true;  // the Sync that follows visits it
      }
    }
    joining.push_back(proxy);
  }
  queued.clear();
  // In one batch: what a ray meets does not hang on the tree's shape (its tie rule).
  query_broadphase.BeginBatch();
  for (ColliderProxy* proxy : joining) {
    queries.addCollisionObject(proxy->query.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
  }
  query_broadphase.EndBatch();
  FindJoinedPairs();
  JoinFixedObjects();
  joining.clear();
}

void PhysicsWorld::Impl::JoinFixedObjects() {
  // In one batch, in their order: their ids (which order each pair's two parties, and so the
  // sums of the narrow phase) and the order their pairs are found in are as if they had
  // joined one by one.
  dynamics_broadphase.BeginBatch();
  for (ColliderProxy* proxy : joining) {
    if (!proxy->fixed) continue;
    dynamics.addCollisionObject(proxy->fixed.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  dynamics_broadphase.EndBatch();
  const int batch_first_id = dynamics_broadphase.LastBatch().first_id;
  for (ColliderProxy* proxy : joining) {
    if (proxy->fixed) FindPairsOf(dynamics_broadphase, proxy->fixed->getBroadphaseHandle(), batch_first_id);
  }
}

void PhysicsWorld::Impl::FindJoinedPairs() {
  const BatchingBroadphase::Batch& batch = query_broadphase.LastBatch();
  // Pairs with an unheard trigger are refused when neither party is heard, so one within
  // its own subtree leaves its batch pairs to the others and only looks for whether it is
  // muted: thousands of them in one place would otherwise be millions of refusals.
  if (batch.joined != nullptr) {
    for (ColliderProxy* proxy : joining) proxy->quiet_join = proxy->trigger && !Heard(*proxy);
  }
  for (ColliderProxy* proxy : joining) {
    auto& own = *static_cast<btDbvtProxy*>(proxy->query->getBroadphaseHandle());
    const btDbvtNode* resting_root = proxy->quiet_join ? batch.before : query_broadphase.m_sets[1].m_root;
    FindPairsUnder(query_broadphase, own, batch.first_id, resting_root);
    if (proxy->quiet_join && MeetsUnheardJoiner(*proxy, *batch.joined)) Mute(*proxy);
  }
  for (ColliderProxy* proxy : joining) proxy->quiet_join = false;
}

bool PhysicsWorld::Impl::MeetsUnheardJoiner(ColliderProxy& proxy, const btDbvtNode& batch_root) {
  const btDbvtVolume& volume = static_cast<btDbvtProxy*>(proxy.query->getBroadphaseHandle())->leaf->volume;
  return BatchingBroadphase::FindLeaf(&batch_root, volume, node_stack, [&](const btDbvtNode* leaf) {
    const auto* other = static_cast<const btDbvtProxy*>(leaf->data);
    ColliderProxy* party = ColliderOf(static_cast<const btCollisionObject*>(other->m_clientObject));
    return party != nullptr && party != &proxy && party->quiet_join &&
           JudgePair(proxy, *party) == PairVerdict::Unheard;
  });
}

void PhysicsWorld::Impl::DropQuery(ColliderProxy& proxy) {
  Unmute(proxy);  // a new query object is filtered afresh
  if (!proxy.query) return;
  if (proxy.queue_slot >= 0) {
    queued[static_cast<std::size_t>(proxy.queue_slot)] = nullptr;
    proxy.queue_slot = -1;
    // Queued objects were never in a world; a fixed one leaves with its query object.
    proxy.fixed.reset();
    proxy.query.reset();
    return;
  }
  proxy.query->setUserPointer(nullptr);
  proxy.query->setUserIndex(kDeparted);
  departed.push_back(std::move(proxy.query));
}

void PhysicsWorld::Impl::SyncBody(BodyProxy& proxy) {
  const btTransform pose = ObjectPose(proxy.body->GetTransform()) * proxy.offset;
  if (!BM::IsFinite(pose)) return;
  btRigidBody& rigid = *proxy.rigid;
  rigid.setWorldTransform(pose);
  // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives its
  // velocity from the move, so it pushes what is in the way.
  if (!proxy.body->IsKinematic()) rigid.setInterpolationWorldTransform(pose);
  rigid.activate(true);
  if (proxy.in_dynamics) dynamics.updateSingleAabb(&rigid);
}

void PhysicsWorld::Impl::SyncCollider(ColliderProxy& proxy) {
  Collider& collider = *proxy.collider;
  const bool joined_here = std::exchange(proxy.joined_at_current_pose, false);
  if (!NearlySame(proxy.built_scale, collider.GetTransform().LossyScale()) ||
      FindBodyFor(collider) != proxy.body) {
    Extract(proxy);
    BuildShape(proxy);
    Insert(proxy, FindBodyFor(collider));
    return;
  }
  if (!proxy.query) return;
  if (joined_here && proxy.body == nullptr) {
    // Joined this sync at this very pose: its broadphase entry is already right.
    if (proxy.fixed) WakeAllBodies();
    return;
  }
  const btTransform pose = ShapePose(collider);
  if (!BM::IsFinite(pose)) return;
  if (BodyProxy* body = proxy.body) {
    const btTransform in_object = ObjectPose(body->body->GetTransform()).inverse() * pose;
    if (!NearlySame(in_object, proxy.in_object)) {
      proxy.in_object = in_object;
      if (proxy.child_index >= 0) RefreshBodyGeometry(*body);
    }
  }
  proxy.query->setWorldTransform(pose);
  // Joined at this very pose by the Sync under way: its broadphase entry is right already,
  // and a refresh would find each of its pairs again.
  const bool joined = proxy.queue_slot < 0 && !joined_here;
  if (joined) queries.updateSingleAabb(proxy.query.get());
  if (proxy.fixed) {
    proxy.fixed->setWorldTransform(pose);
    if (joined) dynamics.updateSingleAabb(proxy.fixed.get());
    WakeAllBodies();
  }
}

void PhysicsWorld::Impl::PullOutDeadColliders() {
  // A collider whose destruction is pending leaves before the step, so its exits come
  // with this step while its memory is still there.
  dead_scratch.clear();
  for (const ContactPair& pair : tracker.Touching()) {
    if (!IsLive(*pair.a)) dead_scratch.push_back(pair.a);
    if (!IsLive(*pair.b)) dead_scratch.push_back(pair.b);
  }
  for (Collider* collider : dead_scratch) {
    if (collider->proxy_ != nullptr) RemoveCollider(*collider->proxy_);
  }
}

void PhysicsWorld::Impl::RemoveDeparted() {
  if (departed.empty()) return;
  const auto is_departed = [](const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() == kDeparted;
  };
  btBroadphasePairArray& pairs = query_pairs.getOverlappingPairArray();
  leaving_pairs.clear();
  for (int i = 0; i < pairs.size(); ++i) {
    if (is_departed(pairs[i].m_pProxy0) || is_departed(pairs[i].m_pProxy1))
      leaving_pairs.emplace_back(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
  }
  // Each removal from the hashed cache finds its pair directly; from the back, a removed
  // pair is mostly the last one and no other pair has to move into its place.
  for (auto pair = leaving_pairs.rbegin(); pair != leaving_pairs.rend(); ++pair)
    query_pairs.removeOverlappingPair(pair->first, pair->second, &query_dispatcher);
  leaving_pairs.clear();
  for (const auto& object : departed) {
    query_pairs.SetPairless(object->getBroadphaseHandle());
    queries.removeCollisionObject(object.get());
  }
  query_pairs.SetPairless(nullptr);
  departed.clear();
}

void PhysicsWorld::Simulate(float step_s) {
  if (!(step_s > 0.0f) || !std::isfinite(step_s)) return;
  Impl& impl = *impl_;
  impl.Sync();
  impl.PullOutDeadColliders();
  for (const auto& proxy : impl.bodies) {
    btRigidBody& rigid = *proxy->rigid;
    proxy->velocity_before_step = BM::FromBt(rigid.getLinearVelocity());
    proxy->pose_before_step = rigid.getWorldTransform();
    if (proxy->damping_step_s != step_s) {
      rigid.setDamping(BulletDamping(proxy->body->Drag(), step_s),
                       BulletDamping(proxy->body->AngularDrag(), step_s));
      proxy->damping_step_s = step_s;
    }
  }
  impl.dynamics.stepSimulation(step_s, 0, step_s);
  impl.AfterStep();
  impl.GatherPairs();
}

void PhysicsWorld::Impl::AfterStep() {
  changed.clear();
  for (const auto& proxy : bodies) {
    if (proxy->body->IsKinematic()) continue;
    btRigidBody& rigid = *proxy->rigid;
    if (!BM::IsFinite(rigid.getWorldTransform()) || !BM::IsFinite(rigid.getLinearVelocity()) ||
        !BM::IsFinite(rigid.getAngularVelocity())) {
      // Never let invalid numbers into the broadphase; the body stops where it was.
      Log::Warning("Rigidbody on \"" + proxy->body->Owner().Name() +
                   "\": the step gave invalid numbers; the body was stopped at its last pose");
      rigid.setWorldTransform(proxy->pose_before_step);
      rigid.setInterpolationWorldTransform(proxy->pose_before_step);
      rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
      rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    const int bits = proxy->body->Constraints();
    if (bits != kConstraintsNone) {
      rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
      rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
      if ((bits & kFreezeRotation) == kFreezeRotation) {
        btTransform pose = rigid.getWorldTransform();
        pose.setBasis(proxy->pose_before_step.getBasis());
        rigid.setWorldTransform(pose);
      }
    }
    const float max_spin = proxy->body->MaxAngularVelocity();
    const btVector3 spin = rigid.getAngularVelocity();
    if (spin.length2() > max_spin * max_spin) rigid.setAngularVelocity(spin * (max_spin / spin.length()));
    if (rigid.isActive()) WriteBack(*proxy);
  }
  for (Transform* transform : changed) transform->SetHasChanged(false);
}

void PhysicsWorld::Impl::WriteBack(BodyProxy& proxy) {
  const btTransform object_pose = proxy.rigid->getWorldTransform() * proxy.offset.inverse();
  Transform& transform = proxy.body->GetTransform();
  transform.SetPositionAndRotation(BM::FromBt(object_pose.getOrigin()),
                                   BM::FromBt(object_pose.getRotation()));
  changed.push_back(&transform);
  for (ColliderProxy* part : proxy.colliders) {
    if (!part->query) continue;
    part->query->setWorldTransform(object_pose * part->in_object);
    if (part->queue_slot < 0) queries.updateSingleAabb(part->query.get());
    changed.push_back(&part->collider->GetTransform());
  }
}

void PhysicsWorld::Impl::GatherPairs() {
  RemoveDeparted();
  query_broadphase.calculateOverlappingPairs(&query_dispatcher);
  btOverlappingPairCache& cache = *queries.getPairCache();
  // Trigger pairs are told to the tracker by the dispatch itself (QueryDispatcher).
  ++step_serial;
  HearMuted();
  tracker.BeginStep();
  query_dispatcher.dispatchAllCollisionPairs(&cache, queries.getDispatchInfo(), &query_dispatcher);

  btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    if (pair.m_algorithm == nullptr) continue;
    const auto* object_a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object_b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    ColliderProxy* a = ColliderOf(object_a);
    ColliderProxy* b = ColliderOf(object_b);
    if (a == nullptr || b == nullptr || !Tracks(*a, *b)) continue;
    const bool trigger = a->trigger || b->trigger;
    const float threshold = trigger ? 0.0f : kContactOffset;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    contact_scratch.clear();
    bool touching = false;
    for (int m = 0; m < manifolds.size(); ++m) {
      const btPersistentManifold& manifold = *manifolds[m];
      const bool a_first = manifold.getBody0() == object_a;
      for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() > threshold) continue;
        touching = true;
        if (trigger) break;
        ContactPoint contact;
        contact.point = BM::FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 toward body 0; seen from a it must point at a.
        contact.normal = BM::FromBt(a_first ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        contact.separation = point.getDistance();
        contact.this_collider = a->collider;
        contact.other_collider = b->collider;
        contact_scratch.push_back(contact);
      }
      if (touching && trigger) break;
    }
    // Persistent points suit the solver, not overlap tests: a point kept from the entry
    // only grows "deeper" as a body passes through and never lapses. Each step starts over.
    for (int m = 0; m < manifolds.size(); ++m) manifolds[m]->clearManifold();
    if (touching) NoteTouching(*a, *b, trigger);
  }
  tracker.EndStep();
}

void PhysicsWorld::Impl::NoteTouching(const ColliderProxy& a, const ColliderProxy& b, bool trigger) {
  const Vector3 velocity_a = a.body != nullptr ? a.body->velocity_before_step : Vector3::kZero;
  const Vector3 velocity_b = b.body != nullptr ? b.body->velocity_before_step : Vector3::kZero;
  // Triggers carry no contact points; contact_scratch holds those of the solid pair at hand.
  tracker.Add(a.collider, a.serial, b.collider, b.serial, trigger, velocity_b - velocity_a,
              trigger ? std::span<const ContactPoint>() : std::span<const ContactPoint>(contact_scratch));
}

// ---- events ---------------------------------------------------------------------------

void PhysicsWorld::DeliverEvents() {
  Impl& impl = *impl_;
  if (impl.delivering) return;  // a hook asked for delivery again: the outer loop goes on
  impl.delivering = true;
  const std::span<ContactEvent> events = impl.tracker.Events();
  for (ContactEvent& event : events) {
    if (!event.live) continue;
    const ContactEvent copy = event;
    impl.DeliverToBoth(copy, &event);
  }
  impl.tracker.ForgetEvents();
  impl.delivering = false;
}

bool PhysicsWorld::Impl::Heeds(const Collider& collider, std::uint8_t hook) {
  // From the objects' summaries: a delivery is looked into only where it may be heard.
  const SceneObject& own = collider.Owner();
  if ((own.ContactHooks() & hook) != 0) return true;
  const Rigidbody* body = collider.AttachedRigidbody();
  return body != nullptr && &body->Owner() != &own && (body->Owner().ContactHooks() & hook) != 0;
}

void PhysicsWorld::Impl::DeliverToBoth(const ContactEvent& event, const ContactEvent* tracked) {
  // Most parties hear few of the phases: the life records are taken only for a delivery.
  const std::uint8_t hook = HookOf(event.phase, event.pair.trigger);
  std::optional<DeliveryGuard> guard;
  const auto guarded = [&]() -> const DeliveryGuard& {
    if (!guard) guard = DeliveryGuard{event.pair.a->Life(), event.pair.b->Life(), tracked};
    return *guard;
  };
  if (Heeds(*event.pair.a, hook)) {
    Deliver(event, guarded(), false);
    if (!guard->Ok()) return;
  }
  if (Heeds(*event.pair.b, hook)) Deliver(event, guarded(), true);
}

void PhysicsWorld::Impl::Deliver(const ContactEvent& event, const DeliveryGuard& guard, bool side_b) {
  Collider& self = side_b ? *event.pair.b : *event.pair.a;
  Collider& other = side_b ? *event.pair.a : *event.pair.b;
  const std::uint8_t hook = HookOf(event.phase, event.pair.trigger);
  Collision collision;
  const Collision* sent = nullptr;
  if (!event.pair.trigger) {
    collision.collider = &other;
    collision.rigidbody = other.AttachedRigidbody();
    collision.this_collider = &self;
    collision.relative_velocity = side_b ? -event.pair.relative_velocity : event.pair.relative_velocity;
    const std::span<const ContactPoint> seen_from_a =
        tracker.Contacts().subspan(event.pair.first_contact, event.pair.contact_count);
    if (side_b && !seen_from_a.empty()) {
      flipped_scratch.clear();
      for (ContactPoint contact : seen_from_a) {
        contact.normal = -contact.normal;
        std::swap(contact.this_collider, contact.other_collider);
        flipped_scratch.push_back(contact);
      }
      collision.contacts = flipped_scratch;
    } else {
      collision.contacts = seen_from_a;
    }
    sent = &collision;
  }
  SceneObject& own_object = self.Owner();
  SendToObject(own_object, hook, event.phase, other, sent, guard);
  // Looked up again: a hook may have taken the body away.
  if (!guard.Ok()) return;
  Rigidbody* body = self.AttachedRigidbody();
  if (body != nullptr && &body->Owner() != &own_object) {
    SendToObject(body->Owner(), hook, event.phase, other, sent, guard);
  }
}

void PhysicsWorld::Impl::SendToObject(SceneObject& object, std::uint8_t hook, ContactPhase phase,
                                      Collider& other, const Collision* collision,
                                      const DeliveryGuard& guard) {
  if ((object.ContactHooks() & hook) == 0 || !object.IsAlive() || !object.ActiveInHierarchy()) return;
  const std::shared_ptr<const detail::LifeState> life = object.Life();
  for (std::size_t k = 0; k < object.Components().size(); ++k) {
    Component& component = *object.Components()[k];
    if (!component.IsAlive()) continue;
    Behaviour* behaviour = component.AsBehaviour();
    // The hooks a class leaves alone do nothing.
    if (behaviour == nullptr || (behaviour->ContactHooks() & hook) == 0) continue;
    if (collision == nullptr) {
      switch (phase) {
        case ContactPhase::Enter:
          behaviour->OnTriggerEnter(other);
          break;
        case ContactPhase::Stay:
          behaviour->OnTriggerStay(other);
          break;
        case ContactPhase::Exit:
          behaviour->OnTriggerExit(other);
          break;
      }
    } else {
      switch (phase) {
        case ContactPhase::Enter:
          behaviour->OnCollisionEnter(*collision);
          break;
        case ContactPhase::Stay:
          behaviour->OnCollisionStay(*collision);
          break;
        case ContactPhase::Exit:
          behaviour->OnCollisionExit(*collision);
          break;
      }
    }
    // A hook may destroy the receiver, either party, or end the pair.
    if (!life->exists || !object.IsAlive() || !guard.Ok()) return;
  }
}

}  // namespace engine
