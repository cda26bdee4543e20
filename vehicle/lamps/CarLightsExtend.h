#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class LightsController;
class SteeringWheel;

/// Optional car component that watches the steering wheel while an indicator is lit: a turn
/// of more than `angle` degrees towards the lit side arms it, and once the wheel is back
/// within `recoveryAngleThreshold` of centre it writes the indicator input of each lit side
/// as on and disarms. Whether it should switch the indicator off instead is an open
/// question, so it keeps the indicator on. Does nothing until both references are set.
class CarLightsExtend : public engine::Behaviour {
 public:
  CarLightsExtend() = default;
  CarLightsExtend(const CarLightsExtend& other) = default;

  /// Wheel angle now, degrees (negative to the left): the wheel's holder's steering times the
  /// wheel's maxSteeringAngle; 0 without a wheel or holder.
  [[nodiscard]] float WheelAngle() const;

  engine::Ref<SteeringWheel> steeringWheel;
  engine::Ref<LightsController> lightsController;
  /// Wheel degrees beyond which a turn arms the component.
  float angle = 35.0f;
  /// Wheel degrees from centre that count as straight again.
  float recoveryAngleThreshold = 1.0f;
  /// Armed by a turn towards a lit indicator.
  bool invertTriger = false;

 protected:
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
