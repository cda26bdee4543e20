#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "vehicle/controls/InputControl.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

/// How a toggle shows its state.
enum class ToggleType { ScaleImage = 0, SwapSprite = 1 };

/// The handbrake-style toggle: a click flips it; on reads as value 1. It flips once when it
/// is created, so a toggle stored off starts on (the handbrake starts pulled). Switching it
/// off hides the panel's handbrake warning.
class ToggleControl : public InputControl {
 public:
  ToggleControl() = default;
  ToggleControl(const ToggleControl& other);

  /// Flips the state and shows it.
  void SetIsState();
  [[nodiscard]] bool GetIsState() const { return state_on; }

  void OnPointerClick(engine::PointerEventData& event) override;

  ToggleType m_ToggleType = ToggleType::SwapSprite;
  float m_OnScale = 1.0f;
  float m_OffScale = 1.0f;
  std::shared_ptr<engine::Sprite> m_OnSprite;
  std::shared_ptr<engine::Sprite> m_OffSprite;
  bool state_on = false;
  engine::Ref<engine::Image> this_image;
  engine::Ref<engine::RectTransform> this_rect;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
