#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/TextSpeech.h"
#include "subject3/LightGroupInfo.h"

/// The school's light-exam configuration: question groups and the rule choosing one exam's
/// questions. Read through LightSchoolSurrogate only.
struct LightSchoolInfo {
  /// -1 when the stream has none; 0 when absent but speech texts are present.
  std::int32_t Version = -1;
  std::int32_t IntroduceId = 0;
  /// 0: one random group; 1: the first group's questions.
  std::int32_t RandomMethod = 0;
  /// With method 1, above 1 shuffles the questions.
  std::int32_t RandomNumber = 4;
  bool PlayNotify = true;
  bool AvoidSame = false;
  bool NoBigLight = false;
  bool AltLightWithFarLight = false;
  bool AltLightUseFarLight = false;
  bool AltLightUseOnce = false;
  RecordList<std::shared_ptr<LightGroupInfo>> LightGroups;
  std::optional<RecordList<TextSpeech>> text_speeches;

  LightSchoolInfo() = default;
  explicit LightSchoolInfo(ZeroInit) : Version(0), RandomNumber(0), PlayNotify(false) {}
};

template <>
struct RecordType<LightSchoolInfo> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<LightSchoolInfo>& b) {
    b.Name("LightSchoolInfo", kApplicationLibrary)
        .Alias("Plintor.LightSchoolInfo")
        .Member("Version", &LightSchoolInfo::Version)
        .Member("IntroduceId", &LightSchoolInfo::IntroduceId)
        .Member("RandomMethod", &LightSchoolInfo::RandomMethod)
        .Member("RandomNumber", &LightSchoolInfo::RandomNumber)
        .Member("PlayNotify", &LightSchoolInfo::PlayNotify)
        .Member("AvoidSame", &LightSchoolInfo::AvoidSame)
        .Member("NoBigLight", &LightSchoolInfo::NoBigLight)
        .Member("AltLightWithFarLight", &LightSchoolInfo::AltLightWithFarLight)
        .Member("AltLightUseFarLight", &LightSchoolInfo::AltLightUseFarLight)
        .Member("AltLightUseOnce", &LightSchoolInfo::AltLightUseOnce)
        .Member("LightGroups", &LightSchoolInfo::LightGroups)
        .Member("text_speeches", &LightSchoolInfo::text_speeches);
  }
};
