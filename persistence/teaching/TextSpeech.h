#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// One speech text of a data file: its id, the text and what it is for.
struct TextSpeech {
  std::int32_t id{};
  std::string speech;
  std::string description;

  TextSpeech() = default;
  TextSpeech(std::int32_t id_, std::string speech_, std::string description_)
      : id(id_), speech(std::move(speech_)), description(std::move(description_)) {}

  friend bool operator==(const TextSpeech&, const TextSpeech&) = default;
};

template <>
struct RecordType<TextSpeech> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<TextSpeech>& b) {
    b.Name("Plintor.TextSpeech", kSceneEditorLibrary)
        .Member("id", &TextSpeech::id)
        .Member("speech", &TextSpeech::speech)
        .Member("description", &TextSpeech::description);
  }
};
