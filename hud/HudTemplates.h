#pragma once

#include <string>

namespace engine {
class SceneObject;
}

/// The built-in templates of the in-session panels and their rows, under "UIPrefab/...":
/// the driving panel, pause menu, result screen with its rows, tutorial overlay, and the
/// scrolling prompt and notice box that a session scene places. Main thread only.
class HudTemplates {
 public:
  HudTemplates() = delete;

  /// Registers every builder (again: replaces them).
  static void Register();
  /// "UIPrefab/" + name.
  [[nodiscard]] static std::string Key(const std::string& name);

  static void BuildDrivingPanel(engine::SceneObject& root);
  static void BuildPopupPanel(engine::SceneObject& root);
  static void BuildSettlementPanel(engine::SceneObject& root);
  static void BuildErrorScoreInfo(engine::SceneObject& root);
  static void BuildElement(engine::SceneObject& root);
  static void BuildResultView(engine::SceneObject& root);
  static void BuildStudyHelpPanel(engine::SceneObject& root);
  static void BuildScrollMessage(engine::SceneObject& root);
  static void BuildMessageNotify(engine::SceneObject& root);
};
