#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class InputControl;

namespace engine {
class CanvasGroup;
class CloneMap;
class RectTransform;
}  // namespace engine

/// The seat-belt button of the driving panel. Unfastened it waits large and glowing at its
/// attention spot; a press fastens the belt and the button flies back and hides. The cockpit
/// reset unfastens the belt, which brings the button back to its attention spot.
class SafetyButton : public engine::Behaviour {
 public:
  static constexpr float kFlightSeconds = 0.5f;
  static constexpr float kAttentionScale = 1.8f;
  static constexpr float kGlowSeconds = 0.8f;

  SafetyButton() = default;
  SafetyButton(const SafetyButton& other);

  /// Fastens the belt: the car's belt input on; the button flies to old and hides.
  void SafetyIn();
  /// Unfastens the belt: the button shows and flies to its attention spot again.
  void SafetyOu();
  /// The button's press: fastens when the next press is due to fasten, else unfastens.
  void OnPressed();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<InputControl> safety;
  engine::Ref<engine::RectTransform> target;
  /// The next press fastens.
  bool isStrat = true;
  engine::Ref<engine::RectTransform> old;
  engine::Ref<engine::CanvasGroup> group1;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void StartAttention();
  void StopAnimations();
  static void SetBeltInput(bool fastened);
};
