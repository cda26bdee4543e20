#pragma once

#include <string>

#include "platform/base/Json.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/core/SceneObject.h"

namespace engine {

/// What a field setter may look up while a template is read: other objects of the same
/// template by path ({"object": "Body/Wheel"}, "" for the root) and other assets of the same
/// bundle by name ({"asset": "20001"}). Fields are set once the whole tree exists, so a
/// reference may point forward.
class FieldContext {
 public:
  FieldContext(SceneObject& root, AssetBundle& bundle) : root_(root), bundle_(bundle) {}

  /// The object named by {"object": path}; null for another shape or a path that leads
  /// nowhere.
  [[nodiscard]] SceneObject* Object(const Json& reference) const;
  /// The name in {"asset": name}; empty for another shape.
  [[nodiscard]] static std::string AssetName(const Json& reference);
  /// The asset named by {"asset": name} as LoadAsset<T> gives it (none when missing).
  template <class T>
  [[nodiscard]] auto Asset(const Json& reference) const {
    return bundle_.LoadAsset<T>(AssetName(reference));
  }

  [[nodiscard]] SceneObject& Root() const { return root_; }
  [[nodiscard]] AssetBundle& Bundle() const { return bundle_; }

 private:
  SceneObject& root_;
  AssetBundle& bundle_;
};

}  // namespace engine
