#include "persistence/teaching/legacy/TimerCondSurrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

void TimerCondSurrogate::GetObjectData(const TimerCond& value, MemberStore& store) const {
  store.Add("completed", value.completed);
  store.Add("enable_start", value.enable_start);
  store.Add("enable_end", value.enable_end);
  store.Add("start_by", value.start_by);
  store.Add("expire_action", value.expire_action);
  store.Add("reset_pos", value.reset_pos);
  store.Add("score", value.score);
  store.Add("end_by", value.end_by);
  store.Add("speech_id", value.speech_id);
  store.Add("timer_time", value.timer_time);
  store.Add("timer_dis", value.timer_dis);
  store.Add("duration", value.duration);
  store.Add("timer_name", value.timer_name);
}

void TimerCondSurrogate::SetObjectData(TimerCond& value, MemberReader& members) const {
  value.completed = members.Get<bool>("completed");
  value.enable_start = members.Get<bool>("enable_start");
  value.enable_end = members.Get<bool>("enable_end");
  value.start_by = members.Get<std::int32_t>("start_by");
  value.expire_action = members.Get<std::int32_t>("expire_action");
  value.reset_pos = members.Get<std::int32_t>("reset_pos");
  value.score = members.Get<std::int32_t>("score");
  value.end_by = members.Get<std::int32_t>("end_by");
  value.timer_time = members.Get<float>("timer_time");
  value.timer_dis = members.Get<float>("timer_dis");
  value.duration = members.Get<float>("duration");
  value.timer_name = members.Get<std::string>("timer_name");
  value.speech_id = LegacySpeech::Read(members, "speech_id", "speech", "某步骤 计时提醒语音");
}
