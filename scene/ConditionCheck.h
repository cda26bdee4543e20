#pragma once

#include <functional>

#include "persistence/geometry/AnyBounds.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

class TriggerCheck;

/// A region the judging code questions: a sampled contact flag, and geometry (signed
/// distance along a direction, distance beyond a side, containment) of a point or a box.
/// A box region answers from its own collider; a polyline region plugs in a point-to-line
/// distance and a half-width. All distances are metres and horizontal for boxes.
class ConditionCheck : public engine::Behaviour {
 public:
  /// (point, direction, out nearest point) -> unsigned distance, metres.
  using DistanceFunction = std::function<float(const engine::Vector3& point, const engine::Vector3& direction,
                                               engine::Vector3& nearest)>;
  /// () -> half-thickness, metres.
  using GetThickFunction = std::function<float()>;

  /// When set, contacts are handed on to it (segments hand on to their polyline).
  engine::Ref<TriggerCheck> listener;
  /// The sampled contact flag; changes only on Check and Reset.
  bool m_GetValue = false;
  /// The object's own collider, taken at start; none for a polyline's own object.
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Transform> myTransform;
  DistanceFunction distanceFunction;
  GetThickFunction thickFunction;
  /// Kept for the judging code (shown state, already handled); not interpreted here.
  bool isVisible = false;
  bool hasTriggered = false;
  /// Unrotated bounds of the object's renderers, relative to its position.
  engine::Bounds local_bounds;
  /// Axes of the object, centre of the collider's world bounds, size of local_bounds; only
  /// as fresh as the last UpdateBounds.
  AnyBounds rotated_bounds{engine::Vector3::kForward, engine::Vector3::kRight};

  ConditionCheck(const ConditionCheck&) = default;

  /// Takes a fresh sample of the contact flag into m_GetValue.
  virtual void Check() = 0;
  /// Clears the sampled flag.
  virtual void Reset();
  virtual void OnAwake() {}
  /// Takes the object's collider.
  virtual void OnStart();

  [[nodiscard]] bool IfGetValue() const { return m_GetValue; }
  /// Both the distance and the thickness function are set (a polyline region).
  [[nodiscard]] bool isGroupTrigger() const;
  /// Refreshes local_bounds and rotated_bounds; nothing without a collider.
  void UpdateBounds();
  void SetListener(TriggerCheck* trigger);
  void SetDisFunction(DistanceFunction function) { distanceFunction = std::move(function); }
  void SetThickFunction(GetThickFunction function) { thickFunction = std::move(function); }

  /// Signed distance from point to the region along direction (positive while the region
  /// lies ahead); with include_thick measured to the region's near face. A zero direction
  /// gives the plain distance.
  [[nodiscard]] float DistaceTo(const engine::Vector3& point, const engine::Vector3& direction,
                                bool include_thick) const;
  /// Half-thickness of the region along direction (the collider's world box measured along
  /// it); 0 without a collider.
  [[nodiscard]] float GetThick(const engine::Vector3& direction) const;
  /// Signed distance beyond the region's side along direction: 0 within the thickness.
  [[nodiscard]] float DistaceToSide(const engine::Vector3& point, const engine::Vector3& direction) const;
  /// Point inside (boxes: heights ignored; polylines: within 2.5 cm of the line).
  [[nodiscard]] bool Contains(const engine::Vector3& point) const;
  /// The box's centre and four mid-height corners lie within the region's footprint.
  [[nodiscard]] bool Contains(const AnyBounds& bounds) const;

 protected:
  ConditionCheck() = default;

  void Awake() override;
  void Start() override { OnStart(); }

  /// The collider while it takes part in physics; a disabled or inactive collider answers
  /// nothing (a ray test against it would call every point inside).
  [[nodiscard]] const engine::Collider* LiveCollider() const;
  /// GetThick for a box region whose world bounds are at hand.
  [[nodiscard]] float BoxThick(const engine::Bounds& bounds, const engine::Vector3& direction) const;
};
