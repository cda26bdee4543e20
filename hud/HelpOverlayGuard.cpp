#include "hud/HelpOverlayGuard.h"

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "hud/NeighbourPanels.h"
#include "hud/SessionPopup.h"

HelpOverlayGuard::HelpOverlayGuard(engine::World& world) : world_(world) {
  // Checked after the frame's updates and again at its very end, so a help hint raised by
  // a web reply, a routine or an end-of-frame callback is caught before the next frame.
  late_hook_ = world_.AddHook(engine::Stage::LateUpdate, [this] { RestoreUnderHelp(false); });
  end_hook_ = world_.AddHook(engine::Stage::EndOfFrame, [this] { RestoreUnderHelp(true); });
}

HelpOverlayGuard::~HelpOverlayGuard() {
  world_.RemoveHook(late_hook_);
  world_.RemoveHook(end_hook_);
}

HelpOverlayGuard& HelpOverlayGuard::Current() {
  return engine::World::Current().Service<HelpOverlayGuard>();
}

void HelpOverlayGuard::Watch(SessionPopup& popup) {
  watched_.emplace_back(&popup);
}

bool HelpOverlayGuard::HelpPanelShown() {
  UIPanelBaseView* help = UIPanelManager::Instance().Find(ManagerTools::TypeFullName<HelpPanel>());
  return help != nullptr && help->thisUIPanel && help->thisUIPanel->ActiveInHierarchy();
}

void HelpOverlayGuard::RestoreUnderHelp(bool end_of_frame) {
  if (watched_.empty()) return;
  if (HelpPanelShown()) {
    for (const engine::Ref<SessionPopup>& popup : watched_) {
      SessionPopup* panel = popup.Get();
      if (panel == nullptr || !panel->thisUIPanel || panel->thisUIPanel->ActiveSelf()) continue;
      // Shown again without its show-time effects, and left below the help panel, which
      // moved itself to the front.
      panel->restoring_ = true;
      panel->thisUIPanel->SetActive(true);
      panel->restoring_ = false;
    }
    watched_.clear();
    return;
  }
  if (end_of_frame) watched_.clear();
}
