#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {
class AssetBundle;
class Material;
}  // namespace engine
class DecalAtlas;

/// The teaching scene's access to asset bundle files: where they live and the asset kinds
/// the scene takes from them. Bundle names come from school packages (the resource map), so
/// a name that is not one plain file name is refused before the file system is touched.
class SceneBundles {
 public:
  SceneBundles() = delete;

  /// Makes the component types and asset kinds the teaching scenes' bundles name known to
  /// the bundle reader (placed-object metadata, trigger regions, the car's set-up, decal
  /// atlases). Done at scene registration; Load makes sure of it too.
  static void RegisterKinds();
  /// The bundle folder: the streaming-assets folder + "/AssetBuddles/".
  [[nodiscard]] static std::filesystem::path Folder();
  /// True for a plain file name: not empty, no path separator, not "." or "..", no NUL.
  [[nodiscard]] static bool IsPlainName(std::string_view name);
  /// Loads the bundle file of that name; null (logged) when the name is refused or the file
  /// is missing or damaged.
  [[nodiscard]] static std::shared_ptr<engine::AssetBundle> Load(std::string_view name);
  /// False for null and for a released bundle.
  [[nodiscard]] static bool IsLive(const std::shared_ptr<engine::AssetBundle>& bundle);
  /// The object template of that name; none when absent.
  [[nodiscard]] static engine::Ref<engine::SceneObject> LoadTemplate(engine::AssetBundle& bundle,
                                                                     std::string_view name);
  /// The material of that name; null when absent.
  [[nodiscard]] static std::shared_ptr<engine::Material> LoadMaterial(engine::AssetBundle& bundle,
                                                                      std::string_view name);
  /// The text asset of that name; none when absent.
  [[nodiscard]] static std::optional<std::string> LoadText(engine::AssetBundle& bundle,
                                                           std::string_view name);
  /// Releases the bundle with every asset loaded from it.
  static void Release(engine::AssetBundle& bundle);
  /// The decal atlas of that name; null when absent.
  [[nodiscard]] static std::shared_ptr<DecalAtlas> LoadAtlas(engine::AssetBundle& bundle,
                                                             std::string_view name);
};
