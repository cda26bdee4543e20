#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class CarControllerTransmit;

/// Forwards code-fed inputs to the code-fed input holder of the car bound to the car-state
/// facade. Nothing in the system drives it.
class AISingleTransmit : public engine::Behaviour {
 public:
  /// The first created, then the latest started.
  static inline engine::Ref<AISingleTransmit> Instance;

  AISingleTransmit() = default;
  AISingleTransmit(const AISingleTransmit& other) = default;

  void TransmitCarInput(float throttle, float brake, float steer, bool handbrake, float clutch, int gear);
  void ResetSpeedParams();
  /// Holds the car: brake and handbrake on, clutch down.
  void StopCar(float steer, int gear);
  /// Creeps on the clutch: the pedal comes up 0.1 per second (kept within 0.5..1), with the brake
  /// held at myBrakeInput. The speed-dependent braking is not modelled; speed is unused.
  void TranCarBySpeed(float steer, int gear, float speed);

  engine::Ref<CarControllerTransmit> m_AIController;
  float myBrakeInput = 0.0f;
  float stdClutch = 1.0f;

 protected:
  void Awake() override;
  void Start() override { Instance = this; }
};
