#pragma once

#include <memory>
#include <optional>

#include "persistence/serialization/SurrogateSet.h"
#include "persistence/serialization/TypeInfo.h"

/// The surrogate table every read and write uses, and the choice of legacy reader sets.
///
/// The fixed table holds, in order: the placement component (`TransformSurrogate`), colour,
/// rectangle, 4x4 matrix, 3-vector, box, 4-vector, 2-vector and quaternion surrogates, then the
/// rows that the teaching model adds at start-up (`AddFixed`: its `TeachingData` and
/// `ExamCondition` readers). The legacy reader sets are likewise installed by the subsystems
/// whose records they read (`SetLegacyTeachingReaders`, `SetLegacySceneReaders`).
class SerializationSurrogates {
 public:
  /// Teaching files up to this version are read with the legacy teaching readers.
  static constexpr std::int64_t kLegacyTeachVersion = 20210403;
  /// Scene files up to this version are read with the legacy school-data readers.
  static constexpr std::int64_t kLegacySceneReadVersion = 20210427;
  /// Scene records would be written with them up to this version.
  static constexpr std::int64_t kLegacySceneWriteVersion = 20210403;

  /// A new selector: every entry of the fixed table in order, then every entry of `extra`.
  [[nodiscard]] static SurrogateSet CreateSelector(const std::optional<SurrogateSet>& extra);
  [[nodiscard]] static const SurrogateSet& FixedTable();

  /// Appends a row to the fixed table, or replaces the surrogate of a type already in it.
  static void AddFixed(const TypeInfo& stored, std::shared_ptr<const SurrogateBase> surrogate);
  /// Removes a row added with `AddFixed` (tests).
  static void RemoveFixed(const TypeInfo& stored);

  /// The readers used instead of the caller's for a `root` read with no readers passed and
  /// `TeachVersion` at most `kLegacyTeachVersion`. `root` is the teaching file's record type.
  static void SetLegacyTeachingReaders(const TypeInfo& root, SurrogateSet readers);
  /// The readers used for a `root` read (the scene record) with `SceneVersion` at most
  /// `kLegacySceneReadVersion`, dropping any the caller passed.
  static void SetLegacySceneReaders(const TypeInfo& root, SurrogateSet readers);
  /// Both legacy sets as they stand, to put back later (tests).
  struct LegacyState {
    const TypeInfo* teaching_root = nullptr;
    SurrogateSet teaching;
    const TypeInfo* scene_root = nullptr;
    SurrogateSet scene;
  };
  [[nodiscard]] static LegacyState SaveLegacyReaders();
  static void RestoreLegacyReaders(LegacyState state);

  /// The extra readers of a read of `root`, by the legacy table: the teaching set, else the
  /// scene set, else the caller's (possibly none).
  [[nodiscard]] static std::optional<SurrogateSet> ChooseExtraReaders(
      const TypeInfo& root, const std::optional<SurrogateSet>& caller);
  /// The extra readers of a write of `root`: the scene set for a scene record at most
  /// `kLegacySceneWriteVersion`, else none.
  [[nodiscard]] static std::optional<SurrogateSet> ChooseWriteReaders(const TypeInfo& root);
};
