#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/BrakingCond.h"
#include "persistence/teaching/LookingCond2.h"
#include "persistence/teaching/SubjectData.h"
#include "persistence/teaching/TextSpeech.h"
#include "persistence/teaching/WeatherCond.h"

/// Puts the teaching-file readers into the surrogate tables: the always-present one of
/// `TeachingData` and the legacy set of old teaching files (done when the type is registered).
void InstallTeachingDataReaders();

/// The root of a teaching file: the scoring frame of a session, the subjects, free-standing
/// look, weather and braking conditions bound to scene objects, and the file's speech texts.
/// Reference record; a null list stays none.
struct TeachingData {
  std::int32_t version{};        // non-zero stored values become the current teaching version when read
  std::int32_t position_mark{};  // scene object at which the car is placed when a session begins
  std::int32_t total_score{};
  std::int32_t pass_score{};
  float total_time{};
  std::optional<RecordList<std::shared_ptr<SubjectData>>> subjects;
  std::optional<RecordList<LookingCond2>> look_conditions;
  std::optional<RecordList<WeatherCond>> weather_conditions;
  std::optional<RecordList<BrakingCond>> braking_conditions;
  std::optional<RecordList<TextSpeech>> text_speeches;

  /// An empty configuration: see `InitMembers`.
  TeachingData() { InitMembers(); }
  /// All zero: what a read starts from.
  explicit TeachingData(ZeroInit) {}

  /// The current configuration, created empty on first read.
  [[nodiscard]] static const std::shared_ptr<TeachingData>& Instance();
  /// Replaces the current configuration (null: the next read creates an empty one).
  static void SetInstance(std::shared_ptr<TeachingData> data);

  /// version -1, position_mark 0, scores 100 and 80, time 60, an empty subject list; the
  /// other lists stay as they are.
  void InitMembers();
  /// The first subject; null when the list is none or empty.
  [[nodiscard]] std::shared_ptr<SubjectData> GetFirstSubject() const;
  /// Index of the first look condition started by the object `id`, copied into `out`; -1
  /// (out untouched) when none.
  [[nodiscard]] int GetLookCondByID(std::int32_t id, LookingCond2& out) const;
  /// Index of the first braking condition of region `id`, copied into `out`; -1 when none.
  [[nodiscard]] int GetBrakingCondByID(std::int32_t id, BrakingCond& out) const;
  /// Drops the look, braking and weather conditions whose bound scene object is gone
  /// (through `RuntimeContext::GetEntityByID`), releasing their prompts.
  void ValidateOnReload();
};

template <>
struct RecordType<TeachingData> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<TeachingData>& b) {
    b.Name("Plintor.TeachingData", kSceneEditorLibrary)
        .Member("version", &TeachingData::version)
        .Member("position_mark", &TeachingData::position_mark)
        .Member("total_score", &TeachingData::total_score)
        .Member("pass_score", &TeachingData::pass_score)
        .Member("total_time", &TeachingData::total_time)
        .Member("subjects", &TeachingData::subjects)
        .Member("look_conditions", &TeachingData::look_conditions)
        .Member("weather_conditions", &TeachingData::weather_conditions)
        .Member("braking_conditions", &TeachingData::braking_conditions)
        .Member("text_speeches", &TeachingData::text_speeches);
    InstallTeachingDataReaders();
  }
};
