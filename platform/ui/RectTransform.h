#pragma once

#include <array>
#include <limits>
#include <memory>

#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class SceneObject;

/// The placement of a UI element: a rectangle laid out against its parent's rectangle.
/// Anchors (normalised points of the parent rectangle) fix where the element hangs; the
/// pivot (normalised point of its own rectangle) is the point placed at the anchored
/// position; the size delta is the size beyond the anchors' span. Coordinates are in the
/// parent's local units (pixels of the reference layout under a canvas).
///
/// It replaces the object's plain Transform (AddComponent<RectTransform>() or Ensure()).
/// The anchored position is kept as laid out: when the parent's rectangle changes, or the
/// element moves under another parent without keeping its world placement, the local
/// position follows the anchors. Setting the local or world position directly moves the
/// anchored position with it.
class RectTransform final : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;
  RectTransform(const RectTransform& other);

  /// The object's RectTransform, replacing a plain Transform when needed.
  static RectTransform& Ensure(SceneObject& object);

  [[nodiscard]] Vector2 AnchorMin() const { return anchor_min_; }
  void SetAnchorMin(const Vector2& anchor);
  [[nodiscard]] Vector2 AnchorMax() const { return anchor_max_; }
  void SetAnchorMax(const Vector2& anchor);
  /// Both anchors at once (a point when equal, a stretch otherwise).
  void SetAnchors(const Vector2& min, const Vector2& max);
  [[nodiscard]] Vector2 Pivot() const { return pivot_; }
  /// The anchored position is kept, so the rectangle moves around the new pivot.
  void SetPivot(const Vector2& pivot);
  /// Position of the pivot relative to the anchors' reference point.
  [[nodiscard]] Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vector2& position);
  /// Size minus the anchors' span of the parent (the size itself for point anchors).
  [[nodiscard]] Vector2 SizeDelta() const { return size_delta_; }
  void SetSizeDelta(const Vector2& size_delta);
  /// Lower-left corner relative to the lower-left anchor.
  [[nodiscard]] Vector2 OffsetMin() const;
  void SetOffsetMin(const Vector2& offset);
  /// Upper-right corner relative to the upper-right anchor.
  [[nodiscard]] Vector2 OffsetMax() const;
  void SetOffsetMax(const Vector2& offset);

  /// The rectangle in this transform's local space (the pivot at the origin).
  [[nodiscard]] Rect GetRect() const;
  /// Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors to one parent edge, inset from it, with the given size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  /// The parent as a RectTransform; null at a UI root. Cached: layout asks for it a lot.
  [[nodiscard]] RectTransform* ParentRectTransform() const;

  /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
  [[nodiscard]] std::array<Vector3, 4> GetLocalCorners() const;
  /// The same corners in world space (screen pixels under an overlay canvas).
  [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;

  [[nodiscard]] std::unique_ptr<Component> Clone() const override;

 protected:
  void OnLocalPlacementChanged() override;
  void OnParentChanged() override;

 private:
  /// The parent's rectangle, or an empty one at the origin without a UI parent.
  [[nodiscard]] Rect ParentRect() const;
  /// Where anchored position (0, 0) lies in the parent's space.
  [[nodiscard]] Vector2 AnchorReference() const;
  /// Takes the anchored position from the local position when something moved the
  /// transform behind our back (a replaced plain Transform, a world-keeping reparent).
  void AdoptLocalPosition() const;
  /// Writes the local position from the anchored position.
  void ApplyLayout();
  /// Runs change, keeping every child's anchored position across it, then lays out.
  template <class Change>
  void ChangeRect(Change&& change);
  void CaptureChildren() const;
  void RelayoutChildren();

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 size_delta_{100.0f, 100.0f};
  mutable Vector2 anchored_position_;
  /// The local x, y last written or adopted; NaN until the first sync.
  mutable Vector2 synced_local_{std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::quiet_NaN()};
  bool applying_ = false;
  /// ParentRectTransform() cache, valid while Parent() is cached_parent_. A replaced or
  /// new parent is a different object, so the pointer comparison suffices.
  mutable const Transform* cached_parent_ = nullptr;
  mutable RectTransform* cached_parent_rect_ = nullptr;
};

}  // namespace engine
