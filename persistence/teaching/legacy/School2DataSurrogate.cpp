/*
 * Converts Subject 2 settings to and from named members, with two members that exist only in newer
 * scene files. Reading takes the common members first and then uses
 * RuntimeSaveLoadData::SceneVersion to decide whether the hidden fields and the prompt list may be
 * asked for. The scene version must therefore be set before such a record is read.
 */
#include "persistence/teaching/legacy/School2DataSurrogate.h"

#include "persistence/serialization/RuntimeSaveLoadData.h"

namespace {

// Both limits are exclusive: a file of exactly this version still lacks the member.
constexpr std::int64_t kHiddenFieldsVersion = 20210425;
constexpr std::int64_t kSpeechIdsVersion = 20210403;

}  // namespace

// Both optional members are written whatever the scene version, so the output has the newest
// layout.
void School2DataSurrogate::GetObjectData(const School2Data& value, MemberStore& store) const {
  store.Add("practice_cond", value.practice_cond);
  store.Add("exam_condition", value.exam_condition);
  store.Add("light_auto_off", value.light_auto_off);
  store.Add("show_pedal", value.show_pedal);
  store.Add("stall_score", value.stall_score);
  store.Add("stop_score", value.stop_score);
  store.Add("slip_score", value.slip_score);
  store.Add("brake_score", value.brake_score);
  store.Add("light_off_score", value.light_off_score);
  store.Add("steer_angle", value.steer_angle);
  store.Add("slip_min_dis", value.slip_min_dis);
  store.Add("slip_max_dis", value.slip_max_dis);
  store.Add("show_result_time", value.show_result_time);
  store.Add("start_delay_time", value.start_delay_time);
  store.Add("stop_check_time", value.stop_check_time);
  store.Add("min_start_velo", value.min_start_velo);
  store.Add("min_stop_velo", value.min_stop_velo);
  store.Add("min_stop_time", value.min_stop_time);
  store.Add("light_off_time", value.light_off_time);
  store.Add("light_off_dis", value.light_off_dis);
  store.Add("speech_ids", value.speech_ids);
  store.Add("hidden_fields", value.hidden_fields);
}

void School2DataSurrogate::SetObjectData(School2Data& value, MemberReader& members) const {
  const std::int64_t version = RuntimeSaveLoadData::SceneVersion;
  value.practice_cond = members.Get<PracticeCond>("practice_cond");
  value.exam_condition = members.Get<ExamCondition>("exam_condition");
  value.light_auto_off = members.Get<bool>("light_auto_off");
  value.show_pedal = members.Get<bool>("show_pedal");
  value.stall_score = members.Get<std::int32_t>("stall_score");
  value.stop_score = members.Get<std::int32_t>("stop_score");
  value.slip_score = members.Get<std::int32_t>("slip_score");
  value.brake_score = members.Get<std::int32_t>("brake_score");
  value.light_off_score = members.Get<std::int32_t>("light_off_score");
  value.steer_angle = members.Get<float>("steer_angle");
  value.slip_min_dis = members.Get<float>("slip_min_dis");
  value.slip_max_dis = members.Get<float>("slip_max_dis");
  value.show_result_time = members.Get<float>("show_result_time");
  value.start_delay_time = members.Get<float>("start_delay_time");
  value.stop_check_time = members.Get<float>("stop_check_time");
  value.min_start_velo = members.Get<float>("min_start_velo");
  value.min_stop_velo = members.Get<float>("min_stop_velo");
  value.min_stop_time = members.Get<float>("min_stop_time");
  value.light_off_time = members.Get<float>("light_off_time");
  value.light_off_dis = members.Get<float>("light_off_dis");
  // The two gates are independent. Version 20210403 reads neither member, 20210410 reads only
  // speech_ids, and 20210426 reads both. A skipped member keeps what value already held.
  if (version > kHiddenFieldsVersion) {
    value.hidden_fields = members.Get<std::optional<RecordList<std::int32_t>>>("hidden_fields");
  }
  // Asking for the member without this check would make an older file depend on something it does
  // not store. The optional type covers a different case, a member that is present but null.
  if (version > kSpeechIdsVersion) {
    value.speech_ids = members.Get<std::optional<std::vector<TextIdPair>>>("speech_ids");
  }
}
