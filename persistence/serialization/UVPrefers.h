#pragma once

#include <optional>
#include <vector>

#include "persistence/serialization/PersistentVector2.h"
#include "persistence/serialization/RecordType.h"

/// Preferred tiling and offset of a placed object's UV materials; element i belongs to UV
/// material i. A stored null array stays none.
struct UVPrefers {
  std::optional<std::vector<PersistentVector2>> scalings;
  std::optional<std::vector<PersistentVector2>> offsets;

  friend bool operator==(const UVPrefers&, const UVPrefers&) = default;
};

template <>
struct RecordType<UVPrefers> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<UVPrefers>& b) {
    b.Name("Plintor.UVPrefers", kSceneEditorLibrary)
        .Member("scalings", &UVPrefers::scalings)
        .Member("offsets", &UVPrefers::offsets);
  }
};
