#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/TeachingEnums.h"

/// The lamp operation of a lamp step. A value read from a file or made with `{}` is all
/// zero; `Reset` gives the defaults a new step starts with.
struct LightenCond {
  bool completed{};              // runtime mark
  bool need_horn{};              // the horn must also be sounded
  std::int32_t close_trigger{};  // region to reach before the result is judged; 0: 2.5 s after the prompt
  std::int32_t light_type{};     // bit set of lamps (see GetLightName); 0 all lamps off
  std::int32_t when_light{};
  std::int32_t act_score{};  // points deducted for a wrong lamp operation
  std::int32_t speech_id{};
  float keep_time{};   // seconds the lamps must stay on
  float delay_time{};  // seconds allowed before the operation is judged
  LightEvent light_event{};

  /// light_type 0, act_score 10, speech_id 0, keep_time 3, delay_time 0, light_event 打开.
  void Reset();
  /// An indicator alone or with the low beam (4, 5, 8 or 9).
  [[nodiscard]] bool isTurnLight() const;
  /// Exactly one lamp: 1, 2, 4, 8, 16, 32, 64 or 128.
  [[nodiscard]] bool IsSingleLight() const;
  /// The lamp's display name; "关闭所有灯光" for 0, "灯光组合" for several lamps (the low
  /// beam does not count beside another lamp).
  [[nodiscard]] std::string GetLightName() const;

  friend bool operator==(const LightenCond&, const LightenCond&) = default;
};

template <>
struct RecordType<LightenCond> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<LightenCond>& b) {
    b.Name("Plintor.LightenCond", kSceneEditorLibrary)
        .Member("completed", &LightenCond::completed)
        .Member("need_horn", &LightenCond::need_horn)
        .Member("close_trigger", &LightenCond::close_trigger)
        .Member("light_type", &LightenCond::light_type)
        .Member("when_light", &LightenCond::when_light)
        .Member("act_score", &LightenCond::act_score)
        .Member("speech_id", &LightenCond::speech_id)
        .Member("keep_time", &LightenCond::keep_time)
        .Member("delay_time", &LightenCond::delay_time)
        .Member("light_event", &LightenCond::light_event);
  }
};
