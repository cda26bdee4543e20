#pragma once

#include "persistence/serialization/RecordType.h"
#include "platform/math/Color.h"

/// Sky and fog of a scene, applied when a teaching scene starts. `{}` and reads are all
/// zero; `GlobalData` sets the defaults.
struct SkySettings {
  bool useAutoTime{};  // the time of day runs by itself
  float timeLine{};    // time of day
  float intensity{};   // sun brightness; the sun gets 0.65 times this
  float rayLeigh{};
  float exposure{};
  float fogParam{};  // linear fog: the end distance; other fog modes: the density
  engine::Color skyColor;

  friend bool operator==(const SkySettings&, const SkySettings&) = default;
};

template <>
struct RecordType<SkySettings> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<SkySettings>& b) {
    b.Name("Plintor.SkySettings", kSceneEditorLibrary)
        .Member("useAutoTime", &SkySettings::useAutoTime)
        .Member("timeLine", &SkySettings::timeLine)
        .Member("intensity", &SkySettings::intensity)
        .Member("rayLeigh", &SkySettings::rayLeigh)
        .Member("exposure", &SkySettings::exposure)
        .Member("fogParam", &SkySettings::fogParam)
        .Member("skyColor", &SkySettings::skyColor);
  }
};
