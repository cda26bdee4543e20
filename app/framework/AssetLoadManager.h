#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/framework/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"

/// Loads built-in resources by folder and name, keeps every loaded object template for the
/// process, instantiates UI elements under a parent and loads pictures from files or URLs.
/// Main thread only.
class AssetLoadManager : public ManagerTools::Singleton<AssetLoadManager> {
 public:
  /// What a load of T gives: a template handle for scene objects, a shared T otherwise.
  template <class T>
  using Loaded = decltype(engine::Resources::Load<T>(std::string_view{}));

  /// The resource reads with the template cache.
  class ResourcesManager {
   public:
    /// The resource key: folder + "/" + name, or the name alone for an empty folder.
    [[nodiscard]] static std::string Key(std::string_view name, std::string_view folder);

    /// The resource at Key(name, folder) as T; none when it does not exist. Templates are
    /// read once and then served from loadOverPrefab; other kinds are read at every call.
    template <class T>
    [[nodiscard]] Loaded<T> Load(std::string_view name, std::string_view folder) {
      const std::string key = Key(name, folder);
      if constexpr (std::is_same_v<T, engine::SceneObject>) {
        const auto cached = loadOverPrefab.find(key);
        // A template lives as long as its World; one from an ended World is read anew.
        if (cached != loadOverPrefab.end() && cached->second) return cached->second;
        engine::Ref<engine::SceneObject> loaded = engine::Resources::Load<T>(key);
        if (loaded) loadOverPrefab[key] = loaded;
        return loaded;
      } else {
        return engine::Resources::Load<T>(key);
      }
    }

    /// The same through the asynchronous request, whose result is taken at once.
    template <class T>
    [[nodiscard]] Loaded<T> LoadAsync(std::string_view name, std::string_view folder) {
      // The resource folder is local and small files load within the call, so the
      // asynchronous request resolves at once; both paths share the cache.
      return Load<T>(name, folder);
    }

    /// Loaded templates by key; entries are never removed.
    std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> loadOverPrefab;
  };

  /// Load<T>; logs "NoAsset" and gives none when nothing was found.
  template <class T>
  [[nodiscard]] Loaded<T> LoadAsset(std::string_view name, std::string_view folder) {
    return Checked(_resourcesManager.Load<T>(name, folder), name, folder);
  }
  /// LoadAsync<T>; logs "NoAsset" and gives none when nothing was found.
  template <class T>
  [[nodiscard]] Loaded<T> LoadAsyncAsset(std::string_view name, std::string_view folder) {
    return Checked(_resourcesManager.LoadAsync<T>(name, folder), name, folder);
  }

  /// A copy of the template folder/name under parent (null: scene root), named exactly
  /// `name`, active, with unit local scale; null (after "NoAsset") without a template.
  engine::SceneObject* LoadCard(std::string_view name, std::string_view folder, engine::Transform* parent,
                                bool asynchronous);
  [[nodiscard]] std::shared_ptr<engine::Texture2D> LoadTexture2D(std::string_view name,
                                                                 std::string_view folder, bool asynchronous);
  [[nodiscard]] std::shared_ptr<engine::AudioClip> LoadAudioClip(std::string_view name,
                                                                 std::string_view folder, bool asynchronous);

  using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D> picture)>;
  /// Loads a picture from a URL or a local file ("file://" + path) over later frames, on a
  /// routine of the scene's RoutineHost, so it finishes even when the caller's object is
  /// inactive. The picture is named after the location's file name without its
  /// extension. on_failure (when given) runs for any failure; nothing is logged here.
  void OuterTexture(std::string location, TextureCallback on_success, std::function<void()> on_failure);

  [[nodiscard]] ResourcesManager& Resources() { return _resourcesManager; }

 private:
  template <class V>
  static V Checked(V loaded, std::string_view name, std::string_view folder) {
    if (!loaded) engine::Log::Warning("NoAsset: " + ResourcesManager::Key(name, folder));
    return loaded;
  }

  ResourcesManager _resourcesManager;
};
