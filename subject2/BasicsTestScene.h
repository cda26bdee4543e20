#pragma once

// Test support for the beginner lessons: the scene "LocalSubjectBasics" started the way the
// executable starts it, with the fixture bundles of the scene start-up and the code-built
// training car as the vehicle template, driven through the driving panel. The lesson prompt
// panel belongs to the screens above this module; its hooks are recorded here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/framework/GameContext.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SafetyButton.h"
#include "hud/ScrollMessage.h"
#include "hud/SessionHooks.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/StartupTestScene.h"
#include "scene/TeachingScenes.h"
#include "subject2/BasicsBase.h"
#include "subject2/SubjectBasicsManager.h"
#include "subject2/SubjectBasicsScene.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"
#include "vehicle/lamps/LightsController1.h"

namespace basicstest {

class LessonScene : public startuptest::StartupScene {
 public:
  LessonScene() {
    StandardBundles();
    SessionHooks& hooks = SessionHooks::Current();
    hooks.show_lesson_panel = [this] { prompts.push_back("panel"); };
    hooks.lesson_headline = [this](const std::string& text, bool speak) {
      prompts.push_back("H " + text + (speak ? " *" : ""));
    };
    hooks.lesson_popup = [this](const std::string& text, bool speak) {
      prompts.push_back("P " + text + (speak ? " *" : ""));
    };
    hooks.lesson_popup_off = [this] { prompts.push_back("P -"); };
    // A growing line of scrolling prompts: each is seen as it is shown or queued.
    scroll_watch_ = GetWorld().AddHook(engine::Stage::EndOfFrame, [this] { WatchScroll(); });
  }
  ~LessonScene() {
    GetWorld().RemoveHook(scroll_watch_);
    SessionHooks& hooks = SessionHooks::Current();
    hooks.show_lesson_panel = nullptr;
    hooks.lesson_headline = nullptr;
    hooks.lesson_popup = nullptr;
    hooks.lesson_popup_off = nullptr;
  }

  /// The training car, kept inactive and across the scene load, as the vehicle template;
  /// its body collider sits where a bundled car keeps it ("Collider/Object06"), with the
  /// full lamp set so that the indicators are read.
  void TrainingCarTemplate() {
    engine::World::DeferActivation defer(GetWorld());
    engine::SceneObject& car = TrainingCar::Build();
    car.SetActive(false);
    car.MarkPersistent();
    engine::SceneObject& colliders = engine::SceneObject::Create("Collider", car.GetTransform());
    if (engine::Transform* body = car.GetTransform().Find("Body")) {
      body->Owner().SetName("Object06");
      body->SetParent(&colliders.GetTransform(), false);
    }
    engine::SceneObject& lamps = engine::SceneObject::Create("Lights", car.GetTransform());
    lamps.AddComponent<LightsController1>().lights_states.resize(LightsController1::kEntryCount);
    GameContext::select_car = &car;
  }

  /// Starts lesson (A, B or C) with the gearbox (0 automatic, 1 manual) and the tutorial,
  /// through the registered scene; returns once the start-up steps began.
  void Start(char lesson, std::uint8_t gear_type, bool tutorial = false) {
    State().SetBasedOnPracticeType(lesson);
    State().SetCurrentStateGearType(gear_type);
    State().SettingStudyHelp(tutorial);
    TrainingCarTemplate();
    TeachingScenes::Register(GetWorld());
    SubjectBasicsScene::Register(GetWorld());
    ASSERT_TRUE(GetWorld().Scenes().LoadScene(TeachingScenes::kBasics));
    // The training car's parameter files from the source tree (the fixture bundle has stand-ins).
    VehicleContext::Current().vehicle_bundle_text = VehicleFile;
    ASSERT_TRUE(Until([this] { return Shown("P 系安全带 *"); }, 3.0f)) << Prompts();
    Seconds(1.0f);  // the car settles; the belt button has flown to its place
  }

  /// The training car's parameter files from the source tree's built-in resources.
  static std::optional<std::string> VehicleFile(std::string_view name) {
    const std::filesystem::path file =
        testtree::SourceDir() / "data/Resources/Vehicles/20001" / std::string(name);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  [[nodiscard]] SubjectBasicsManager& Manager() const { return *SubjectBasicsManager::Instance; }
  [[nodiscard]] BasicsBase& Lesson() const { return *Manager()._basics; }
  [[nodiscard]] CarStateInfo& Car() const { return *CarStateInfo::Instance; }
  [[nodiscard]] engine::Vector3 CarAt() const { return Car().carController->GetTransform().Position(); }
  [[nodiscard]] int StepIndex() const { return Lesson().CurrenIndex; }

  void Seconds(float seconds) { GetWorld().Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
  /// Steps until done, at most seconds; true when done.
  bool Until(const std::function<bool()>& done, float seconds) {
    return StepUntil(done, static_cast<int>(seconds / 0.02f + 0.5f));
  }

  [[nodiscard]] bool Shown(const std::string& prompt) const {
    return std::find(prompts.begin(), prompts.end(), prompt) != prompts.end();
  }
  /// Steps until text is shown after the prompts matched so far (at most seconds); on
  /// success the match moves past it, so prompts are expected in order.
  bool Next(const std::string& text, float seconds) {
    const auto found = [&] {
      return std::find(prompts.begin() + static_cast<std::ptrdiff_t>(std::min(cursor_, prompts.size())),
                       prompts.end(), text);
    };
    if (!Until([&] { return found() != prompts.end(); }, seconds)) return false;
    cursor_ = static_cast<std::size_t>(found() - prompts.begin()) + 1;
    return true;
  }
  [[nodiscard]] bool Scrolled(const std::string& text) const {
    return std::find(scrolled.begin(), scrolled.end(), text) != scrolled.end();
  }
  [[nodiscard]] std::string Prompts() const {
    std::string all;
    for (const std::string& line : prompts) all += line + " | ";
    return all;
  }
  /// The prompts since mark (an index into prompts).
  [[nodiscard]] std::vector<std::string> Since(std::size_t mark) const {
    return {prompts.begin() + static_cast<std::ptrdiff_t>(std::min(mark, prompts.size())), prompts.end()};
  }

  // ---- the learner's hands on the driving panel ----------------------------------------
  ActualCombatPanel& Panel() const { return *ActualCombatPanel::Instance; }
  static const engine::RectTransform& RectOf(const engine::Component& part) {
    return *dynamic_cast<const engine::RectTransform*>(&part.GetTransform());
  }
  void StartEngine() { HoldEngineKey(1.2f); }
  void HoldEngineKey(float seconds) {
    const engine::Vector2 key = Centre(*Panel().engineTran0);
    input.PointerDown(1, key);
    Seconds(seconds);
    input.PointerUp(1, key);
    Seconds(0.2f);
  }
  /// The key held until the engine stops.
  void StopEngine() {
    const engine::Vector2 key = Centre(*Panel().engineTran0);
    input.PointerDown(1, key);
    Until([this] { return !Car().StateEngine(); }, 3.0f);
    input.PointerUp(1, key);
    Seconds(0.1f);
  }
  void FastenBelt() { Tap(Centre(RectOf(*Panel().safetyButton))); }
  /// The brake pedal held down (pointer 3) or let go.
  void Brake(bool down) {
    const engine::Vector2 pedal = Centre(RectOf(*Panel().brake));
    if (down) {
      input.PointerDown(3, pedal);
    } else {
      input.PointerUp(3, pedal);
    }
    GetWorld().Step();
  }
  /// The handbrake switch, toggled.
  void Handbrake() { Tap(Centre(RectOf(*Panel().handbrake))); }
  /// The clutch pressed to the floor and held (pointer 2).
  void ClutchDown() {
    SliderControl& clutch = *Panel().clutch;
    const engine::Vector2 handle = Centre(*clutch.m_SliderHandle);
    const float travel = clutch.m_MaxHeight - clutch.m_MinHeight;
    input.PointerDown(2, handle);
    GetWorld().Step();
    input.PointerMove(2, handle + engine::Vector2(0.0f, travel + 40.0f));
    GetWorld().Step();
  }
  /// The clutch eased up over seconds and let go.
  void ClutchUp(float seconds) {
    SliderControl& clutch = *Panel().clutch;
    const engine::Vector2 handle = Centre(*clutch.m_SliderHandle);
    const float travel = clutch.m_MaxHeight - clutch.m_MinHeight;
    const int frames = std::max(1, static_cast<int>(seconds / 0.02f));
    // Taken up afresh in the same frame: a tutorial spotlight opened meanwhile ends the old touch.
    input.PointerUp(2, handle);
    input.PointerDown(2, handle);
    for (int frame = 1; frame <= frames; ++frame) {
      input.PointerMove(2, handle - engine::Vector2(0.0f, travel * static_cast<float>(frame) / frames));
      GetWorld().Step();
    }
    input.PointerUp(2, handle - engine::Vector2(0.0f, travel));
    GetWorld().Step();
  }
  /// Manual stick: 0 reverse, 1 neutral, 2 first.
  void Gear(int manual_index) {
    GearsControl& stick = *Panel().MTx;
    Tap(Centre(RectOf(*stick.GetButton()[static_cast<std::size_t>(manual_index)])));
    // The stick takes a while to travel; a tap meanwhile would be dropped.
    Until([&stick] { return !stick.Travelling(); }, 2.0f);
    Seconds(0.1f);
  }
  /// Automatic lever: 0 P, 1 R, 2 N, 3 D.
  void Lever(int index) {
    Tap(Centre(RectOf(*Panel().AT->GetButton()[static_cast<std::size_t>(index)])));
    Seconds(0.3f);
  }

  /// The clutch held (pointer 2) with its handle at fraction (0 released .. 1 fully down) of
  /// its travel; the finger stays on it until ReleaseClutch. No frame is stepped.
  void ClutchHold(float fraction) {
    SliderControl& clutch = *Panel().clutch;
    const float travel = clutch.m_MaxHeight - clutch.m_MinHeight;
    const float at = (clutch.m_SliderHandle->AnchoredPosition().y - clutch.m_MinHeight) / travel;
    if (!clutch_held_) {
      clutch_grab_ = Centre(*clutch.m_SliderHandle);
      clutch_grab_at_ = at;
      input.PointerDown(2, clutch_grab_);
      clutch_held_ = true;
    }
    input.PointerMove(2, clutch_grab_ + engine::Vector2(0.0f, (fraction - clutch_grab_at_) * travel));
  }
  void ReleaseClutch() {
    if (!clutch_held_) return;
    input.PointerUp(2, Centre(*Panel().clutch->m_SliderHandle));
    clutch_held_ = false;
  }
  /// The steering wheel turned toward angle (degrees, positive right) by a finger held on its
  /// rim (pointer 4), at most 30 degrees a call; no frame is stepped.
  void SteerToward(float angle) {
    SteerControl& wheel = *Panel().steerControl;
    const engine::Vector2 centre{wheel.center_position.x, wheel.center_position.y};
    if (!wheel_held_) {
      wheel_at_ = 90.0f;
      input.PointerDown(4, centre + engine::Vector2(0.0f, kWheelRim));
      GetWorld().Step();
      input.PointerMove(4, centre + engine::Vector2(0.0f, kWheelRim + 1.0f));
      wheel_held_ = true;
    }
    // Screen angles grow counter-clockwise; the wheel turns right when the finger goes clockwise.
    wheel_at_ -= std::clamp(angle - wheel.input_angle, -30.0f, 30.0f);
    const float rad = wheel_at_ * 3.14159265f / 180.0f;
    input.PointerMove(4, centre + engine::Vector2(kWheelRim * std::cos(rad), kWheelRim * std::sin(rad)));
  }
  void ReleaseWheel() {
    if (!wheel_held_) return;
    const SteerControl& wheel = *Panel().steerControl;
    input.PointerUp(4, engine::Vector2{wheel.center_position.x, wheel.center_position.y});
    wheel_held_ = false;
  }
  /// Heading error (degrees, positive when the point lies to the right) from the car's
  /// front to the ground point (x, z), and the distance to it.
  [[nodiscard]] std::pair<float, float> Aim(float x, float z) const {
    const engine::Vector3 front = Car().FrontPoint();
    const engine::Vector3 f = Car().carController->GetTransform().Forward();
    const float dx = x - front.x;
    const float dz = z - front.z;
    return {std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz) * 180.0f / 3.14159265f,
            std::sqrt(dx * dx + dz * dz)};
  }

  /// The manual start-up: belt, engine, first gear, handbrake off, clutch eased up.
  void ManualMoveOff() {
    FastenBelt();
    ClutchDown();
    StartEngine();
    Gear(2);
    Handbrake();
    ClutchUp(1.5f);
  }

  std::vector<std::string> prompts;
  std::vector<std::string> scrolled;

 private:
  void WatchScroll() {
    const ScrollMessage* line = ScrollMessage::Instance.Get();
    if (line == nullptr) return;
    auto note = [this](const std::string& text) {
      if (!text.empty() && (scrolled.empty() || scrolled.back() != text) && !Scrolled(text))
        scrolled.push_back(text);
    };
    for (const auto* label : {line->main_msg.Get(), line->second_msg.Get()}) {
      if (label != nullptr) note(label->GetText());
    }
    for (const std::string& text : line->PendingMessages()) note(text);
  }

  static constexpr float kWheelRim = 120.0f;
  engine::HookId scroll_watch_{};
  engine::Vector2 clutch_grab_;
  float clutch_grab_at_ = 0.0f;
  bool clutch_held_ = false;
  float wheel_at_ = 90.0f;
  bool wheel_held_ = false;
  std::size_t cursor_ = 0;
};

}  // namespace basicstest
