#pragma once

#include <string>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class Button;
class CloneMap;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

/// The description popup of an exam record row: a window that slides up with the text and
/// back down when closed. A popup-layer panel. Main thread only.
class DecPanel : public UIPanelBaseView {
 public:
  /// Local y of the window while out of sight.
  static constexpr float kHiddenY = -800.0f;
  /// Seconds of each slide.
  static constexpr float kSlideSeconds = 0.15f;

  DecPanel() { UILayer = UIPanelLayerRelevs::PopupLayer; }
  DecPanel(const DecPanel& other) = default;

  engine::Ref<engine::Text> text;
  engine::Ref<engine::Button> back;
  /// The sliding window.
  engine::Ref<engine::RectTransform> win;
  /// The window's shown local position, recorded when the panel wakes.
  engine::Vector3 oldPos;

  /// Slides the window in from below with text and moves the panel to the front.
  void Show(const std::string& description);
  /// The back button: slides the window out, then clears the text and hides the panel.
  void Back();

  /// Shows the panel through the panel manager and then Show(description); the record
  /// rows' detail button reaches it through the session hooks' record-details slot.
  static void ShowText(const std::string& description);

  /// Registers the template "UIPrefab/DecPanel".
  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void Started() override;
};
