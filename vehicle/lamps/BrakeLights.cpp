/*
 * Moves the lamp material's intensity up or down by one step per physics tick, writing it only
 * when it changes.
 */
#include "vehicle/lamps/BrakeLights.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "vehicle/CarController.h"

void BrakeLights::Awake() {
  carController = GetComponent<CarController>();
  if (brakeLights) startValue = brakeLights->GetFloat(kIntensity);
}

void BrakeLights::FixedUpdate() {
  if (!brakeLights) return;
  const CarController* holder = carController.Get();
  const bool braking = holder != nullptr && holder->brakeKey;
  const float step = engine::Time::DeltaTime() / kRiseSeconds;
  // The bound is tested before stepping, so the value can pass it by under one step: start 0.5,
  // step 0.2 ends at 1.6.
  if (braking && intensityValue < startValue + 1.0f) {
    intensityValue += step;
  } else if (!braking && intensityValue > startValue) {
    intensityValue -= step;
  } else {
    return;
  }
  brakeLights->SetFloat(kIntensity, intensityValue);
}
