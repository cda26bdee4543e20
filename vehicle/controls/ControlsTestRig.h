#pragma once

// Test-only: the car rig's headless scene with an overlay canvas on a 1920 x 1080 screen, a
// stand-in driving panel and the application state, for driving the on-screen controls
// with injected pointers in frames of 20 ms.

#include <functional>
#include <string>

#include "app/services/StateController.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "vehicle/controls/DrivingPanelLink.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/testing/CarTestRig.h"

namespace controls_testing {

/// The driving panel as the controls see it; records the actions they ask for.
class FakePanel : public engine::Behaviour, public DrivingPanelLink {
 public:
  SliderControl* ClutchSlider() override { return clutch.Get(); }
  ToggleControl* HandbrakeToggle() override { return handbrake.Get(); }
  GearsControl* AutoLever() override { return lever.Get(); }
  LightHandle* TurnLightHandle() override { return stalk.Get(); }
  void SetAdvanceGear() override { ++advance_requests; }
  void WarningHandbrake(bool on) override { warnings.push_back(on); }

  engine::Ref<SliderControl> clutch;
  engine::Ref<ToggleControl> handbrake;
  engine::Ref<GearsControl> lever;
  engine::Ref<LightHandle> stalk;
  int advance_requests = 0;
  std::vector<bool> warnings;

 protected:
  void Awake() override { DrivingPanelLink::Register(this); }
};

class ControlsRig {
 public:
  explicit ControlsRig(bool with_car = false, std::uint8_t gear_type = 1)
      : cars(vehicle_testing::RigOptions{.with_car = with_car}) {
    engine::Settings::Unset(engine::Screen::kWidthSetting);
    engine::Settings::Unset(engine::Screen::kHeightSetting);
    engine::SceneObject& state_object = engine::SceneObject::Create("StateController");
    state = &state_object.AddComponent<StateController>();
    state->SetCurrentStateGearType(gear_type);
    engine::SceneObject& canvas_object = engine::SceneObject::Create("Canvas");
    canvas_object.AddComponent<engine::Canvas>().RefreshLayout();
    canvas = &engine::RectTransform::Ensure(canvas_object);
    panel = &engine::SceneObject::Create("Panel").AddComponent<FakePanel>();
  }

  /// A point-anchored rectangle with an image that catches pointers, centred at centre
  /// (canvas-centre relative) under parent (the canvas when null).
  engine::RectTransform& AddImage(const std::string& name, const engine::Vector2& centre,
                                  const engine::Vector2& size, engine::RectTransform* parent = nullptr) {
    engine::SceneObject& object = engine::SceneObject::Create(name, parent != nullptr ? *parent : *canvas);
    engine::RectTransform& rect = engine::RectTransform::Ensure(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    object.AddComponent<engine::Image>();
    return rect;
  }

  /// A control T on a new image; configure runs before the control wakes.
  template <class T>
  T& AddControl(const std::string& name, const engine::Vector2& centre, const engine::Vector2& size,
                const std::function<void(T&, engine::RectTransform&)>& configure = nullptr,
                engine::RectTransform* parent = nullptr) {
    engine::World::DeferActivation defer(world());
    engine::RectTransform& rect = AddImage(name, centre, size, parent);
    T& control = rect.Owner().AddComponent<T>();
    if (configure) configure(control, rect);
    return control;
  }

  /// Screen point of a canvas-centre-relative position.
  [[nodiscard]] static engine::Vector2 OnScreen(const engine::Vector2& from_centre) {
    return engine::Vector2(960.0f, 540.0f) + from_centre;
  }

  void Down(const engine::Vector2& at, int pointer = 0) {
    input.PointerDown(pointer, at);
    Frames(1);
  }
  void Move(const engine::Vector2& to, int pointer = 0) {
    input.PointerMove(pointer, to);
    Frames(1);
  }
  void Up(const engine::Vector2& at, int pointer = 0) {
    input.PointerUp(pointer, at);
    Frames(1);
  }
  void Tap(const engine::Vector2& at, int pointer = 0) {
    Down(at, pointer);
    Up(at, pointer);
  }
  void Frames(int count) { cars.Frames(count); }
  void Seconds(float seconds) { cars.Seconds(seconds); }
  engine::World& world() { return cars.world; }

  vehicle_testing::CarTestRig cars;
  engine::InputInjector input{cars.world};
  StateController* state = nullptr;
  engine::RectTransform* canvas = nullptr;
  FakePanel* panel = nullptr;
};

}  // namespace controls_testing
