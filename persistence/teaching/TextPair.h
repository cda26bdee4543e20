#pragma once

#include <string>

#include "persistence/serialization/RecordType.h"

/// A text and its description (what the prompt is for).
struct TextPair {
  std::string text1;
  std::string text2;

  TextPair() = default;
  TextPair(std::string text, std::string description)
      : text1(std::move(text)), text2(std::move(description)) {}

  friend bool operator==(const TextPair&, const TextPair&) = default;
};

template <>
struct RecordType<TextPair> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<TextPair>& b) {
    b.Name("Plintor.TextPair", kSceneEditorLibrary)
        .Member("text1", &TextPair::text1)
        .Member("text2", &TextPair::text2);
  }
};
