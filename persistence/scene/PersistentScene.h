#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "persistence/context/Multicast.h"
#include "persistence/entities/PersistentEntity.h"
#include "persistence/scene/LoadedAsset.h"
#include "persistence/serialization/RecordType.h"

class RuntimeEntity;

/// Registers the readers of old scene files' school data for scene reads (done when the
/// type is registered).
void InstallSceneReaders();

/// The record of a scene file: placed objects, global scene data and the saved road network.
/// Reads its stored members itself, by name. Its static half keeps the bookkeeping of one
/// scene load (objects waiting for their asset) and reads the resource map.
struct PersistentScene {
  /// Files up to this version nest their global data and road network as envelope texts.
  static constexpr std::int64_t kNestedTextVersion = 20210400;

  /// The editor's version stamp, a decimal number; it gives the scene version without header.
  std::string version;
  std::vector<std::shared_ptr<PersistentEntity>> entities;
  /// A `GlobalData` or null.
  AnyObject scene_data;
  /// The road network record or null.
  AnyObject roads_data;
  /// True: the resource map's repair rules are not applied to this scene.
  bool mobile_compat = false;

  using EntityLoadEvent = Multicast<void(RuntimeEntity&)>;
  /// Raised after each object is built and filled, before it is linked to its parent.
  static inline EntityLoadEvent EntityLoaded;

  /// Records waiting for their asset, by instance id.
  static std::unordered_map<std::int32_t, std::shared_ptr<PersistentEntity>>& loading_entites();
  /// Instance ids of the template objects registered in the resource registry of this load.
  static std::unordered_set<std::int32_t>& loaded_prefabs();

  /// Builds the decoded scene: repairs asset ids, asks for each object's asset and completes
  /// the load (raising the scene-loaded event) once the last answer arrived, possibly before
  /// returning. Records whose asset number is at most 10 and equal to their instance id (the
  /// cars the scene provides) are built only with include_selcar when visible.
  void Deserialize(bool include_selcar);

  /// The answer to an object request of the current load (tag = instance id).
  static void OnEntityAnswer(std::uint32_t load, std::int32_t tag, const LoadedAsset& asset);
  /// Gives up on every object still waiting for its asset (logged) and completes the load.
  static void AbandonPendingEntities(std::string_view reason);
  /// The load whose answers are awaited; answers of older loads are refused.
  [[nodiscard]] static std::uint32_t CurrentLoad();

  /// Reads "ResourceMapping.txt" from the persistent data folder: repair rules (unless
  /// mobile_compat), bundle locations (kept for the process) and dependencies (renewed).
  /// Malformed lines are skipped with a warning.
  static void LoadResourceMapping(bool mobile_compat);
  enum class MappingSection { NamesTable, Repairing, Depending };
  /// Handles one ordinary line of a section.
  static void ParseMappingLine(MappingSection section, std::string_view line, bool mobile_compat);

  void ReadMembers(MemberReader& members);
  void WriteMembers(MemberStore& store) const;
};

template <>
struct RecordType<PersistentScene> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<PersistentScene>& b) {
    b.Name("Plintor.SaveLoad.PersistentScene", kSceneEditorLibrary)
        .Schema<std::string>("version")
        .Schema<std::vector<std::shared_ptr<PersistentEntity>>>("entities")
        .Schema<AnyObject>("scene_data")
        .Schema<AnyObject>("roads_data")
        .Schema<bool>("mobile_compat")
        .SelfReading(&PersistentScene::ReadMembers, &PersistentScene::WriteMembers);
    InstallSceneReaders();
  }
};
