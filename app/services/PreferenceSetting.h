#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

/// The learner's preferences, stored as PREF/"preferenceSetting.bs" in the data-file
/// envelope without version header. The members, their order and types are the stored
/// record. A record this system creates starts with the defaults below; one read from a
/// file holds exactly what the file stores.
class PreferenceSetting {
 public:
  /// Defaults of a fresh record: manual gearbox (first layout), ruler and automatic
  /// steering on, automatic turn signal off, school -1, tutorial step 0.
  PreferenceSetting() = default;
  /// All members zero or none, as a record read from a file starts.
  explicit PreferenceSetting(ZeroInit)
      : gearsType(0), isRulerSteering(false), isAutoSteering(false), schoolID(0) {}

  /// 0 automatic, 1 manual (first lever layout), 2 manual (second lever layout).
  std::uint8_t gearsType = 1;
  bool isRulerSteering = true;
  bool isAutoSteering = true;
  bool isAutoTurnSignal = false;
  engine::Vector2 turnAngleL;
  engine::Vector2 turnAngleR;
  engine::Vector3 turn;
  engine::Vector3 steering;
  std::int32_t userID = 0;
  std::int32_t schoolID = -1;
  /// Learner's name shown on the road-test result.
  std::optional<std::string> userName;
  std::optional<std::string> userIconPath;
  std::optional<std::string> learningType;
  std::optional<std::string> schoolMd5;
  /// Progress of the guided tutorial.
  std::int32_t study = 0;

  friend bool operator==(const PreferenceSetting&, const PreferenceSetting&) = default;
};

template <>
struct RecordType<PreferenceSetting> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<PreferenceSetting>& b) {
    b.Name("PreferenceSetting", kApplicationLibrary)
        .Member("gearsType", &PreferenceSetting::gearsType)
        .Member("isRulerSteering", &PreferenceSetting::isRulerSteering)
        .Member("isAutoSteering", &PreferenceSetting::isAutoSteering)
        .Member("isAutoTurnSignal", &PreferenceSetting::isAutoTurnSignal)
        .Member("turnAngleL", &PreferenceSetting::turnAngleL)
        .Member("turnAngleR", &PreferenceSetting::turnAngleR)
        .Member("turn", &PreferenceSetting::turn)
        .Member("steering", &PreferenceSetting::steering)
        .Member("userID", &PreferenceSetting::userID)
        .Member("schoolID", &PreferenceSetting::schoolID)
        .Member("userName", &PreferenceSetting::userName)
        .Member("userIconPath", &PreferenceSetting::userIconPath)
        .Member("learningType", &PreferenceSetting::learningType)
        .Member("schoolMd5", &PreferenceSetting::schoolMd5)
        .Member("study", &PreferenceSetting::study);
  }
};
