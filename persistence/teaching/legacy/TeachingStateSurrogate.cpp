/*
 * Converts the trigger states of a step to and from named members, including the optional-looking
 * nested condition and the list of distance options. The state's prompt follows the default speech
 * gate, while its distance options switch to ids at a later version, so one file can mix both
 * forms.
 */
#include "persistence/teaching/legacy/TeachingStateSurrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

void TeachingStateSurrogate::GetObjectData(const TeachingState& value, MemberStore& store) const {
  store.Add("remind_user", value.remind_user);
  store.Add("trigger_id", value.trigger_id);
  store.Add("remind_times", value.remind_times);
  store.Add("trigger_show_when", value.trigger_show_when);
  store.Add("trigger_show_by", value.trigger_show_by);
  store.Add("trigger_hide_by", value.trigger_hide_by);
  store.Add("speech_id", value.speech_id);
  store.Add("trigger_show_dis", value.trigger_show_dis);
  store.Add("trigger_hide_dis", value.trigger_hide_dis);
  store.Add("remind_delay", value.remind_delay);
  store.Add("remind_interval", value.remind_interval);
  store.Add("error_name", value.error_name);
  store.Add("condition", value.condition);
  store.Add("distance_options", value.distance_options);
}

void TeachingStateSurrogate::SetObjectData(TeachingState& value, MemberReader& members) const {
  value.remind_user = members.Get<bool>("remind_user");
  value.trigger_id = members.Get<std::int32_t>("trigger_id");
  value.remind_times = members.Get<std::int32_t>("remind_times");
  value.trigger_show_when = members.Get<std::int32_t>("trigger_show_when");
  value.trigger_show_by = members.Get<std::int32_t>("trigger_show_by");
  value.trigger_hide_by = members.Get<std::int32_t>("trigger_hide_by");
  value.trigger_show_dis = members.Get<float>("trigger_show_dis");
  value.trigger_hide_dis = members.Get<float>("trigger_hide_dis");
  value.remind_delay = members.Get<float>("remind_delay");
  value.remind_interval = members.Get<float>("remind_interval");
  value.error_name = members.Get<std::string>("error_name");
  // At version 20210403 this already reads speech_id, since that is above 20210318, while the
  // distance options below still carry text. Old files keep the text under error_speech.
  value.speech_id =
      LegacySpeech::Read(members, "speech_id", "error_speech", "某步骤的某状态触发器 碰触提示语音");
  value.condition = members.Get<std::shared_ptr<TriggerCond>>("condition");
  // Taken as a general object sequence; users pick out the DistanceOption records with RecordsOf.
  value.distance_options = members.Get<ObjectSequence>("distance_options");
}
