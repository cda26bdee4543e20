/*
 * Keeps a tree of transforms whose local values are the source of truth and whose world values are
 * caches. Setters store local values, converting world input through the parent, then mark the
 * whole subtree dirty and call the hook for derived types. World getters go through UpdateWorld(),
 * which refreshes dirty ancestors first. Hierarchy edits keep two sides in step: a child's parent
 * pointer and the ordered sibling list, held by the parent or, for roots, by the world.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {
namespace {
// A zero divisor hands the value back unchanged, so a parent flattened on one axis does not put
// infinity or NaN into the local scale.
float SafeRatio(float value, float divisor) {
  return divisor != 0.0f ? value / divisor : value;
}
}  // namespace

// The caches are not copied. Both dirty flags start set, so the first world read computes them
// from the local values.
Transform::Transform(const Transform& other)
    : Component(other),
      local_position_(other.local_position_),
      local_rotation_(other.local_rotation_),
      local_scale_(other.local_scale_),
      world_dirty_(true),
      inverse_dirty_(true) {}

Transform::~Transform() = default;

// ---- hierarchy ------------------------------------------------------------------------

std::vector<Transform*>& Transform::SiblingList() {
  // Depends on the current parent_, so callers that change parent_ must mind whether they ask
  // before or after.
  if (parent_ != nullptr) return parent_->children_;
  return Owner().GetWorld().RootList(Owner().IsTemplate());
}

// The sibling list is fetched while parent_ still points at the old parent. The hook comes last,
// so the old parent sees its list without this child.
void Transform::DetachFromParent() {
  std::vector<Transform*>& siblings = SiblingList();
  const auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found != siblings.end()) siblings.erase(found);
  Transform* old_parent = parent_;
  parent_ = nullptr;
  if (old_parent != nullptr) old_parent->OnChildrenChanged();
}

// Expects a child that is already detached; it does not take the child out of its former sibling
// list.
void Transform::AttachChild(Transform& child, int index) {
  child.parent_ = this;
  const int clamped = std::clamp(index, 0, ChildCount());
  children_.insert(children_.begin() + clamped, &child);
  OnChildrenChanged();
}

void Transform::SetParent(Transform* parent, bool keep_world) {
  if (parent == parent_) return;
  SceneObject& self = Owner();
  // Every refusal comes before the first change, so a rejected call leaves the hierarchy as it
  // was.
  if (parent != nullptr) {
    if (parent == this || parent->IsChildOf(*this)) {
      Log::Error("SetParent: '" + self.Name() + "' cannot move under its own descendant '" + parent->Name() +
                 "'");
      return;
    }
    if (!parent->Owner().IsAlive() || !self.IsAlive()) {
      Log::Error("SetParent: '" + self.Name() + "' or its new parent is destroyed");
      return;
    }
    if (parent->Owner().IsTemplate() != self.IsTemplate()) {
      Log::Error("SetParent: '" + self.Name() +
                 "' cannot join a template and a scene object; Instantiate the template");
      return;
    }
  }
  const bool was_persistent = self.IsPersistent();
  // World values must be read before detaching: they derive from the old parent, which is
  // unreachable once parent_ is cleared.
  const Vector3 world_position = Position();
  const Quaternion world_rotation = Rotation();
  const Vector3 world_scale = LossyScale();

  DetachFromParent();
  if (parent != nullptr) {
    parent->AttachChild(*this, parent->ChildCount());
  } else {
    // parent_ is null by now, so this is the world's root list.
    SiblingList().push_back(this);
    self.persistent_ = was_persistent;
  }

  if (keep_world) {
    if (parent != nullptr) {
      local_position_ = parent->InverseTransformPoint(world_position);
      local_rotation_ = Quaternion::Inverse(parent->Rotation()) * world_rotation;
      const Vector3 parent_scale = parent->LossyScale();
      // Divides axis by axis: a world scale of 6 under a parent scale of 2 becomes a local scale
      // of 3.
      local_scale_ = {SafeRatio(world_scale.x, parent_scale.x), SafeRatio(world_scale.y, parent_scale.y),
                      SafeRatio(world_scale.z, parent_scale.z)};
    } else {
      local_position_ = world_position;
      local_rotation_ = world_rotation;
      local_scale_ = world_scale;
    }
  }
  // Needed even when the local values stay, because the same local values give another world
  // placement under a new parent.
  MarkDirty();
  OnParentChanged();
  self.GetWorld().RefreshActivity(self);
}

Transform& Transform::Root() {
  Transform* at = this;
  while (at->parent_ != nullptr) at = at->parent_;
  return *at;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// A transform missing from its sibling list reads as 0, the same as the first sibling.
int Transform::SiblingIndex() const {
  const std::vector<Transform*>& siblings = const_cast<Transform*>(this)->SiblingList();
  const auto found = std::find(siblings.begin(), siblings.end(), this);
  return found == siblings.end() ? 0 : static_cast<int>(found - siblings.begin());
}

// The index counts positions after this transform is taken out. Moving A to 2 in [A, B, C] leaves
// [B, C] and then gives [B, C, A].
void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& siblings = SiblingList();
  const auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found == siblings.end()) return;
  siblings.erase(found);
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
  NoteSceneChange();
  if (parent_ != nullptr) parent_->OnChildrenChanged();
}

// The size is one past the last valid index once this transform is removed; the clamp in
// SetSiblingIndex() brings it back, so with three siblings 3 becomes 2.
void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& parent) const {
  for (const Transform* at = this; at != nullptr; at = at->parent_) {
    if (at == &parent) return true;
  }
  return false;
}

// Empty parts are skipped, so "/a//b/" finds the same as "a/b". A path with no named part, such as
// "" or "/", gives null instead of this transform.
Transform* Transform::Find(std::string_view name_or_path) const {
  const Transform* at = this;
  std::size_t start = 0;
  bool any = false;
  while (start <= name_or_path.size()) {
    const std::size_t slash = name_or_path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? name_or_path.size() : slash;
    const std::string_view part = name_or_path.substr(start, end - start);
    if (!part.empty()) {
      const Transform* next = nullptr;
      for (Transform* child : at->children_) {
        // The first living match is final and there is no backtracking: with two children named
        // "a", "a/b" fails if only the second has a "b".
        if (child->Owner().IsAlive() && child->Owner().Name() == part) {
          next = child;
          break;
        }
      }
      if (next == nullptr) return nullptr;
      at = next;
      any = true;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return any ? const_cast<Transform*>(at) : nullptr;
}

Transform* Transform::FindDescendant(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->Owner().IsAlive() && child->Owner().Name() == name) return child;
  }
  // Goes through one child's whole subtree before the next, so a deep match under the first child
  // wins over a shallow one under the second. Destroyed children are skipped along with everything
  // below them.
  for (Transform* child : children_) {
    if (!child->Owner().IsAlive()) continue;
    if (Transform* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

void Transform::DetachChildren() {
  // SetParent edits children_, so work from a copy.
  const std::vector<Transform*> children = children_;
  for (Transform* child : children) child->SetParent(nullptr, true);
}

// Swaps this transform into the exact sibling slot of other, so the order is unchanged. Any
// children this transform had are dropped from its list, and its owner must already be set, since
// the root list and MarkDirty() are reached through it.
void Transform::TakeOverHierarchy(Transform& other, bool take_placement) {
  if (take_placement) {
    local_position_ = other.local_position_;
    local_rotation_ = other.local_rotation_;
    local_scale_ = other.local_scale_;
  }
  // Must precede SiblingList() below, which then yields the list that still holds other.
  parent_ = other.parent_;
  children_ = std::move(other.children_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  other.children_.clear();
  for (Transform* child : children_) child->parent_ = this;
  // The transform replaced is nearly always the newest of its siblings (a clone being set
  // up), so look from the back: a scan from the front made loading n objects quadratic.
  std::vector<Transform*>& siblings = SiblingList();
  const auto found = std::find(siblings.rbegin(), siblings.rend(), &other);
  if (found != siblings.rend()) *found = this;
  other.parent_ = nullptr;
  MarkDirty();
}

// ---- placement ------------------------------------------------------------------------

void Transform::MarkDirty() {
  // Counts transforms touched, not calls: moving a parent with three leaf children adds 4.
  ++Owner().GetWorld().transform_changes_;
  world_dirty_ = true;
  inverse_dirty_ = true;
  has_changed_ = true;
  // Does not stop at children that are already dirty, because has_changed_ is cleared separately
  // by its reader and must be set again on each change.
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
  // A clean transform can trust its ancestors to be unchanged, since MarkDirty() on an ancestor
  // reaches the whole subtree.
  if (!world_dirty_) return;
  const Matrix4x4 local = Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
  if (parent_ != nullptr) {
    // The parent's caches are read directly below, so they must be brought up to date first.
    parent_->UpdateWorld();
    local_to_world_ = parent_->local_to_world_ * local;
    world_rotation_ = parent_->world_rotation_ * local_rotation_;
    lossy_scale_ = Vector3::Scale(parent_->lossy_scale_, local_scale_);
  } else {
    local_to_world_ = local;
    world_rotation_ = local_rotation_;
    lossy_scale_ = local_scale_;
  }
  world_dirty_ = false;
  // The inverse is only flagged here and computed on demand in WorldToLocalMatrix(), so reading a
  // position or rotation never pays for an inversion.
  inverse_dirty_ = true;
}

// As in the other local setters, the subtree is marked dirty before the hook runs, so an override
// that reads world values gets the new ones.
void Transform::SetLocalPosition(const Vector3& position) {
  local_position_ = position;
  MarkDirty();
  OnLocalPlacementChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  local_rotation_ = rotation.Normalized();
  MarkDirty();
  OnLocalPlacementChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
  local_scale_ = scale;
  MarkDirty();
  OnLocalPlacementChanged();
}

void Transform::SetLocalEulerAngles(const Vector3& euler_deg) {
  SetLocalRotation(Quaternion::Euler(euler_deg));
}

// Stores both values before marking, so the subtree is walked once and the hook fires once instead
// of twice.
void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  local_position_ = position;
  local_rotation_ = rotation.Normalized();
  MarkDirty();
  OnLocalPlacementChanged();
}

Vector3 Transform::Position() const {
  UpdateWorld();
  return local_to_world_.GetPosition();
}

// Under an unrotated, unscaled parent at x = 10, a world x of 12 is stored as local x = 2.
void Transform::SetPosition(const Vector3& position) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return world_rotation_;
}

// World rotation is parent * local, so the local part is inverse(parent) * world; quaternion order
// matters here.
void Transform::SetRotation(const Quaternion& rotation) {
  SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->Rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(const Vector3& euler_deg) {
  SetRotation(Quaternion::Euler(euler_deg));
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  if (parent_ != nullptr) {
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(position),
                                Quaternion::Inverse(parent_->Rotation()) * rotation);
  } else {
    SetLocalPositionAndRotation(position, rotation);
  }
}

Vector3 Transform::LossyScale() const {
  UpdateWorld();
  return lossy_scale_;
}

// The reference points at the cache, which a later change followed by a world read overwrites;
// copy it to keep the old matrix.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return local_to_world_;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
  UpdateWorld();
  if (inverse_dirty_) {
    world_to_local_ = local_to_world_.Inverse();
    inverse_dirty_ = false;
  }
  return world_to_local_;
}

void Transform::SetForward(const Vector3& direction) {
  SetRotation(Quaternion::LookRotation(direction, Vector3::kUp));
}

void Transform::SetUp(const Vector3& direction) {
  SetRotation(Quaternion::FromToRotation(Vector3::kUp, direction));
}

void Transform::SetRight(const Vector3& direction) {
  SetRotation(Quaternion::FromToRotation(Vector3::kRight, direction));
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
  return LocalToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  return WorldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
  return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
  return LocalToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
  return WorldToLocalMatrix().MultiplyVector(vector);
}

// A Self offset is rotated but not scaled: an offset of length 1 moves one world unit even when
// the transform is scaled by 5.
void Transform::Translate(const Vector3& offset, Space relative_to) {
  SetPosition(Position() + (relative_to == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& euler_deg, Space relative_to) {
  const Quaternion turn = Quaternion::Euler(euler_deg);
  if (relative_to == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the other branch multiplies
    // on the left, which turns about world axes.
    SetLocalRotation(local_rotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float angle_deg, Space relative_to) {
  const Quaternion turn = Quaternion::AngleAxis(angle_deg, axis);
  if (relative_to == Space::Self) {
    SetLocalRotation(local_rotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle_deg) {
  const Quaternion turn = Quaternion::AngleAxis(angle_deg, axis);
  // The offset from the point is turned and added back. Half a turn about Y through the origin
  // takes (1, 0, 0) to (-1, 0, 0), and the rotation gets the same half turn.
  SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(const Vector3& world_point, const Vector3& world_up) {
  const Vector3 forward = world_point - Position();
  // A target within about 1e-6 units gives no usable direction, so the current rotation is kept.
  if (forward.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(forward, world_up));
}

void Transform::LookAt(const Transform& target, const Vector3& world_up) {
  LookAt(target.Position(), world_up);
}

}  // namespace engine
