#pragma once

#include <string>

#include "platform/base/Json.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

class AssetBundle;

/// Builds an object template from its JSON description (README.md, "Templates"): the tree
/// of objects first, with every component added, then every field set, so that references
/// between objects of the tree may point anywhere in it. The template lives outside any
/// scene in the current World.
class TemplateReader {
 public:
  /// The template; none, with reason, when the description is malformed, over the limits,
  /// or a field of a known component cannot take its value (nothing is left behind then).
  /// Unknown component types and fields are skipped with a warning, so that content made
  /// for a newer build still loads.
  [[nodiscard]] static Ref<SceneObject> Build(AssetBundle& bundle, const std::string& asset_name,
                                              const Json& description, std::string* reason);
};

}  // namespace engine
