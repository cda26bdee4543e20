#include "persistence/teaching/legacy/BrakingCondSurrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

void BrakingCondSurrogate::GetObjectData(const BrakingCond& value, MemberStore& store) const {
  store.Add("has_triggered", value.has_triggered);
  store.Add("trigger", value.trigger);
  store.Add("score", value.score);
  store.Add("notify_speech", value.notify_speech);
  store.Add("failed_speech", value.failed_speech);
  store.Add("distance", value.distance);
}

void BrakingCondSurrogate::SetObjectData(BrakingCond& value, MemberReader& members) const {
  value.has_triggered = members.Get<bool>("has_triggered");
  value.trigger = members.Get<std::int32_t>("trigger");
  value.score = members.Get<std::int32_t>("score");
  value.distance = members.Get<float>("distance");
  value.notify_speech = LegacySpeech::Read(members, "notify_speech", "notify_speech", "刹车触发器提醒语音");
  value.failed_speech = LegacySpeech::Read(members, "failed_speech", "failed_speech", "刹车触发器扣分语音");
}
