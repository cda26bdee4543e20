#pragma once

#include <any>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/framework/ParamedAction.h"
#include "persistence/teaching/DesignData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

class DecalAtlas;
class GroupTrigger;
namespace engine {
class Material;
class Text;
}  // namespace engine

/// The content loader of a teaching scene: builds what is not a placed entity (the saved
/// road network, the polyline triggers and the road decals of the design data). Without a
/// road network everything is built inside the scene-loaded step; with one, the road action
/// runs on the next frame and triggers and decals on the frame after. One per scene.
class ModManager : public engine::Behaviour {
 public:
  static constexpr std::size_t kAtlasCount = 4;

  static inline engine::Ref<ModManager> Instance;

  /// The road library's part of the loader, filled in by its own start-up registration: set
  /// up when the loader wakes, load the saved road network (the queued road action), and
  /// drop the road system root when the loader is destroyed. Empty parts do nothing, except
  /// that a saved road network with no load hook is reported and skipped.
  struct RoadHooks {
    std::function<void(ModManager&)> setup;
    std::function<void(ModManager&)> load;
    std::function<void()> teardown;
  };
  static inline RoadHooks road_hooks;

  ModManager() = default;
  ModManager(const ModManager& other);

  /// Starts the loading (called by the registry's scene-loaded step).
  void NotifyOnLoaded();
  /// Appends an action under the lock.
  void QueueAction(std::any data, ParamedAction::Action action);
  /// Runs the queue one action per frame, holding the lock until it is empty.
  engine::Routine ProcessActions();
  /// Builds triggers and decals from the host's design data (param ignored).
  void LoadOtherMods(const std::any& param);
  /// Builds the polyline triggers of one design-data entry.
  void LoadTriggers(DesignType type, const ObjectSequence* datas);
  /// Builds the decals of one design-data entry.
  void LoadDecals(DesignType type, const ObjectSequence* datas);
  /// Loads the saved road network through `road_hooks.load`; param ignored.
  void RunLoadRoads(const std::any& param);

  /// Editor-set atlases; an empty slot is filled on first use from "level_depends".
  std::vector<std::shared_ptr<DecalAtlas>> decal_atlases =
      std::vector<std::shared_ptr<DecalAtlas>>(kAtlasCount);
  std::array<std::string, kAtlasCount> atlas_names{"指示标线.asset", "道路引流.asset", "路面痕迹.asset",
                                                   "地面文字.asset"};
  engine::Ref<engine::Transform> decals_parent;
  engine::Ref<engine::Transform> triggers_parent;
  /// The road material set handed to the road system at creation.
  std::vector<std::shared_ptr<engine::Material>> road_materials;
  /// Template of every atlas material.
  std::shared_ptr<engine::Material> decal_material;
  /// The loading line.
  engine::Ref<engine::Text> loading_text;
  /// Shows text on the loading line (when there is one).
  void SetLoadingText(const std::string& text);
  /// Whether the scene's global data lists design data (triggers or decals).
  [[nodiscard]] static bool HasDesignData();
  /// Guards action_queue; re-entrant, so its holder may queue while the routine runs.
  std::recursive_mutex SequenceLock;
  std::deque<ParamedAction> action_queue;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowLoadingLine(bool show);
  /// The atlas of index, loaded into its slot when empty; null when none can be had.
  std::shared_ptr<DecalAtlas> AtlasAt(int index);
};
