/*
 * Converts free-standing look points to and from named members, including the eye pose and the
 * pair of triggers that starts and ends them. The prompt alone depends on the teaching version;
 * the other members are required in old and newer files alike.
 */
#include "persistence/teaching/legacy/LookingCond2Surrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

void LookingCond2Surrogate::GetObjectData(const LookingCond2& value, MemberStore& store) const {
  store.Add("has_eye_setup", value.has_eye_setup);
  store.Add("has_been_showed", value.has_been_showed);
  store.Add("show_side", value.show_side);
  store.Add("inner_point_id", value.inner_point_id);
  store.Add("outter_point_id", value.outter_point_id);
  store.Add("start_trigger", value.start_trigger);
  store.Add("end_trigger", value.end_trigger);
  store.Add("speech_id", value.speech_id);
  store.Add("eye_position", value.eye_position);
  store.Add("eye_rotation", value.eye_rotation);
}

// Members are fetched by name, so reading speech_id last does not have to match the order in which
// GetObjectData stores it.
void LookingCond2Surrogate::SetObjectData(LookingCond2& value, MemberReader& members) const {
  value.has_eye_setup = members.Get<bool>("has_eye_setup");
  value.has_been_showed = members.Get<bool>("has_been_showed");
  value.show_side = members.Get<std::int32_t>("show_side");
  value.inner_point_id = members.Get<std::int32_t>("inner_point_id");
  value.outter_point_id = members.Get<std::int32_t>("outter_point_id");
  value.start_trigger = members.Get<std::int32_t>("start_trigger");
  value.end_trigger = members.Get<std::int32_t>("end_trigger");
  value.eye_position = members.Get<engine::Vector3>("eye_position");
  value.eye_rotation = members.Get<engine::Vector3>("eye_rotation");
  // The description is stored beside a newly registered text; it is unused when the file already
  // holds an id.
  value.speech_id = LegacySpeech::Read(members, "speech_id", "speech", "独立 看点提醒语音");
}
