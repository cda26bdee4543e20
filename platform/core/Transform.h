#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

/// Reference frame of Translate and Rotate.
enum class Space { Self, World };

/// Placement of a scene object: parent, ordered children, local position, rotation and
/// scale. World values are derived lazily and cached; a change marks the subtree dirty.
///
/// Every scene object has exactly one Transform, always its first component. A derived
/// transform (the UI's RectTransform) takes its place through AddComponent<Derived>(): the
/// plain Transform is then replaced (its local placement, parent and children carry over;
/// handles to the replaced one read as none). Derived types hear about changes through the
/// protected hooks below.
class Transform : public Component {
 public:
  Transform() = default;
  /// Copies the local placement only; the copy has no parent and no children.
  Transform(const Transform& other);
  ~Transform() override;

  // Hierarchy.
  [[nodiscard]] Transform* Parent() const { return parent_; }
  /// Moves under parent (null: the scene root), last among its siblings. keep_world keeps the
  /// world placement; otherwise the local values stay. Refused (error log) for a parent
  /// inside this subtree, a destroyed parent, or between a template and a scene object.
  void SetParent(Transform* parent, bool keep_world = true);
  [[nodiscard]] Transform& Root();
  [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
  /// Child at index; null when out of range.
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] std::span<Transform* const> Children() const { return children_; }
  [[nodiscard]] int SiblingIndex() const;
  /// Clamped to the sibling range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// True for this transform and its descendants of parent.
  [[nodiscard]] bool IsChildOf(const Transform& parent) const;
  /// Direct child named name, or the path "a/b/c" through direct children; null when none.
  [[nodiscard]] Transform* Find(std::string_view name_or_path) const;
  /// Descendant named name: direct children first, then each child's subtree in order.
  [[nodiscard]] Transform* FindDescendant(std::string_view name) const;
  /// Moves every child to the scene root, keeping world placement.
  void DetachChildren();

  // Local placement.
  [[nodiscard]] Vector3 LocalPosition() const { return local_position_; }
  void SetLocalPosition(const Vector3& position);
  [[nodiscard]] Quaternion LocalRotation() const { return local_rotation_; }
  void SetLocalRotation(const Quaternion& rotation);
  [[nodiscard]] Vector3 LocalScale() const { return local_scale_; }
  void SetLocalScale(const Vector3& scale);
  /// Degrees, each in [0, 360).
  [[nodiscard]] Vector3 LocalEulerAngles() const { return local_rotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& euler_deg);
  void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  // World placement.
  [[nodiscard]] Vector3 Position() const;
  void SetPosition(const Vector3& position);
  [[nodiscard]] Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  [[nodiscard]] Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& euler_deg);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  /// Product of the local scales up the chain (exact without rotated non-uniform scale).
  [[nodiscard]] Vector3 LossyScale() const;
  [[nodiscard]] const Matrix4x4& LocalToWorldMatrix() const;
  [[nodiscard]] const Matrix4x4& WorldToLocalMatrix() const;

  [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3::kForward; }
  [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3::kRight; }
  [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3::kUp; }
  /// Turns so that +Z points along direction (world up kept as up).
  void SetForward(const Vector3& direction);
  /// Turns the shortest way so that +Y points along direction.
  void SetUp(const Vector3& direction);
  /// Turns the shortest way so that +X points along direction.
  void SetRight(const Vector3& direction);

  /// Local point to world (position, rotation and scale).
  [[nodiscard]] Vector3 TransformPoint(const Vector3& point) const;
  [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& point) const;
  /// Local direction to world: rotation only, length kept.
  [[nodiscard]] Vector3 TransformDirection(const Vector3& direction) const;
  [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& direction) const;
  /// Local vector to world: rotation and scale, no translation.
  [[nodiscard]] Vector3 TransformVector(const Vector3& vector) const;
  [[nodiscard]] Vector3 InverseTransformVector(const Vector3& vector) const;

  void Translate(const Vector3& offset, Space relative_to = Space::Self);
  /// Euler rotation in degrees (Z, then X, then Y) about local or world axes.
  void Rotate(const Vector3& euler_deg, Space relative_to = Space::Self);
  void Rotate(const Vector3& axis, float angle_deg, Space relative_to = Space::Self);
  /// Turns about a world axis through a world point, moving the position too.
  void RotateAround(const Vector3& point, const Vector3& axis, float angle_deg);
  /// Turns so that +Z points at the world point, with +Y toward world_up.
  void LookAt(const Vector3& world_point, const Vector3& world_up = Vector3::kUp);
  void LookAt(const Transform& target, const Vector3& world_up = Vector3::kUp);

  /// Set whenever this transform or an ancestor changes; cleared only by its reader (the
  /// physics module uses it to tell code moves from its own).
  [[nodiscard]] bool HasChanged() const { return has_changed_; }
  void SetHasChanged(bool changed) { has_changed_ = changed; }

 protected:
  /// After the local placement changed (position, rotation or scale).
  virtual void OnLocalPlacementChanged() {}
  /// After this transform moved to another parent.
  virtual void OnParentChanged() {}
  /// After the set or order of children changed.
  virtual void OnChildrenChanged() {}

 private:
  friend class SceneObject;
  friend class World;

  void MarkDirty();
  void UpdateWorld() const;
  void AttachChild(Transform& child, int index);
  void DetachFromParent();
  [[nodiscard]] std::vector<Transform*>& SiblingList();
  /// Takes the place of other in the hierarchy, and its local placement when take_placement.
  void TakeOverHierarchy(Transform& other, bool take_placement);

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::kOne;

  mutable Matrix4x4 local_to_world_ = Matrix4x4::kIdentity;
  mutable Matrix4x4 world_to_local_ = Matrix4x4::kIdentity;
  mutable Quaternion world_rotation_;
  mutable Vector3 lossy_scale_ = Vector3::kOne;
  mutable bool world_dirty_ = false;
  mutable bool inverse_dirty_ = false;
  bool has_changed_ = true;
};

}  // namespace engine
