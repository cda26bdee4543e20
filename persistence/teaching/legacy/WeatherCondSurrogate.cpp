#include "persistence/teaching/legacy/WeatherCondSurrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

void WeatherCondSurrogate::GetObjectData(const WeatherCond& value, MemberStore& store) const {
  store.Add("has_triggered", value.has_triggered);
  store.Add("trigger", value.trigger);
  store.Add("weather_type", value.weather_type);
  store.Add("weather_level", value.weather_level);
  store.Add("speech_id", value.speech_id);
}

void WeatherCondSurrogate::SetObjectData(WeatherCond& value, MemberReader& members) const {
  value.has_triggered = members.Get<bool>("has_triggered");
  value.trigger = members.Get<std::int32_t>("trigger");
  value.weather_type = members.Get<std::int32_t>("weather_type");
  value.weather_level = members.Get<std::int32_t>("weather_level");
  value.speech_id = LegacySpeech::Read(members, "speech_id", "speech", "天气触发器提醒语音");
}
