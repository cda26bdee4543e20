/*
 * Keeps one process-wide state, made on first use: the fixed surrogate table and two legacy reader
 * sets, each tied to a root record type. A read or write first has its extra readers chosen from
 * the root type, the current file version and, for reads, the caller's set; `CreateSelector` then
 * joins these to a copy of the fixed table. The versions come from `RuntimeSaveLoadData`, so they
 * must be set before the choice is made.
 */
#include "persistence/serialization/SerializationSurrogates.h"

#include "persistence/serialization/BoundsSurrogate.h"
#include "persistence/serialization/ColorSurrogate.h"
#include "persistence/serialization/FloatRange.h"
#include "persistence/serialization/IntPair.h"
#include "persistence/serialization/Matrix4x4Surrogate.h"
#include "persistence/serialization/PersistentColor.h"
#include "persistence/serialization/QuaternionSurrogate.h"
#include "persistence/serialization/RectSurrogate.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/serialization/TilingValue.h"
#include "persistence/serialization/TransformSurrogate.h"
#include "persistence/serialization/UVParam.h"
#include "persistence/serialization/UVPrefers.h"
#include "persistence/serialization/Vector2Surrogate.h"
#include "persistence/serialization/Vector3Surrogate.h"
#include "persistence/serialization/Vector4Surrogate.h"

namespace {

// The root is compared by address with the type being read. While it is null no set is installed,
// and nothing matches.
struct LegacySet {
  const TypeInfo* root = nullptr;
  SurrogateSet readers;
};

struct State {
  SurrogateSet fixed;
  LegacySet teaching;
  LegacySet scene;
};

SurrogateSet MakeEngineTable() {
  SurrogateSet table;
  // The order matters: selectors copy it, and the tests check it row by row.
  table.Add<StoredPlacementComponent>(std::make_shared<TransformSurrogate>())
      .Add<engine::Color>(std::make_shared<ColorSurrogate>())
      .Add<engine::Rect>(std::make_shared<RectSurrogate>())
      .Add<engine::Matrix4x4>(std::make_shared<Matrix4x4Surrogate>())
      .Add<engine::Vector3>(std::make_shared<Vector3Surrogate>())
      .Add<engine::Bounds>(std::make_shared<BoundsSurrogate>())
      .Add<engine::Vector4>(std::make_shared<Vector4Surrogate>())
      .Add<engine::Vector2>(std::make_shared<Vector2Surrogate>())
      .Add<engine::Quaternion>(std::make_shared<QuaternionSurrogate>());
  // The small stored values may sit in System.Object members; their names must bind.
  static_cast<void>(TypeOf<PersistentColor>());
  static_cast<void>(TypeOf<FloatRange>());
  static_cast<void>(TypeOf<TilingValue>());
  static_cast<void>(TypeOf<UVParam>());
  static_cast<void>(TypeOf<IntPair>());
  static_cast<void>(TypeOf<UVPrefers>());
  return table;
}

// A function-local static is built at the first call, so code that adds readers during static
// initialization finds the table ready.
State& Shared() {
  static State state{MakeEngineTable(), {}, {}};
  return state;
}

}  // namespace

const SurrogateSet& SerializationSurrogates::FixedTable() {
  return Shared().fixed;
}

SurrogateSet SerializationSurrogates::CreateSelector(const std::optional<SurrogateSet>& extra) {
  // A copy, so appending the extra readers leaves the shared table unchanged.
  SurrogateSet selector = FixedTable();
  if (extra) selector.Append(*extra);
  return selector;
}

void SerializationSurrogates::AddFixed(const TypeInfo& stored,
                                       std::shared_ptr<const SurrogateBase> surrogate) {
  // Removing first keeps one row per type. A replaced type therefore moves to the end: a new
  // colour surrogate goes from second place to last.
  RemoveFixed(stored);
  Shared().fixed.Add(stored, std::move(surrogate));
}

// Rebuilds the table without the rows of this type, the built-in ones included; an unknown type
// changes nothing.
void SerializationSurrogates::RemoveFixed(const TypeInfo& stored) {
  SurrogateSet kept;
  for (const auto& entry : Shared().fixed.Entries()) {
    if (entry.stored != &stored) kept.Add(*entry.stored, entry.surrogate);
  }
  Shared().fixed = std::move(kept);
}

void SerializationSurrogates::SetLegacyTeachingReaders(const TypeInfo& root, SurrogateSet readers) {
  Shared().teaching = {&root, std::move(readers)};
}

void SerializationSurrogates::SetLegacySceneReaders(const TypeInfo& root, SurrogateSet readers) {
  Shared().scene = {&root, std::move(readers)};
}

SerializationSurrogates::LegacyState SerializationSurrogates::SaveLegacyReaders() {
  const State& state = Shared();
  return {state.teaching.root, state.teaching.readers, state.scene.root, state.scene.readers};
}

void SerializationSurrogates::RestoreLegacyReaders(LegacyState saved) {
  Shared().teaching = {saved.teaching_root, std::move(saved.teaching)};
  Shared().scene = {saved.scene_root, std::move(saved.scene)};
}

std::optional<SurrogateSet> SerializationSurrogates::ChooseExtraReaders(
    const TypeInfo& root, const std::optional<SurrogateSet>& caller) {
  const State& state = Shared();
  // An empty set from the caller has a value, so it blocks the teaching readers. A file without a
  // version has -1 and counts as old.
  if (&root == state.teaching.root && !caller.has_value() &&
      RuntimeSaveLoadData::TeachVersion <= kLegacyTeachVersion) {
    return state.teaching.readers;
  }
  // Does not look at `caller`, so passed readers are dropped here.
  if (&root == state.scene.root && RuntimeSaveLoadData::SceneVersion <= kLegacySceneReadVersion) {
    return state.scene.readers;
  }
  return caller;
}

std::optional<SurrogateSet> SerializationSurrogates::ChooseWriteReaders(const TypeInfo& root) {
  const State& state = Shared();
  // The write limit is lower than the read limit: at version 20210420 a scene is read with the
  // legacy set but written without it.
  if (&root == state.scene.root && RuntimeSaveLoadData::SceneVersion <= kLegacySceneWriteVersion) {
    return state.scene.readers;
  }
  return std::nullopt;
}
