/*
 * Declares a snapshot of independent on/off flags and maps each to the name it is stored under.
 */
#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// A snapshot of the car's lamps and controls.
struct LightsState {
  // Nothing here ties the flags together: several may be set at once, and a default-made snapshot
  // has all of them off.
  bool NearLightOn{};
  bool FarLightOn{};
  bool CautionLightOn{};
  bool DoubleLightOn{};
  bool LeftLightOn{};
  bool RightLightOn{};
  bool FogLightOn{};
  bool ClearLightOn{};
  bool HornPressed{};
  bool WiperStateOn{};
  bool BeltySafeOn{};

  // Compares every flag, so two snapshots with the same lamps still differ if just the horn, wiper
  // or belt flag does.
  friend bool operator==(const LightsState&, const LightsState&) = default;
};

template <>
struct RecordType<LightsState> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<LightsState>& b) {
    // The strings are the stored names, so renaming a C++ field does not call for changing its
    // string.
    b.Name("Plintor.LightsState", kSceneEditorLibrary)
        .Member("NearLightOn", &LightsState::NearLightOn)
        .Member("FarLightOn", &LightsState::FarLightOn)
        .Member("CautionLightOn", &LightsState::CautionLightOn)
        .Member("DoubleLightOn", &LightsState::DoubleLightOn)
        .Member("LeftLightOn", &LightsState::LeftLightOn)
        .Member("RightLightOn", &LightsState::RightLightOn)
        .Member("FogLightOn", &LightsState::FogLightOn)
        .Member("ClearLightOn", &LightsState::ClearLightOn)
        .Member("HornPressed", &LightsState::HornPressed)
        .Member("WiperStateOn", &LightsState::WiperStateOn)
        .Member("BeltySafeOn", &LightsState::BeltySafeOn);
  }
};
