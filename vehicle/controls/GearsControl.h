#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/RoutineHandle.h"
#include "platform/math/Vector2.h"
#include "vehicle/controls/InputControl.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UIButton;

/// The on-screen gear lever, one of two kinds (m_AutoGear): the automatic lever, a column of
/// P R N D on which a tap moves the handle at once; or the manual H-pattern stick, whose
/// handle travels out of its slot to the neutral lane, along it and into the new slot, each
/// leg animated over m_AnimTime (taps during a travel are dropped). The value is the chosen
/// position's index: automatic 0 P, 1 R, 2 N, 3 D; manual 0 R, 1 neutral, 2 first gear, ...
class GearsControl : public InputControl {
 public:
  static constexpr int kAutoP = 0;
  static constexpr int kAutoR = 1;
  static constexpr int kAutoN = 2;
  static constexpr int kAutoD = 3;
  static constexpr int kManualR = 0;
  static constexpr int kManualNeutral = 1;
  static constexpr int kManualFirst = 2;
  /// The handle sits this far below the chosen letter of the automatic lever.
  static constexpr float kAutoHandleOffset = 31.0f;
  /// Lowest leg duration, seconds.
  static constexpr float kMinAnimTime = 0.02f;

  GearsControl() = default;
  GearsControl(const GearsControl& other);

  /// Automatic lever: chooses letter target (no animation).
  void OnAutoGearClick(int target);
  /// Manual stick: chooses position target and starts the handle's travel.
  void OnGearBtnClick(int target);
  /// Automatic lever to N, manual stick to neutral.
  void ResetGears();
  /// Sets the value; the manual stick's handle label shows "空", "R" or the gear number.
  void SetGearValue(int value);
  [[nodiscard]] int GetGears() const { return current_gear; }
  [[nodiscard]] const std::vector<engine::Ref<UIButton>>& GetButton() const { return m_GearButtons; }
  /// The manual stick's handle is travelling.
  [[nodiscard]] bool Travelling() const;

  std::vector<engine::Ref<UIButton>> m_GearButtons;
  engine::Ref<engine::RectTransform> m_GearHandle;
  bool m_AutoGear = false;
  int m_InitValue = 1;
  bool m_DelaySet = false;
  float m_AnimTime = 0.2f;
  std::vector<engine::Ref<engine::RectTransform>> m_GearRects;
  std::vector<engine::Ref<engine::Text>> m_GearTexts;
  engine::Ref<engine::Text> gear_handle_text;
  float horizon_posy = 1.0f;
  float anim_timer = 0.0f;
  int current_gear = 1;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

  engine::RoutineHandle running_coroutine;

 private:
  struct Leg {
    bool vertical = true;
    engine::Vector2 target;
  };

  [[nodiscard]] engine::Vector2 SlotPosition(int index) const;
  [[nodiscard]] std::vector<Leg> PlanTravel(int from, int to) const;
  engine::Routine Travel(std::vector<Leg> legs);
  [[nodiscard]] static bool StraightAboveNeutral(int index) { return index == 4 || index == 5; }
};
