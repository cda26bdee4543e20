#pragma once

#include <filesystem>
#include <memory>

#include "subject3/LightSchoolInfo.h"
#include "tools/content-builder/PackageSpeeches.h"
#include "tools/content-builder/SourceObject.h"

/// The light-use exam's configuration file from its source: question groups, each question
/// a spoken instruction (its speech id and text) and the lamps that must be on afterwards.
class LightExamConfig {
 public:
  static constexpr std::int32_t kFirstSpeech = 300001;
  static constexpr std::int32_t kLastSpeech = 399999;

  /// The record, its text_speeches holding every text it names; every text is also recorded
  /// in speeches under the scene code "light". Problems are reported through source.
  [[nodiscard]] static std::shared_ptr<LightSchoolInfo> Build(SourceObject& source,
                                                              PackageSpeeches& speeches);

  /// Writes the file (left alone when unchanged). False, logged, when the source is wrong or
  /// the file cannot be written.
  static bool Write(const std::filesystem::path& light_json, const std::filesystem::path& out,
                    PackageSpeeches& speeches);
};
