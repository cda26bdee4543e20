#pragma once

#include <string>

namespace engine {
class SceneObject;
}  // namespace engine

/// The built-in template of the light-exam panel, "UIPrefab/LightGroupPanel": the lit-road
/// picture and its lamp views, the knob, stalk, indicator and hazard controls, the hint line
/// with its countdown, the introduction and the start, termination and back buttons, under
/// the child names the panel looks up. A session's start-up registers it.
class LightGroupPanelTemplate {
 public:
  LightGroupPanelTemplate() = delete;

  /// Registers the builder (again: replaces it).
  static void Register();
  /// "UIPrefab/LightGroupPanel".
  [[nodiscard]] static std::string Key();
  static void Build(engine::SceneObject& root);
};
