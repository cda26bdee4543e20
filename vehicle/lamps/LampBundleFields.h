#pragma once

/// Makes the car's lamp controller known to bundle templates: LightsController1 with its
/// lamp entries (renderer, colour, lit and unlit UV windows, by the entry's fixed index),
/// the headlamps' light sources, the pulse rate and the lamp sounds. Idempotent; called by
/// the teaching scene's bundle registration beside CarBundleFields.
class LampBundleFields {
 public:
  LampBundleFields() = delete;

  static void Register();
};
