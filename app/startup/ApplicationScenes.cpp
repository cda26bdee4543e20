#include "app/startup/ApplicationScenes.h"

#include "app/framework/ChannelMain.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/ImagePreviewControlPanel.h"
#include "app/media/VideoCenterPanel.h"
#include "app/services/HostMessageChannel.h"
#include "app/services/StateController.h"
#include "app/startup/standin/StandInHomeScreens.h"
#include "platform/base/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

namespace {

/// The home scene: the application state (kept after the first load), the panel canvas
/// (made once and kept, so cached panels outlive scene loads) and the start-up component.
void BuildChannelMain() {
  engine::SceneObject::Create("StateController").AddComponent<StateController>();
  if (engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag) == nullptr) {
    engine::SceneObject& canvas = engine::SceneObject::Create("Canvas");
    canvas.SetTag(UIPanelManager::kCanvasTag);
    canvas.AddComponent<engine::Canvas>();
    // The panels are laid out for 1920 x 1080; a window of another shape shows that whole
    // rectangle scaled to fit, and the canvas grows in the window's longer direction.
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.SetMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1920.0f, 1080.0f});
    scaler.SetMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    canvas.MarkPersistent();
  }
  engine::SceneObject::Create(ChannelMain::kSceneName).AddComponent<ChannelMain>();
}

}  // namespace

void RegisterApplicationScenes(engine::World& world, std::unique_ptr<engine::HostBridge> bridge) {
  // Question groups, random road segments and the like differ from run to run unless a
  // setting fixes the seed.
  engine::Random::SeedAtStart();
  StandInHomeScreens::RegisterTemplates();
  VideoCenterPanel::RegisterTemplates();
  ImagePreviewControlPanel::RegisterTemplates();
  world.Scenes().RegisterScene(ChannelMain::kSceneName, BuildChannelMain);
  // The screens module installs the real screens over these; without it (this module's own
  // tests) the stand-ins show the start-up path. A test may have installed its own.
  if (!HomeScreens::Installed()) HomeScreens::Install(std::make_unique<StandInHomeScreens>());
  world.Service<HostMessageChannel>().Install(std::move(bridge));
}

void InstallDesktopHost(engine::World& world) {
  HostMessageChannel& channel = world.Service<HostMessageChannel>();
  channel.Install(std::make_unique<engine::DesktopHostBridge>(channel.ReleaseBridge()));
}
