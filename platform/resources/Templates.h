#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

/// Object templates built in code, under resource keys such as "UIPrefab/HomePanel". A
/// builder fills a detached template root (named after the key's last segment) with
/// children and components; the template is built the first time a World asks for it and
/// kept, outside any scene, for that World's lifetime. Callers Instantiate it. Builders
/// must not rely on lifecycle hooks: templates receive none (use RectTransform::Ensure
/// rather than waiting for a component's Awake). Main thread only.
class Templates {
 public:
  using Builder = std::function<void(SceneObject& root)>;

  /// Registers or replaces the builder of key; a replaced builder's templates are rebuilt
  /// on their next Get.
  static void Register(std::string key, Builder builder);
  static void Unregister(std::string_view key);
  [[nodiscard]] static bool IsRegistered(std::string_view key);

  /// The current World's template of key, built on first use; none when no builder has
  /// the key.
  [[nodiscard]] static Ref<SceneObject> Get(std::string_view key);
};

}  // namespace engine
