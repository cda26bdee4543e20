#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// Puts the exam-condition reader into the fixed surrogate table (done when the type is registered).
void InstallExamConditionReader();

/// Exam-mode options of the school's Subject 2 settings.
struct ExamCondition {
  bool dont_score_fail{};           // a score below the pass score does not end the exam
  bool disable_timer{};             // stored
  bool delay_start_exam{};          // stored
  std::int32_t start_exam_event{};  // index of the exam start instruction spoken
  std::int32_t exam_end_trigger{};  // the region that ends the exam

  friend bool operator==(const ExamCondition&, const ExamCondition&) = default;
};

template <>
struct RecordType<ExamCondition> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<ExamCondition>& b) {
    b.Name("Plintor.ExamCondition", kSceneEditorLibrary)
        .Member("dont_score_fail", &ExamCondition::dont_score_fail)
        .Member("disable_timer", &ExamCondition::disable_timer)
        .Member("delay_start_exam", &ExamCondition::delay_start_exam)
        .Member("start_exam_event", &ExamCondition::start_exam_event)
        .Member("exam_end_trigger", &ExamCondition::exam_end_trigger);
    InstallExamConditionReader();
  }
};
