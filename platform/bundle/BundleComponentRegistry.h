#pragma once

#include <string_view>

#include "platform/bundle/ComponentFields.h"

namespace engine {

/// The component types bundle templates can name, by type name. The engine's own components
/// (Transform, colliders, rigid body, mesh filter and renderer, camera, light, simple UI) are
/// registered by this module; every other module registers its types from its own code, once
/// at start-up. Process-wide, like the code it describes. Main thread only.
class BundleComponentRegistry {
 public:
  /// Registers or replaces the table of fields.TypeName().
  static void Register(ComponentFields fields);
  static void Unregister(std::string_view type_name);
  /// The table of type_name; null when no module registered it.
  [[nodiscard]] static const ComponentFields* Find(std::string_view type_name);
  /// Back to the engine's own types only. Tests that register types call this, so that no
  /// test sees another's.
  static void Reset();
};

}  // namespace engine
