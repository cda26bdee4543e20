#pragma once

#include "app/framework/UIPanelBaseView.h"
#include "app/framework/UIPanelManager.h"

/// Base of the session's popup screens (pause menu, result screen). A help hint shown over
/// one of them takes their layer, which would hide them and leave the session frozen or
/// finished with no way on; so a popup hidden for the help panel comes back under it.
class SessionPopup : public UIPanelBaseView {
 public:
  /// Called by the panel manager before it deactivates the panel.
  void HideView() override;

 protected:
  SessionPopup() = default;
  SessionPopup(const SessionPopup& other) : UIPanelBaseView(other) {}

  /// Hides panel T (this one) through the manager as the panel's own action.
  template <class T>
  void HideSelf() {
    hiding_on_purpose_ = true;
    UIPanelManager::Instance().HideViewUI<T>();
    hiding_on_purpose_ = false;
  }
  /// True while the panel is being shown again under the help panel.
  [[nodiscard]] bool Restoring() const { return restoring_; }

 private:
  friend class HelpOverlayGuard;

  bool hiding_on_purpose_ = false;
  bool restoring_ = false;
};
