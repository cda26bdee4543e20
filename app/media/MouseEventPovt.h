#pragma once

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

/// Lets a picture larger than the screen be dragged around; released where it no longer
/// covers the whole screen, it snaps back to the centre.
class MouseEventPovt final : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IDragHandler,
                             public engine::IPointerUpHandler {
 public:
  /// How far the picture follows the pointer per drag event.
  static constexpr float kFollow = 0.3f;

  /// Grab offset: own position minus the pointer's.
  engine::Vector3 offPos;
  engine::Vector3 tempCentre;
  std::array<engine::Vector3, 4> vector3s{};
  float minWidth = 0.0f;
  float maxWidth = 0.0f;
  float minHeight = 0.0f;
  float maxHeight = 0.0f;
  float rangeX = 0.0f;
  float rangeY = 0.0f;
  engine::Ref<engine::RectTransform> rt;
  /// Own position at pointer down.
  engine::Vector3 pos;

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnDrag(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  /// Spherical interpolation of positions: direction and length interpolated separately.
  [[nodiscard]] static engine::Vector3 Slerp(const engine::Vector3& from, const engine::Vector3& to, float t);
};
