#include "persistence/teaching/legacy/TeachingStepSurrogate.h"

#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/legacy/LegacySpeech.h"

void TeachingStepSurrogate::GetObjectData(const TeachingStep& value, MemberStore& store) const {
  store.Add("mid_stop_reset", value.mid_stop_reset);
  store.Add("show_top_view", value.show_top_view);
  store.Add("detect_slip", value.detect_slip);
  store.Add("enable_mid_stop", value.enable_mid_stop);
  store.Add("stop_then_check", value.stop_then_check);
  store.Add("dont_wait_speech", value.dont_wait_speech);
  store.Add("trigger_show_by", value.trigger_show_by);
  store.Add("trigger_hide_by", value.trigger_hide_by);
  store.Add("from_point_type", value.from_point_type);
  store.Add("trigger_id", value.trigger_id);
  store.Add("flag_trigger", value.flag_trigger);
  store.Add("flag_trigger_part", value.flag_trigger_part);
  store.Add("reset_trigger", value.reset_trigger);
  store.Add("video_start", value.video_start);
  store.Add("video_end", value.video_end);
  store.Add("reset_to_step", value.reset_to_step);
  store.Add("target_gear", value.target_gear);
  store.Add("steer_diretion", value.steer_diretion);
  store.Add("state_dis_mode", value.state_dis_mode);
  store.Add("when_reset", value.when_reset);
  store.Add("wait_time", value.wait_time);
  store.Add("trigger_show_dis", value.trigger_show_dis);
  store.Add("trigger_hide_dis", value.trigger_hide_dis);
  store.Add("stop_notify_dis", value.stop_notify_dis);
  store.Add("name", value.name);
  store.Add("speech_prior_id", value.speech_prior_id);
  store.Add("speech_success_id", value.speech_success_id);
  store.Add("speech_failed_id", value.speech_failed_id);
  store.Add("look_position", value.look_position);
  store.Add("look_rotation", value.look_rotation);
  store.Add("step_type", value.step_type);
  store.Add("light_condition", value.light_condition);
  store.Add("timer_condition", value.timer_condition);
  store.Add("prev_condition", value.prev_condition);
  store.Add("when_condition", value.when_condition);
  store.Add("look_condition", value.look_condition);
  store.Add("detect_events", value.detect_events);
  store.Add("input_events", value.input_events);
  store.Add("step_states", value.step_states);
}

void TeachingStepSurrogate::SetObjectData(TeachingStep& value, MemberReader& members) const {
  value.mid_stop_reset = members.Get<bool>("mid_stop_reset");
  value.show_top_view = members.Get<bool>("show_top_view");
  value.detect_slip = members.Get<bool>("detect_slip");
  value.enable_mid_stop = members.Get<bool>("enable_mid_stop");
  value.stop_then_check = members.Get<bool>("stop_then_check");
  value.dont_wait_speech = members.Get<bool>("dont_wait_speech");
  value.trigger_show_by = members.Get<std::int32_t>("trigger_show_by");
  value.trigger_hide_by = members.Get<std::int32_t>("trigger_hide_by");
  value.from_point_type = members.Get<std::int32_t>("from_point_type");
  value.trigger_id = members.Get<std::int32_t>("trigger_id");
  value.flag_trigger = members.Get<std::int32_t>("flag_trigger");
  value.flag_trigger_part = members.Get<std::int32_t>("flag_trigger_part");
  value.reset_trigger = members.Get<std::int32_t>("reset_trigger");
  value.video_start = members.Get<std::int32_t>("video_start");
  value.video_end = members.Get<std::int32_t>("video_end");
  value.target_gear = members.Get<std::int32_t>("target_gear");
  value.steer_diretion = members.Get<std::int32_t>("steer_diretion");
  value.state_dis_mode = members.Get<std::int32_t>("state_dis_mode");
  value.when_reset = members.Get<std::int32_t>("when_reset");
  value.speech_prior_id = LegacySpeech::Read(members, "speech_prior_id", "speech_prior", "某步骤 步骤前语音");
  value.speech_success_id =
      LegacySpeech::Read(members, "speech_success_id", "speech_success", "某步骤 步骤成功后 语音");
  value.speech_failed_id =
      LegacySpeech::Read(members, "speech_failed_id", "speech_failed", "某步骤 步骤失败后 语音");
  if (RuntimeSaveLoadData::TeachVersion > LegacySpeech::kResetToStepVersion) {
    value.reset_to_step = members.Get<std::int32_t>("reset_to_step");
  }
  value.wait_time = members.Get<float>("wait_time");
  value.trigger_show_dis = members.Get<float>("trigger_show_dis");
  value.trigger_hide_dis = members.Get<float>("trigger_hide_dis");
  value.name = members.Get<std::string>("name");
  value.look_position = members.Get<engine::Vector3>("look_position");
  value.look_rotation = members.Get<engine::Vector3>("look_rotation");
  value.step_type = members.Get<StepType>("step_type");
  value.light_condition = members.Get<LightenCond>("light_condition");
  value.timer_condition = members.Get<TimerCond>("timer_condition");
  value.prev_condition = members.Get<std::shared_ptr<TriggerCond>>("prev_condition");
  value.when_condition = members.Get<std::shared_ptr<TriggerCond>>("when_condition");
  value.look_condition = members.Get<LookingCond>("look_condition");
  value.detect_events = members.Get<std::vector<bool>>("detect_events");
  value.input_events = members.Get<std::vector<InputEvent>>("input_events");
  value.step_states = members.Get<ObjectSequence>("step_states");
}
