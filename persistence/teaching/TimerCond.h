#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// The time limit of a step. All zero when read or made with `{}`; a new step gives it
/// reset_pos 1 and score 10.
struct TimerCond {
  bool completed{};         // runtime mark
  bool enable_start{};      // the step has a timer
  bool enable_end{};        // the timer stops when the success condition is met in time
  std::int32_t start_by{};  // 0: starts timer_time s after the step starts; 1: once the car moved timer_dis
  std::int32_t expire_action{};  // non-zero deducts score and goes on; 0 fails the session and resets
  std::int32_t reset_pos{};
  std::int32_t score{};
  std::int32_t end_by{};
  std::int32_t speech_id{};
  float timer_time{};  // seconds
  float timer_dis{};
  float duration{};        // seconds allowed once the timer runs
  std::string timer_name;  // the step's name when empty

  friend bool operator==(const TimerCond&, const TimerCond&) = default;
};

template <>
struct RecordType<TimerCond> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<TimerCond>& b) {
    b.Name("Plintor.TimerCond", kSceneEditorLibrary)
        .Member("completed", &TimerCond::completed)
        .Member("enable_start", &TimerCond::enable_start)
        .Member("enable_end", &TimerCond::enable_end)
        .Member("start_by", &TimerCond::start_by)
        .Member("expire_action", &TimerCond::expire_action)
        .Member("reset_pos", &TimerCond::reset_pos)
        .Member("score", &TimerCond::score)
        .Member("end_by", &TimerCond::end_by)
        .Member("speech_id", &TimerCond::speech_id)
        .Member("timer_time", &TimerCond::timer_time)
        .Member("timer_dis", &TimerCond::timer_dis)
        .Member("duration", &TimerCond::duration)
        .Member("timer_name", &TimerCond::timer_name);
  }
};
