/*
 * Converts lamp conditions to and from named members. Reading fetches the plain fields by name and
 * leaves the prompt to LegacySpeech, which picks the stored id or the old text by the teaching
 * version.
 */
#include "persistence/teaching/legacy/LightenCondSurrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

// Only speech_id is written, never the old speech text, so this output suits a reader running with
// a teaching version above 20210318.
void LightenCondSurrogate::GetObjectData(const LightenCond& value, MemberStore& store) const {
  store.Add("completed", value.completed);
  store.Add("need_horn", value.need_horn);
  store.Add("close_trigger", value.close_trigger);
  store.Add("light_type", value.light_type);
  store.Add("when_light", value.when_light);
  store.Add("act_score", value.act_score);
  store.Add("keep_time", value.keep_time);
  store.Add("delay_time", value.delay_time);
  store.Add("light_event", value.light_event);
  store.Add("speech_id", value.speech_id);
}

void LightenCondSurrogate::SetObjectData(LightenCond& value, MemberReader& members) const {
  value.completed = members.Get<bool>("completed");
  value.need_horn = members.Get<bool>("need_horn");
  value.close_trigger = members.Get<std::int32_t>("close_trigger");
  value.light_type = members.Get<std::int32_t>("light_type");
  value.when_light = members.Get<std::int32_t>("when_light");
  value.act_score = members.Get<std::int32_t>("act_score");
  value.keep_time = members.Get<float>("keep_time");
  value.delay_time = members.Get<float>("delay_time");
  value.light_event = members.Get<LightEvent>("light_event");
  // An empty text gives 0, meaning no prompt was registered.
  value.speech_id = LegacySpeech::Read(members, "speech_id", "speech", "打灯步骤 提醒语音");
}
