#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// A prompt on one of the learner's operations during a step.
struct InputEvent {
  bool enable{};             // the prompt is active
  bool skip_step{};          // meeting the operation completes the step
  std::int32_t speech_id{};  // prompt to speak

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

template <>
struct RecordType<InputEvent> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<InputEvent>& b) {
    b.Name("Plintor.InputEvent", kSceneEditorLibrary)
        .Member("enable", &InputEvent::enable)
        .Member("skip_step", &InputEvent::skip_step)
        .Member("speech_id", &InputEvent::speech_id);
  }
};
