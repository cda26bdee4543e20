#include "persistence/teaching/legacy/ExamConditionSurrogate.h"

#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/serialization/SerializationSurrogates.h"

namespace {

constexpr std::int64_t kScoreFailVersion = 20210319;
constexpr std::int64_t kDelayStartVersion = 20210702;

}  // namespace

void InstallExamConditionReader() {
  SerializationSurrogates::AddFixed(TypeOf<ExamCondition>(), std::make_shared<ExamConditionSurrogate>());
}

void ExamConditionSurrogate::GetObjectData(const ExamCondition& value, MemberStore& store) const {
  store.Add("dont_score_fail", value.dont_score_fail);
  store.Add("disable_timer", value.disable_timer);
  store.Add("delay_start_exam", value.delay_start_exam);
  store.Add("start_exam_event", value.start_exam_event);
  store.Add("exam_end_trigger", value.exam_end_trigger);
}

void ExamConditionSurrogate::SetObjectData(ExamCondition& value, MemberReader& members) const {
  const std::int64_t version = RuntimeSaveLoadData::SceneVersion;
  value.dont_score_fail = version >= kScoreFailVersion && members.Get<bool>("dont_score_fail");
  value.delay_start_exam = version >= kDelayStartVersion && members.Get<bool>("delay_start_exam");
  value.disable_timer = members.Get<bool>("disable_timer");
  value.start_exam_event = members.Get<std::int32_t>("start_exam_event");
  value.exam_end_trigger = members.Get<std::int32_t>("exam_end_trigger");
}
