#pragma once

#include <cstdint>
#include <string>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordType.h"

/// One voice of a card or scene entry of the subject configuration.
class VoiceInfo {
 public:
  /// Voice id as the teaching data uses it.
  std::int32_t id = 0;
  /// Voice file path relative to the package folder, beginning with a separator.
  std::string vp;
  /// The spoken text.
  std::string vt;
};

template <>
struct RecordType<VoiceInfo> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<VoiceInfo>& b) {
    b.Name("VoiceInfo", kApplicationLibrary)
        .Member("id", &VoiceInfo::id)
        .Member("vp", &VoiceInfo::vp)
        .Member("vt", &VoiceInfo::vt);
  }
};
