#pragma once

// Test support for the account screens and small panels: the application's headless World
// with the panel canvas and state, the HUD's row templates, these panels' templates,
// recording home screens and a host bridge that keeps what was sent.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/UIPanelManager.h"
#include "app/services/AppTestScene.h"
#include "app/services/HostMessageChannel.h"
#include "hud/HudTemplates.h"
#include "persistence/context/RuntimeContext.h"
#include "platform/core/Time.h"
#include "platform/host/MemoryHostBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/web/WebRequests.h"
#include "screens/CLPanel.h"
#include "screens/CommonDialog.h"
#include "screens/DecPanel.h"
#include "screens/HelpPanel.h"
#include "screens/ProfileUpdatesPanel.h"
#include "screens/SettingPanel.h"
#include "screens/UserCenterPanel.h"
#include "tests/support/RealtimeWait.h"

namespace screenstest {

class AccountScene : public apptest::AppScene {
 public:
  AccountScene() {
    engine::Time::SetTimeScale(1.0f);
    RuntimeContext::ShowDialog = nullptr;
    CommonDialog::Instance = nullptr;
    HudTemplates::Register();
    HelpPanel::RegisterTemplate();
    DecPanel::RegisterTemplate();
    CLPanel::RegisterTemplate();
    UserCenterPanel::RegisterTemplate();
    SettingPanel::RegisterTemplate();
    ProfileUpdatesPanel::RegisterTemplate();
    State();
    RecordScreens();
    auto bridge = std::make_unique<engine::MemoryHostBridge>();
    host_ = bridge.get();
    HostMessageChannel::Current().Install(std::move(bridge));
  }
  ~AccountScene() {
    RuntimeContext::ShowDialog = nullptr;
    CommonDialog::Instance = nullptr;
  }

  /// Panel T shown and started (its first frame run).
  template <class T>
  T& Show() {
    T* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<T>();
    GetWorld().Step();
    return *panel;
  }

  /// Steps frames of 20 ms covering seconds, plus one.
  void StepSeconds(float seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / 0.02f)) + 1;
    for (int frame = 0; frame < frames; ++frame) GetWorld().Step();
  }

  /// Steps until no web request is in flight, then a few frames for the replies' effects.
  ::testing::AssertionResult DrainWeb() {
    ::testing::AssertionResult idle = engine::WaitUntil(
        [] {
          const engine::WebRequests* pump = engine::WebRequests::Current();
          return pump == nullptr || pump->ActiveCount() == 0;
        },
        [this] { GetWorld().Step(); }, "the web requests in flight to end");
    for (int frame = 0; frame < 5; ++frame) GetWorld().Step();
    return idle;
  }

  /// What was sent to the host since the last call.
  std::vector<std::string> TakeSent() { return host_->TakeSent(); }

  static void Click(const engine::Ref<engine::Button>& button) {
    if (engine::Button* live = button.Get()) live->OnClick().Invoke();
  }

 private:
  engine::MemoryHostBridge* host_ = nullptr;
};

}  // namespace screenstest
