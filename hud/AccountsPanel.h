#pragma once

#include <string>
#include <vector>

#include "hud/ErrorScore.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CloneMap;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

/// The Subject 2 result view: the completed subject's name and one row per mistake.
class AccountsPanel : public engine::Behaviour {
 public:
  /// Template of one row.
  static constexpr const char* kRowTemplate = "ErrorScoreInfo";

  AccountsPanel() = default;
  AccountsPanel(const AccountsPanel& other);

  /// Shows the name and, replacing the rows of the previous show, one row per entry of
  /// errors (none: only the name).
  void Show(const std::string& name, const std::vector<ErrorScore>* errors,
            engine::RectTransform* canvas_rect);
  /// The restart button: the current subject's session starts again; the screen hides.
  void Restart();
  /// The back button: leaves the session for the subject menu.
  void BackToMenu();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> subjectName;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::Button> res;
  engine::Ref<engine::Button> quit;
  engine::Ref<engine::RectTransform> canvas;
  /// The rows made by the last show.
  std::vector<engine::Ref<engine::SceneObject>> sp;

 protected:
  void Awake() override;
};
