#pragma once

// Test support for the lesson media: the application test scene with the media templates,
// the folders of the data hub, a local HTTP server standing in for the school's server,
// the fixture video and helpers to find and press parts of the layouts.

#include <filesystem>
#include <string>
#include <string_view>

#include "app/media/ImagePreviewControlPanel.h"
#include "app/media/VideoCenterPanel.h"
#include "app/services/AppTestScene.h"
#include "app/services/FlowDataManager.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestTree.h"

namespace mediatest {

inline constexpr const char* kReachabilitySetting = "network.reachability";

inline std::string FixtureClip() {
  return apptest::ReadFile(testtree::Fixture("video/clip.mp4"));
}

class MediaScene {
 public:
  MediaScene() {
    VideoCenterPanel::RegisterTemplates();
    ImagePreviewControlPanel::RegisterTemplates();
    app_.RecordScreens();
    static_cast<void>(app_.State());
    static_cast<void>(server_.Start());
    engine::Settings::Set(kReachabilitySetting, "lan");
  }
  ~MediaScene() { engine::Settings::Unset(kReachabilitySetting); }

  apptest::AppScene& App() { return app_; }
  engine::World& GetWorld() { return app_.GetWorld(); }
  engine::TestHttpServer& Server() { return server_; }
  engine::InputInjector& Input() { return input_; }
  const PathIndicates& Paths() { return FlowDataManager::Instance().PathIndicate; }

  /// A copy of the template "UIPrefab/<name>" under the panel canvas.
  engine::SceneObject& Place(std::string_view name) {
    const engine::Ref<engine::SceneObject> original = engine::Templates::Get("UIPrefab/" + std::string(name));
    return engine::SceneObject::Instantiate(*original,
                                            &engine::RectTransform::Ensure(app_.GetCanvas().Owner()));
  }

  /// The fixture video stored as VID/<name>.
  std::string StoreVideo(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(Paths().Vid) / name;
    apptest::WriteFile(path, FixtureClip());
    return path.string();
  }

  /// Steps while web transfers (on the server's threads) need real time.
  ::testing::AssertionResult StepUntil(const std::function<bool()>& done) {
    return app_.StepUntilRealtime(done);
  }

  /// Centre of a UI element on the screen (overlay canvas: world = screen pixels).
  static engine::Vector2 CentreOf(const engine::SceneObject& object) {
    const auto corners =
        engine::RectTransform::Ensure(const_cast<engine::SceneObject&>(object)).GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }

  /// A press and release on the element's centre (moved by offset), one frame each.
  void Tap(const engine::SceneObject& object, const engine::Vector2& offset = {}) {
    const engine::Vector2 at = CentreOf(object) + offset;
    input_.PointerDown(engine::Input::kMousePointerId, at);
    GetWorld().Step();
    input_.PointerUp(engine::Input::kMousePointerId, at);
    GetWorld().Step();
  }

  /// Descendant of root named name; null when none.
  static engine::SceneObject* Find(engine::SceneObject& root, std::string_view name) {
    engine::Transform* found = root.GetTransform().FindDescendant(name);
    return found != nullptr ? &found->Owner() : nullptr;
  }

 private:
  // Declared first, so it stops last: the World's open connections close before the server
  // waits for them.
  engine::TestHttpServer server_;
  apptest::AppScene app_;
  engine::InputInjector input_{app_.GetWorld()};
};

}  // namespace mediatest
