#pragma once

#include "hud/SessionPopup.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class CloneMap;
class RectTransform;
}  // namespace engine

/// The pause menu of a driving session: while shown the session is frozen (time scale 0).
/// Restart the subject (or continue, in the light-use exam), back to the subject menu, or
/// close to resume. Main thread only.
class PopupPanel : public SessionPopup {
 public:
  static constexpr const char* kContinueLabel = "继续";
  static constexpr const char* kRestartLabel = "重新开始";

  PopupPanel() { UILayer = UIPanelLayerRelevs::PopupLayer; }
  PopupPanel(const PopupPanel& other) = default;

  /// Relabels the restart button "继续" (the light-use exam's menu).
  void Show();
  /// Resumes, restarts the current subject's session, and hides the menu.
  void RepeatSubject();
  /// Resumes and leaves the session for the subject menu.
  void BackSubjectPanel();
  /// Hides the menu and resumes.
  void Close();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::CanvasGroup> BG;
  engine::Ref<engine::Button> repeat;
  engine::Ref<engine::Button> quit;
  engine::Ref<engine::Button> cancel;
  engine::Ref<engine::RectTransform> canvas;

 protected:
  void Started() override;
  void OnEnable() override;

 private:
  void SetRepeatLabel(const char* label);
};
