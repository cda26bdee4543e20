#include "persistence/teaching/legacy/DistanceOptionSurrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

void DistanceOptionSurrogate::GetObjectData(const DistanceOption& value, MemberStore& store) const {
  store.Add("error_name", value.error_name);
  store.Add("speech_id", value.speech_id);
  store.Add("distance", value.distance);
  store.Add("remind_delay", value.remind_delay);
  store.Add("remind_interval", value.remind_interval);
  store.Add("remind_times", value.remind_times);
  store.Add("error_action", value.error_action);
  store.Add("score", value.score);
  store.Add("reset_pos", value.reset_pos);
}

void DistanceOptionSurrogate::SetObjectData(DistanceOption& value, MemberReader& members) const {
  value.error_name = members.Get<std::string>("error_name");
  value.distance = members.Get<float>("distance");
  value.remind_delay = members.Get<float>("remind_delay");
  value.remind_interval = members.Get<float>("remind_interval");
  value.remind_times = members.Get<std::int32_t>("remind_times");
  value.error_action = members.Get<std::int32_t>("error_action");
  value.score = members.Get<std::int32_t>("score");
  value.reset_pos = members.Get<std::int32_t>("reset_pos");
  value.speech_id = LegacySpeech::Read(members, "speech_id", "speech", "用于坡道起步停车后的边界距离选项",
                                       LegacySpeech::kDistanceOptionIdVersion);
}
