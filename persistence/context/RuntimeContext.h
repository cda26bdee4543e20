#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "persistence/context/MaterialVariant.h"
#include "persistence/context/SharedMaterialUsage.h"

namespace engine {
class AssetBundle;
class Material;
class SceneObject;
}  // namespace engine

/// Scene-wide state shared by the scene loader, the placed objects and the teaching scene
/// runtime above them. Class-wide, main thread only; each member says who writes it.
class RuntimeContext {
 public:
  /// The scene registry's lookup (instance id, include objects marked destroyed) -> object or
  /// null. Empty until the registry sets it on creation; it clears it when destroyed.
  static inline std::function<engine::SceneObject*(std::int32_t instance_id, bool include_mark_destroyed)>
      GetEntityByID;

  /// The selected car's index (vehicle id - 20000); 0 when none. Written by the session context.
  static inline std::int32_t selcar_id = 0;

  /// Asset name -> bundle that holds it. Entries are only ever added, for names that have
  /// none, by the resource map reader; kept for the process.
  static std::unordered_map<std::string, std::string>& location_map();
  /// Asset or bundle name -> bundles to load first; refilled by the resource map reader at
  /// every scene load that has objects.
  static std::unordered_map<std::string, std::vector<std::string>>& depends_map();
  /// Name -> text of the resource map's names table; emptied with the dependencies, unread.
  static std::unordered_map<std::string, std::string>& resource_names();

  /// Layer index of the player's car; placed objects on it keep their UV tiling.
  static inline int player_layer = 0;
  /// Mask of the ground layers ("Terrain", "Ground", "Road", "Examfield"); set by the scene
  /// host on creation. Decals project onto these layers.
  static inline std::int32_t ground_layer = 0;
  /// Flashing material of polyline triggers; nothing assigns it at run time.
  static inline std::shared_ptr<engine::Material> flash_mat;
  /// The notice box (text, seconds); empty until the scene host finds one.
  static inline std::function<void(const std::string& text, float seconds)> ShowMessage;
  /// The common dialog (text, data, flag, completion (data, flag)); empty until the scene
  /// host finds one.
  using DialogDone = std::function<void(void* data, bool flag)>;
  static inline std::function<void(const std::string& text, void* data, bool flag, DialogDone done)>
      ShowDialog;

  /// Every shared material variant in use; never replaced nor cleared.
  static std::unordered_map<MaterialVariant, std::shared_ptr<SharedMaterialUsage>>& shared_materials();

  /// Loaded asset bundles by name; the back-to-menu actions empty it.
  static std::unordered_map<std::string, std::shared_ptr<engine::AssetBundle>>& loaded_abs();
};
