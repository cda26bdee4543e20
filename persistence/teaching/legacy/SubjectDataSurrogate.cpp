/*
 * Converts subjects to and from named members, together with their mirrors and nested fields. The
 * start prompt is resolved last, since its description is built from the subject type read
 * earlier.
 */
#include "persistence/teaching/legacy/SubjectDataSurrogate.h"

#include "persistence/teaching/legacy/LegacySpeech.h"

void SubjectDataSurrogate::GetObjectData(const SubjectData& value, MemberStore& store) const {
  store.Add("subject_type", value.subject_type);
  store.Add("left_mirror", value.left_mirror);
  store.Add("right_mirror", value.right_mirror);
  store.Add("completed", value.completed);
  store.Add("left_mirror_enable", value.left_mirror_enable);
  store.Add("right_mirror_enable", value.right_mirror_enable);
  store.Add("steer_follow_enable", value.steer_follow_enable);
  store.Add("speech_id", value.speech_id);
  store.Add("start_trigger", value.start_trigger);
  store.Add("steer_follow_speed", value.steer_follow_speed);
  store.Add("subject_fields", value.subject_fields);
}

void SubjectDataSurrogate::SetObjectData(SubjectData& value, MemberReader& members) const {
  // Must be read before the prompt below, which uses it for the description.
  value.subject_type = members.Get<SubjectType>("subject_type");
  value.left_mirror = members.Get<MirrorData>("left_mirror");
  value.right_mirror = members.Get<MirrorData>("right_mirror");
  value.completed = members.Get<bool>("completed");
  value.left_mirror_enable = members.Get<bool>("left_mirror_enable");
  value.right_mirror_enable = members.Get<bool>("right_mirror_enable");
  value.steer_follow_enable = members.Get<bool>("steer_follow_enable");
  value.start_trigger = members.Get<std::int32_t>("start_trigger");
  value.steer_follow_speed = members.Get<float>("steer_follow_speed");
  // The steps inside these fields register their own old texts before the subject does, so in a
  // fresh registry a step's text gets 200001 and the subject's a later id.
  value.subject_fields = members.Get<RecordList<std::shared_ptr<SubjectField>>>("subject_fields");
  // The old text member is start_speech, not speech. For a parallel parking subject the
  // description becomes "科目二-侧方停车 项目提醒语音".
  value.speech_id = LegacySpeech::Read(members, "speech_id", "start_speech",
                                       "科目二-" + SubjectTypeName(value.subject_type) + " 项目提醒语音");
}
