#pragma once

// Test support for the in-session panels: the framework's headless World with the panel
// canvas and application state, the HUD's templates, session hooks that record each call,
// and pointer helpers that work on UI rectangles.

#include <string>
#include <vector>

#include "app/framework/UIPanelManager.h"
#include "app/services/AppTestScene.h"
#include "hud/ActualCombatPanel.h"
#include "hud/HudTemplates.h"
#include "hud/MessageNotify.h"
#include "hud/ScrollMessage.h"
#include "hud/SessionHooks.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/Templates.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/VehicleContext.h"

namespace hudtest {

class HudScene : public apptest::AppScene {
 public:
  HudScene() {
    engine::Time::SetTimeScale(1.0f);
    HudTemplates::Register();
    State();
    RecordHooks();
  }

  /// Every hook writes one line ("restart_subject2", "show_subject_panel 2").
  void RecordHooks() {
    SessionHooks& hooks = SessionHooks::Current();
    hooks.restart_subject2 = [this] { Note("restart_subject2"); };
    hooks.restart_subject3 = [this] { Note("restart_subject3"); };
    hooks.resume_basics_tab = [this](bool mask) {
      Note(std::string("resume_basics_tab ") + (mask ? "1" : "0"));
    };
    hooks.show_subject_panel = [this](std::uint8_t type) {
      Note("show_subject_panel " + std::to_string(type));
    };
    hooks.hide_load_async_scene = [this](const std::string& scene) {
      Note("hide_load_async_scene " + scene);
    };
    hooks.set_camera_angle = [this](int index) { Note("set_camera_angle " + std::to_string(index)); };
    hooks.show_dec_panel = [this](const std::string& text) { Note("show_dec_panel " + text); };
    hooks.collect_garbage = [this] { Note("collect_garbage"); };
    hooks.unload_all_bundles = [this] { Note("unload_all_bundles"); };
  }
  void Note(std::string line) { hook_calls.push_back(std::move(line)); }

  /// A copy of the HUD template name under the canvas, as a session scene places it.
  engine::SceneObject& Place(const std::string& name) {
    return engine::SceneObject::Instantiate(*engine::Templates::Get(HudTemplates::Key(name)),
                                            &GetCanvas().GetTransform());
  }

  /// The scene's scrolling prompt and notice box, made from their templates.
  ScrollMessage& Scroll() {
    if (ScrollMessage* live = ScrollMessage::Instance.Get()) return *live;
    return *Place(ManagerTools::TypeFullName<ScrollMessage>()).GetComponent<ScrollMessage>();
  }
  MessageNotify& Notify() {
    if (MessageNotify* live = MessageNotify::Instance.Get()) return *live;
    return *Place(ManagerTools::TypeFullName<MessageNotify>()).GetComponent<MessageNotify>();
  }

  /// The driving panel, shown and set up (its first frame run), with a gearbox layout.
  ActualCombatPanel& Panel(std::uint8_t layout) {
    State().SetCurrentStateGearType(layout);
    VehicleContext::Current().gear_layout = layout == 0 ? 1 : layout;
    ActualCombatPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<ActualCombatPanel>();
    panel->SetGearType(layout);
    GetWorld().Step();
    return *panel;
  }

  /// Ground, the car-state facade and the training car bound to it (manual unless asked).
  engine::SceneObject& Car(bool automatic = false) {
    InputMapping::autoClutch = automatic;
    VehicleContext::Current().engine_cfg = automatic ? "auto_gear" : "manual_gear";
    engine::SceneObject& ground = engine::SceneObject::Create("Ground");
    ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({600.0f, 1.0f, 600.0f});
    facade = &engine::SceneObject::Create("CarStateInfo").AddComponent<CarStateInfo>();
    engine::SceneObject& car = TrainingCar::Build({0.0f, 0.08f, 0.0f});
    facade->Init(&car);
    return car;
  }

  void Seconds(float seconds) { GetWorld().Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

  /// Screen point of a rectangle's centre (the overlay canvas maps world to screen pixels).
  static engine::Vector2 Centre(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
  }
  void Tap(const engine::Vector2& at, int pointer = 1) {
    input.PointerDown(pointer, at);
    GetWorld().Step();
    input.PointerUp(pointer, at);
    GetWorld().Step();
  }
  void Tap(const engine::RectTransform& rect) { Tap(Centre(rect)); }

  std::vector<std::string> hook_calls;
  CarStateInfo* facade = nullptr;
  engine::InputInjector input{GetWorld()};
};

}  // namespace hudtest
