#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/InputEvent.h"
#include "persistence/teaching/LightenCond.h"
#include "persistence/teaching/LookingCond.h"
#include "persistence/teaching/ObjectSequence.h"
#include "persistence/teaching/TeachingEnums.h"
#include "persistence/teaching/TeachingState.h"
#include "persistence/teaching/TimerCond.h"
#include "persistence/teaching/TriggerCond.h"
#include "platform/math/Vector3.h"

/// One step of a field: the region it watches, its conditions, deductions and prompts.
/// Distances compared with conditions are centimetres; show and hide distances metres.
struct TeachingStep {
  static constexpr int kDetectEventCount = 11;
  static constexpr int kInputEventCount = 9;

  bool mid_stop_reset{};
  bool show_top_view{};
  bool detect_slip{};
  bool enable_mid_stop{};
  bool stop_then_check{};
  bool dont_wait_speech{};
  std::int32_t trigger_show_by{};  // 0 never; 2 by distance; other: once the prior prompt finished
  std::int32_t trigger_hide_by{};
  std::int32_t from_point_type{};
  std::int32_t trigger_id{};
  std::int32_t flag_trigger{};
  std::int32_t flag_trigger_part{};
  std::int32_t reset_trigger{};
  std::int32_t reset_to_step{};
  std::int32_t video_start{};
  std::int32_t video_end{};
  std::int32_t target_gear{};     // 0 first, 1 second, 2 any forward, 3 reverse, other any
  std::int32_t steer_diretion{};  // 1 left, 2 right, 0 not checked
  std::int32_t state_dis_mode{};
  std::int32_t when_reset{};
  std::int32_t speech_prior_id{};
  std::int32_t speech_success_id{};
  std::int32_t speech_failed_id{};
  float wait_time{};         // seconds
  float trigger_show_dis{};  // metres
  float trigger_hide_dis{};  // metres
  float stop_notify_dis{};   // metres; 0 disables the stop reminder
  std::string name;
  engine::Vector3 look_position;
  engine::Vector3 look_rotation;
  StepType step_type{};
  LightenCond light_condition;
  TimerCond timer_condition;
  std::shared_ptr<TriggerCond> prev_condition;
  std::shared_ptr<TriggerCond> when_condition;
  LookingCond look_condition;
  std::vector<bool> detect_events;
  std::vector<InputEvent> input_events;
  /// Entries that are TeachingState records are the step's states.
  ObjectSequence step_states;

  /// The defaults of a new step (when_reset 1, show distance 1, stop-notify distance 5, a
  /// prepared lamp condition, timer, conditions and event arrays).
  TeachingStep();
  /// All zero: what a read starts from.
  explicit TeachingStep(ZeroInit) {}

  /// Whether the step needs an end distance.
  [[nodiscard]] bool NeedEndDis() const;
  /// The success condition's error name, else "<name>完成失败".
  [[nodiscard]] std::string GetErrorName() const;
};

template <>
struct RecordType<TeachingStep> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<TeachingStep>& b) {
    b.Name("Plintor.TeachingStep", kSceneEditorLibrary)
        .Member("mid_stop_reset", &TeachingStep::mid_stop_reset)
        .Member("show_top_view", &TeachingStep::show_top_view)
        .Member("detect_slip", &TeachingStep::detect_slip)
        .Member("enable_mid_stop", &TeachingStep::enable_mid_stop)
        .Member("stop_then_check", &TeachingStep::stop_then_check)
        .Member("dont_wait_speech", &TeachingStep::dont_wait_speech)
        .Member("trigger_show_by", &TeachingStep::trigger_show_by)
        .Member("trigger_hide_by", &TeachingStep::trigger_hide_by)
        .Member("from_point_type", &TeachingStep::from_point_type)
        .Member("trigger_id", &TeachingStep::trigger_id)
        .Member("flag_trigger", &TeachingStep::flag_trigger)
        .Member("flag_trigger_part", &TeachingStep::flag_trigger_part)
        .Member("reset_trigger", &TeachingStep::reset_trigger)
        .Member("reset_to_step", &TeachingStep::reset_to_step)
        .Member("video_start", &TeachingStep::video_start)
        .Member("video_end", &TeachingStep::video_end)
        .Member("target_gear", &TeachingStep::target_gear)
        .Member("steer_diretion", &TeachingStep::steer_diretion)
        .Member("state_dis_mode", &TeachingStep::state_dis_mode)
        .Member("when_reset", &TeachingStep::when_reset)
        .Member("speech_prior_id", &TeachingStep::speech_prior_id)
        .Member("speech_success_id", &TeachingStep::speech_success_id)
        .Member("speech_failed_id", &TeachingStep::speech_failed_id)
        .Member("wait_time", &TeachingStep::wait_time)
        .Member("trigger_show_dis", &TeachingStep::trigger_show_dis)
        .Member("trigger_hide_dis", &TeachingStep::trigger_hide_dis)
        .Member("stop_notify_dis", &TeachingStep::stop_notify_dis)
        .Member("name", &TeachingStep::name)
        .Member("look_position", &TeachingStep::look_position)
        .Member("look_rotation", &TeachingStep::look_rotation)
        .Member("step_type", &TeachingStep::step_type)
        .Member("light_condition", &TeachingStep::light_condition)
        .Member("timer_condition", &TeachingStep::timer_condition)
        .Member("prev_condition", &TeachingStep::prev_condition)
        .Member("when_condition", &TeachingStep::when_condition)
        .Member("look_condition", &TeachingStep::look_condition)
        .Member("detect_events", &TeachingStep::detect_events)
        .Member("input_events", &TeachingStep::input_events)
        .Member("step_states", &TeachingStep::step_states)
        .Knows<TeachingState>();
  }
};
