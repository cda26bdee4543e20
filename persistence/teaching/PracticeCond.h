#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// Practice-mode options of the school's Subject 2 settings.
struct PracticeCond {
  bool enable_playback{};   // practice offers the replay of a step
  bool show_look_assist{};  // stored
  bool check_belty{};       // practice checks the seat belt

  friend bool operator==(const PracticeCond&, const PracticeCond&) = default;
};

template <>
struct RecordType<PracticeCond> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<PracticeCond>& b) {
    b.Name("Plintor.PracticeCond", kSceneEditorLibrary)
        .Member("enable_playback", &PracticeCond::enable_playback)
        .Member("show_look_assist", &PracticeCond::show_look_assist)
        .Member("check_belty", &PracticeCond::check_belty);
  }
};
