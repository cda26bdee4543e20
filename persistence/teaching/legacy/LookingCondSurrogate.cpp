/*
 * Converts the look points that belong to a step to and from named members. Unlike free-standing
 * look points they carry an enable flag and hide conditions but no eye pose, so the two readers
 * are not interchangeable.
 */
#include "persistence/teaching/legacy/LookingCondSurrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

void LookingCondSurrogate::GetObjectData(const LookingCond& value, MemberStore& store) const {
  store.Add("enable", value.enable);
  store.Add("has_eye_setup", value.has_eye_setup);
  store.Add("has_been_showed", value.has_been_showed);
  store.Add("show_side", value.show_side);
  store.Add("inner_point_id", value.inner_point_id);
  store.Add("outter_point_id", value.outter_point_id);
  store.Add("notify_trigger", value.notify_trigger);
  store.Add("when_inner_hide", value.when_inner_hide);
  store.Add("when_outer_hide", value.when_outer_hide);
  store.Add("speech_id", value.speech_id);
}

// Each member is asked for by name, and a legacy file lacking one of them fails to load instead of
// getting a default.
void LookingCondSurrogate::SetObjectData(LookingCond& value, MemberReader& members) const {
  value.enable = members.Get<bool>("enable");
  value.has_eye_setup = members.Get<bool>("has_eye_setup");
  value.has_been_showed = members.Get<bool>("has_been_showed");
  value.show_side = members.Get<std::int32_t>("show_side");
  value.inner_point_id = members.Get<std::int32_t>("inner_point_id");
  value.outter_point_id = members.Get<std::int32_t>("outter_point_id");
  value.notify_trigger = members.Get<std::int32_t>("notify_trigger");
  value.when_inner_hide = members.Get<std::int32_t>("when_inner_hide");
  value.when_outer_hide = members.Get<std::int32_t>("when_outer_hide");
  // At version 20210318 or below this reads speech and registers it; above that it takes speech_id
  // unchanged.
  value.speech_id = LegacySpeech::Read(members, "speech_id", "speech", "某步骤 看点提醒语音");
}
