#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

class SessionPopup;

/// Shows again, later in the same frame, a session popup that the help panel's show hid
/// (both sit on the popup layer). A popup hidden while no help panel is shown stays hidden.
/// One per World; main thread only.
class HelpOverlayGuard {
 public:
  explicit HelpOverlayGuard(engine::World& world);
  ~HelpOverlayGuard();
  HelpOverlayGuard(const HelpOverlayGuard&) = delete;
  HelpOverlayGuard& operator=(const HelpOverlayGuard&) = delete;

  /// The current World's guard.
  [[nodiscard]] static HelpOverlayGuard& Current();

  /// Notes a popup that another panel of its layer is hiding.
  void Watch(SessionPopup& popup);
  /// True while the help panel is cached and shown.
  [[nodiscard]] static bool HelpPanelShown();

 private:
  void RestoreUnderHelp(bool end_of_frame);

  engine::World& world_;
  std::vector<engine::Ref<SessionPopup>> watched_;
  engine::HookId late_hook_;
  engine::HookId end_hook_;
};
