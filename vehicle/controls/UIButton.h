#pragma once

#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "vehicle/controls/InputControl.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

/// The small button inside the composite controls (gear positions, scale plate, light
/// buttons). A click sets value 1 and triggered; a press only selects it (no press state,
/// no ramp).
class UIButton : public InputControl {
 public:
  UIButton() = default;
  UIButton(const UIButton& other);

  /// Shows picture (when the button has an image); value 1 and triggered when on, else 0.
  void StateToSprite(std::shared_ptr<engine::Sprite> picture, bool on);
  /// A click: value 1, triggered.
  void OnClicked();

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  /// Called on press and release when set.
  std::function<void()> PointerDown;
  std::function<void()> PointerUp;
  bool m_DontRelease = false;
  engine::Ref<engine::Image> image_component;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
