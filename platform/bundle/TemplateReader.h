#pragma once

#include <cstddef>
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
  /// for a newer build still loads. A tree of more than `max_objects` objects (at most
  /// BundleLimits::kMaxTemplateObjects; fewer when the bundle's budget is short) fails as it
  /// reaches the first one too many; `objects` is how many the template holds.
  [[nodiscard]] static Ref<SceneObject> Build(AssetBundle& bundle, const std::string& asset_name,
                                              const Json& description, std::size_t max_objects,
                                              std::size_t& objects, std::string* reason);
};

}  // namespace engine
