#include "persistence/teaching/TeachingStep.h"

TeachingStep::TeachingStep()
    : when_reset(1),
      trigger_show_dis(1.0f),
      stop_notify_dis(5.0f),
      prev_condition(std::make_shared<TriggerCond>()),
      when_condition(std::make_shared<TriggerCond>()),
      detect_events(kDetectEventCount, false),
      input_events(kInputEventCount) {
  light_condition.Reset();
  timer_condition.reset_pos = 1;
  timer_condition.score = 10;
  when_condition->error_action = 1;
  when_condition->reset_pos = 1;
  when_condition->distance_max = 256.0f;
}

bool TeachingStep::NeedEndDis() const {
  const bool prior_distance = prev_condition != nullptr &&
                              prev_condition->trigger_func == TriggerFunc::LessThan && speech_prior_id != 0 &&
                              prev_condition->distance > 0.0f;
  const bool show_distance = trigger_show_by == 2 && from_point_type == 1 && trigger_show_dis > 0.0f;
  return prior_distance || show_distance || state_dis_mode == 2 || state_dis_mode == 3;
}

std::string TeachingStep::GetErrorName() const {
  if (when_condition != nullptr && !when_condition->error_name.empty()) return when_condition->error_name;
  return name + "完成失败";
}
