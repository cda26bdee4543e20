/*
 * Moves operation prompts between records and named members; on reading, an old inline text
 * becomes a registered speech id.
 */
#include "persistence/teaching/legacy/InputEventSurrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

void InputEventSurrogate::GetObjectData(const InputEvent& value, MemberStore& store) const {
  store.Add("enable", value.enable);
  store.Add("skip_step", value.skip_step);
  store.Add("speech_id", value.speech_id);
}

void InputEventSurrogate::SetObjectData(InputEvent& value, MemberReader& members) const {
  value.enable = members.Get<bool>("enable");
  value.skip_step = members.Get<bool>("skip_step");
  // Files up to version 20210318 must hold event_speech here; speech_id is then not asked for.
  value.speech_id = LegacySpeech::Read(members, "speech_id", "event_speech", "引擎开关事件 提醒语音");
}
