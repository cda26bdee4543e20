#pragma once

#include <string>
#include <string_view>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CloneMap;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

/// The message box of the screens for hints and errors (a card press, a server error, a
/// lesson video that cannot play). A popup-layer panel: showing another popup replaces it.
/// The box has no close operation of its own; its layout's close button hides the box.
/// Main thread only.
class HelpPanel : public UIPanelBaseView {
 public:
  HelpPanel() { UILayer = UIPanelLayerRelevs::PopupLayer; }
  HelpPanel(const HelpPanel& other) = default;

  /// The box.
  engine::Ref<engine::RectTransform> sysMessages;
  /// The message text.
  engine::Ref<engine::Text> sysMessagesTxt;
  /// The layout's close control: hides the box (the panel stays shown, box hidden).
  engine::Ref<engine::Button> closeButton;

  /// Shows the box with text and moves the panel in front of its siblings.
  void Show(std::string_view text);

  /// Shows panel HelpPanel through the panel manager and then Show(text); logs and does
  /// nothing when the panel cannot be created.
  static void ShowText(std::string_view text);

  /// Registers the template "UIPrefab/HelpPanel".
  static void RegisterTemplate();
  /// Builds the box (with its close button) under root.
  static void BuildTemplate(engine::SceneObject& root);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void Started() override {}
};
