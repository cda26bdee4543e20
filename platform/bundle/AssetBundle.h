#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

class BundleContent;

/// One asset bundle file: a manifest of named assets (object templates, meshes, materials,
/// textures, text, audio and registered asset types) read from an archive of our own format
/// (see platform/bundle/README.md). Assets are named by text (the decimal asset id for scene
/// assets). A bundle is shared by handle; once Unload() has run it is released: it holds no
/// asset, Contains() is false and every load gives none. Main thread only.
class AssetBundle {
 public:
  /// Reads the bundle file at path; null, with a log line naming the file and the fault, when
  /// it is missing, damaged or over the limits.
  [[nodiscard]] static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path);
  /// As LoadFromFile, for a bundle file's bytes already in memory (copied as needed).
  [[nodiscard]] static std::shared_ptr<AssetBundle> LoadFromMemory(std::string name,
                                                                   std::span<const std::uint8_t> bytes);

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  /// The bundle's name (its file name).
  [[nodiscard]] const std::string& Name() const { return name_; }
  /// False once Unload() has run.
  [[nodiscard]] bool IsLoaded() const { return content_ != nullptr; }
  /// True when the bundle holds an asset of that name (of any type).
  [[nodiscard]] bool Contains(std::string_view asset_name) const;
  /// Names of every asset, in manifest order.
  [[nodiscard]] std::vector<std::string> GetAllAssetNames() const;

  /// The asset of that name and type: for SceneObject an object template kept outside any
  /// scene (a Ref; Instantiate copies it), for every other type a shared T. None when the
  /// bundle is released, holds no such asset or the asset fails to decode (logged). Loading
  /// the same asset again returns the same object while the bundle is loaded.
  template <class T>
  [[nodiscard]] auto LoadAsset(std::string_view asset_name);

  /// The manifest's type of the asset ("template", "mesh", ...); empty when there is none.
  [[nodiscard]] std::string AssetType(std::string_view asset_name) const;
  /// Loads the asset as its manifest type says (a template, a mesh, ... or a registered
  /// type); false, logged, when it fails or no module registered its type.
  [[nodiscard]] bool LoadByManifestType(std::string_view asset_name);
  /// LoadByManifestType for every asset; false when any fails. The builder and the fuzz
  /// target check bundles with it.
  [[nodiscard]] bool LoadAllAssets();

  /// Releases the bundle. With unload_loaded_objects, the templates it handed out are
  /// destroyed too (their handles read as none); without, they stay with their holders.
  /// Shared assets (meshes, textures, materials, ...) are let go either way and end with
  /// their last holder, since renderers and colliders hold them by std::shared_ptr.
  /// Refused (logged) from inside an asset's reader.
  void Unload(bool unload_loaded_objects);

 private:
  AssetBundle(std::string name, std::unique_ptr<BundleContent> content);

  [[nodiscard]] Ref<SceneObject> LoadTemplate(std::string_view asset_name);
  [[nodiscard]] std::shared_ptr<void> LoadErased(std::type_index type, std::string_view asset_name);

  std::string name_;
  std::unique_ptr<BundleContent> content_;
};

template <class T>
auto AssetBundle::LoadAsset(std::string_view asset_name) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return LoadTemplate(asset_name);
  } else {
    return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), asset_name));
  }
}

}  // namespace engine
