#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/StoredLibraries.h"
#include "persistence/serialization/SurrogateSet.h"
#include "persistence/teaching/TextSpeech.h"
#include "subject3/RandomRoadSeg.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/TransformInfo.h"

/// The Subject 3 part of a school's teaching file: meeting and distance settings, random
/// road segments, look points, the school's speech texts and the settings groups. One
/// record is installed at a time; readers keep pointers into its groups and rows.
struct Subject3Config {
 public:
  static constexpr std::int64_t kSpeechTextsVersion = 20210319;

  bool metting_brake{};
  bool metting_horn{};
  std::int32_t brake_distance{};
  std::int32_t horn_distance{};
  /// -1 when the stream has none, 0 when it has none but carries speech texts.
  std::int32_t version{};
  RecordList<std::shared_ptr<RandomRoadSeg>> road_segs;
  std::optional<RecordList<std::shared_ptr<RoadEditSubject>>> subjects;
  std::optional<RecordList<TransformInfo>> points_list;
  std::optional<RecordList<TextSpeech>> text_speeches;

  /// Version of the teaching file this record was read from (the data-file header's, taken
  /// when the record is installed); not stored. Settings rows are laid out by it.
  std::int64_t teach_version = -1;

  /// The installed record; a default one (no groups) is made on first use.
  [[nodiscard]] static const std::shared_ptr<Subject3Config>& Instance();
  /// Installs a freshly read record and normalises it (segments dropped, distances 20, the
  /// speech texts registered for files of 20210319 on). Null uninstalls: the next
  /// Instance() makes a default record.
  static void SetInstance(std::shared_ptr<Subject3Config> value);

  /// The groups; an absent list reads as none.
  [[nodiscard]] const RecordList<std::shared_ptr<RoadEditSubject>>& Subjects() const;
  /// Index of the first stored viewpoint of instance_id (copied to transform_info), or -1
  /// (transform_info unchanged).
  [[nodiscard]] int GetPointByID(int instance_id, TransformInfo& transform_info) const;

  /// The two readers a teaching-file read adds: S3ConfigSurrogate and RoadUnitSurrogate.
  [[nodiscard]] static SurrogateSet Surrogates();

 private:
  static std::shared_ptr<Subject3Config>& Slot();
};

template <>
struct RecordType<Subject3Config> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<Subject3Config>& b) {
    b.Name("Subject3Config", kApplicationLibrary)
        .Alias("Plintor.Subject3Config")
        .Member("metting_brake", &Subject3Config::metting_brake)
        .Member("metting_horn", &Subject3Config::metting_horn)
        .Member("brake_distance", &Subject3Config::brake_distance)
        .Member("horn_distance", &Subject3Config::horn_distance)
        .Member("road_segs", &Subject3Config::road_segs)
        .Member("subjects", &Subject3Config::subjects)
        .Member("points_list", &Subject3Config::points_list)
        .Member("text_speeches", &Subject3Config::text_speeches);
  }
};
