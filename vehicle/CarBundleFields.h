#pragma once

/// Makes the car's component types known to bundle templates, so that a vehicle bundle can
/// carry a whole car: the bridge to the vehicle model with its engine, axles and wheel
/// links, the wheels, the set-up's reference points and mirrors, the input holders and the
/// engine sound (the mirror cameras' helpers: CameraBundleFields). Idempotent; called by the
/// teaching scene's bundle registration.
class CarBundleFields {
 public:
  CarBundleFields() = delete;

  static void Register();
};
