#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/DesignData.h"
#include "persistence/teaching/GroundData.h"
#include "persistence/teaching/School2Data.h"
#include "persistence/teaching/School3Data.h"
#include "persistence/teaching/SkySettings.h"
#include "persistence/teaching/TextSpeech.h"

/// The settings that hold for a whole scene: thresholds of the operating-mistake checks,
/// sky and fog, the school's Subject 2 and 3 settings, design layers and the scene's speech
/// texts. Reference record; a null list stays none.
struct GlobalData {
  static constexpr int kEventParamCount = 11;

  float brake_min_velo{};  // km/h
  float brake_max_velo{};  // km/h
  /// Thresholds of the operating-mistake checks, by detection index.
  std::vector<float> event_params;
  std::int32_t default_car{};
  std::int32_t hello_speech{};
  SkySettings sky_setting;
  School2Data school2_data;
  School3Data school3_data;
  GroundData ground_data;
  std::optional<RecordList<DesignData>> design_datas;
  std::optional<RecordList<TextSpeech>> text_speeches;

  /// The defaults; subject3 (the Subject 3 scene) makes the fog reach 3600 instead of 1200.
  explicit GlobalData(bool subject3);
  /// All zero: what a read starts from.
  explicit GlobalData(ZeroInit) {}
};

template <>
struct RecordType<GlobalData> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<GlobalData>& b) {
    b.Name("Plintor.GlobalData", kSceneEditorLibrary)
        .Member("brake_min_velo", &GlobalData::brake_min_velo)
        .Member("brake_max_velo", &GlobalData::brake_max_velo)
        .Member("event_params", &GlobalData::event_params)
        .Member("default_car", &GlobalData::default_car)
        .Member("hello_speech", &GlobalData::hello_speech)
        .Member("sky_setting", &GlobalData::sky_setting)
        .Member("school2_data", &GlobalData::school2_data)
        .Member("school3_data", &GlobalData::school3_data)
        .Member("ground_data", &GlobalData::ground_data)
        .Member("design_datas", &GlobalData::design_datas)
        .Member("text_speeches", &GlobalData::text_speeches);
  }
};
