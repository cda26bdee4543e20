#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// A fixed prompt: its label and the speech id of its text.
struct TextIdPair {
  std::string text;   // the prompt's label
  std::int32_t id{};  // speech id of its text

  friend bool operator==(const TextIdPair&, const TextIdPair&) = default;
};

template <>
struct RecordType<TextIdPair> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<TextIdPair>& b) {
    b.Name("Plintor.TextIdPair", kSceneEditorLibrary)
        .Member("text", &TextIdPair::text)
        .Member("id", &TextIdPair::id);
  }
};
