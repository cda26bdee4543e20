#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// A condition bound to a weather region.
struct WeatherCond {
  bool has_triggered{};    // runtime mark
  std::int32_t trigger{};  // the region; the key
  std::int32_t weather_type{};
  std::int32_t weather_level{};
  std::int32_t speech_id{};

  /// Removes the prompt from the speech registry (when set) and clears it.
  void NotifyRemove();

  friend bool operator==(const WeatherCond&, const WeatherCond&) = default;
};

template <>
struct RecordType<WeatherCond> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<WeatherCond>& b) {
    b.Name("Plintor.WeatherCond", kSceneEditorLibrary)
        .Member("has_triggered", &WeatherCond::has_triggered)
        .Member("trigger", &WeatherCond::trigger)
        .Member("weather_type", &WeatherCond::weather_type)
        .Member("weather_level", &WeatherCond::weather_level)
        .Member("speech_id", &WeatherCond::speech_id);
  }
};
