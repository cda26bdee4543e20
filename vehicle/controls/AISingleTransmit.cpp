/*
 * Passes inputs on to the selected car's input holder, and keeps the clutch and brake values that
 * creeping carries from one call to the next.
 */
#include "vehicle/controls/AISingleTransmit.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "vehicle/CarControllerTransmit.h"
#include "vehicle/CarStateInfo.h"

void AISingleTransmit::Awake() {
  if (!Instance) Instance = this;
}

void AISingleTransmit::TransmitCarInput(float throttle, float brake, float steer, bool handbrake,
                                        float clutch, int gear) {
  // The holder is looked up on first use and then kept; while none is found, the input is dropped.
  if (!m_AIController) {
    const CarStateInfo* facade = CarStateInfo::Instance.Get();
    const engine::SceneObject* car = facade != nullptr ? facade->SelectCar.Get() : nullptr;
    if (car != nullptr) m_AIController = car->GetComponent<CarControllerTransmit>();
  }
  if (CarControllerTransmit* holder = m_AIController.Get()) {
    holder->TransmitCarInput(throttle, brake, steer, handbrake, clutch, gear);
  }
}

void AISingleTransmit::ResetSpeedParams() {
  myBrakeInput = 0.0f;
  stdClutch = 1.0f;
}

void AISingleTransmit::StopCar(float steer, int gear) {
  // Resetting first makes the next creep start with the clutch fully down.
  ResetSpeedParams();
  TransmitCarInput(-1.0f, 1.0f, steer, true, 1.0f, gear);
}

void AISingleTransmit::TranCarBySpeed(float steer, int gear, float speed) {
  (void)speed;
  // Scaled by frame time: a 20 ms frame lifts the pedal by 0.002, so going from 1 to 0.5 takes
  // five seconds.
  stdClutch = engine::Mathf::Clamp(stdClutch - 0.1f * engine::Time::DeltaTime(), 0.5f, 1.0f);
  TransmitCarInput(0.0f, myBrakeInput, steer, false, stdClutch, gear);
}
