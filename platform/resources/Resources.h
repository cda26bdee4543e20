#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"

namespace engine {

/// The read-only built-in resources, addressed by path without extension relative to the
/// resource folder (Folders::BuiltinResources()): "AudioClips/ding", "ErrorVoice/Error".
/// Each resource type has a loader registered with the file extensions it reads; text
/// (TextAsset) and pictures (Texture2D) are built in, other modules add theirs (audio
/// clips), so this module depends on none of them. Templates ("UIPrefab/HomePanel") come
/// from the builders registered with Templates. Main thread only.
///
/// Paths are checked before any file is touched: absolute paths, "..", "." and empty
/// segments, backslashes and NUL characters are refused (logged), and the file found must
/// lie inside the resource folder after links are resolved. Files over kMaxFileBytes are
/// refused. Nothing is cached: each Load reads the file again.
class Resources {
 public:
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;

  /// What a loader gets: the file it was given and its bytes (at most kMaxFileBytes).
  struct LoadContext {
    std::filesystem::path file;
    std::string name;
    std::span<const std::uint8_t> bytes;
  };
  /// Makes a T from a file; null (with its own log line) for bad contents.
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const LoadContext& context)>;

  /// Registers (or replaces) the loader of T, tried with each extension in order
  /// (".wav", ".ogg").
  template <class T>
  static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
    RegisterErased(std::type_index(typeid(T)), std::move(extensions),
                   [loader = std::move(loader)](const LoadContext& context) -> std::shared_ptr<void> {
                     return loader(context);
                   });
  }
  /// Back to the built-in loaders only (text and pictures). The loader table is the one
  /// process-wide state of this class: loaders are code, the same for every World. Tests
  /// that register loaders call this so that no test sees another's.
  static void ResetLoaders();

  /// True when T can be loaded from files.
  template <class T>
  [[nodiscard]] static bool HasLoader() {
    return HasLoaderErased(std::type_index(typeid(T)));
  }

  /// The resource at path as a T: a shared T for file types (null when missing or bad),
  /// or, for T = SceneObject, the registered template (none when no builder has the key).
  template <class T>
  [[nodiscard]] static auto Load(std::string_view path) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return Templates::Get(path);
    } else {
      return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
    }
  }

  /// The file a path names for the extensions of T, when it exists and is allowed.
  template <class T>
  [[nodiscard]] static std::optional<std::filesystem::path> Find(std::string_view path) {
    return FindErased(std::type_index(typeid(T)), path);
  }

  /// True for a path this class accepts (relative, no "..", no empty segments, ...).
  [[nodiscard]] static bool IsSafePath(std::string_view path);

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const LoadContext&)>;

  static void RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
  [[nodiscard]] static bool HasLoaderErased(std::type_index type);
  [[nodiscard]] static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
  [[nodiscard]] static std::optional<std::filesystem::path> FindErased(std::type_index type,
                                                                       std::string_view path);
};

}  // namespace engine
