#pragma once

// Test support for road-test sessions on the generated route (tests/fixtures/scene/
// subject3_route.txt and tests/fixtures/teaching/subject3_route.txt, written by the C#
// fixture generator under tests/csharp/records): the scene "LocalSubject3" started the way the
// executable starts it, the training car on flat ground, and the learner's hands on the driving
// panel (engine key, belt, pedals, clutch, gears, handbrake, indicator stalk, horn, wheel).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/services/SubjectInfo.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SafetyButton.h"
#include "hud/SessionHooks.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameManager.h"
#include "scene/MessageTemplates.h"
#include "scene/RuntimeEditor.h"
#include "scene/StartupTestScene.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/Subject3Runtime.h"
#include "subject3/Subject3Scene.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"
#include "vehicle/lamps/LightsController1.h"

namespace s3route {

// ---- the route (the generator's Subject3Fixtures.cs names the same ids and places) ---------
// A straight two-lane road along +z: the car's lane on x = 0, the second lane on x = -3.5, the
// centre line (polyline, type 23) at x = -5.25, the dashed lane line between the lanes
// (polyline, type 23) at x = -1.75, the side line (polyline, type 24) at x = 1.75.

/// Instance id of the check-list trigger of item type (0 start, 1 to 15 items, 16 pull over,
/// 17 final stop); its trigger type is its stored tag.
inline constexpr std::int32_t Item(int type) {
  return 300 + type;
}
/// Where the item's trigger lies along the road (its centre, metres).
inline constexpr float ItemZ(int type) {
  return type == 0    ? 5.0f
         : type == 16 ? 700.0f
         : type == 17 ? 800.0f
                      : 40.0f + 40.0f * static_cast<float>(type);
}
/// Brake trigger (type 27) of items 5 to 15, 20 m past the item's trigger.
inline constexpr std::int32_t Brake(int type) {
  return 400 + type;
}
/// Speed trigger (type 30) of items 6, 9, 12 and 14, 10 m past the item's trigger.
inline constexpr std::int32_t Speed(int type) {
  return 430 + type;
}
/// Crossing-start trigger: 506 U-turn (type 18) and 509 straight through (20) 5 m past the
/// item across both lanes; 507 left turn (19) and 508 right turn (21) 25 m past it (beyond the
/// stop line) in the left and the right lane.
inline constexpr std::int32_t CrossingStart(int type) {
  return 500 + type;
}
/// Zebra crossing (type 25) of items 6, 10 and 11, 15 m past the item.
inline constexpr std::int32_t Zebra(int type) {
  return 525 + type;
}
inline constexpr std::int32_t kCentreLine = 900;
inline constexpr std::int32_t kSideLine = 901;
inline constexpr std::int32_t kLaneLine = 902;
inline constexpr float kLaneX = 0.0f;
inline constexpr float kLeftLaneX = -3.5f;
inline constexpr float kSideLineX = 1.75f;
inline constexpr float kCentreLineX = -5.25f;
inline constexpr float kLaneLineX = -1.75f;

/// A generated fixture file; empty when it is missing (the generator was not run).
inline std::filesystem::path GeneratedFixture(std::string_view folder, std::string_view name) {
  const std::filesystem::path file = testtree::Fixture(folder) / std::string(name);
  return std::filesystem::exists(file) ? file : std::filesystem::path();
}

enum class Side { Left, Right, Off };

/// The scene host of the route. Start() loads the scene through the real start-up; then
/// DriveTrainingCar() puts the code-built training car on the start trigger and restarts the
/// session on it through the session hooks.
class RouteScene : public startuptest::StartupScene {
 public:
  RouteScene() {
    StandardBundles();
    MessageTemplates::Register();
    SpeechUtility::ClearSpeeches(false);
    Subject3Runtime::ResetStatics();
    Subject3Config::SetInstance(nullptr);
    InputMapping::autoClutch = false;
    SubjectInfo::current.subject_type = DataType::SubjectType::Subject3;
  }
  ~RouteScene() {
    Subject3Runtime::ResetStatics();
    Subject3Config::SetInstance(nullptr);
    SpeechUtility::ClearSpeeches(false);
    InputMapping::autoClutch = false;
    SubjectInfo::current.isExam = false;
    SessionHooks& hooks = SessionHooks::Current();
    hooks.subject3_live = nullptr;
    hooks.restart_subject3 = nullptr;
    hooks.subject3_score_residue = nullptr;
    hooks.subject3_groups = nullptr;
  }

  /// Starts "LocalSubject3" on the generated route (or on the named teaching file) as the
  /// executable does. With exam, the session opens with the light exam, play off.
  void Start(bool exam, std::string_view teaching_name = "subject3_route.txt") {
    const std::filesystem::path teaching_file = GeneratedFixture("teaching", teaching_name);
    ASSERT_FALSE(teaching_file.empty()) << "run tests/csharp/records/make-fixtures.sh";
    StartWith(exam, teaching_file);
  }
  /// The same on the route with a teaching file of its own (see TeachingVariant).
  void StartWith(bool exam, const std::filesystem::path& teaching_file) {
    SubjectInfo::current.isExam = exam;
    const std::filesystem::path scene_file = GeneratedFixture("scene", "subject3_route.txt");
    ASSERT_FALSE(scene_file.empty()) << "run tests/csharp/records/make-fixtures.sh";
    GameContext::SceneFile = scene_file.string();
    GameContext::TeachFile = teaching_file.string();
    TeachingScenes::RuntimeFactories runtimes;
    Subject3Scene::Register(runtimes);
    TeachingScenes::Register(GetWorld(), std::move(runtimes));
    ASSERT_TRUE(GetWorld().Scenes().LoadScene(TeachingScenes::kSubject3));
    GetWorld().Step();  // the start step: bundles, car, scene file, OnSceneLoaded
    if (GameManager* manager = GameManager::Instance.Get()) manager->ImmediatelyPlay();
    Seconds(0.1f);  // the first played frame restarts the session
  }

  /// The route's teaching file changed by edit, written to the persistent data folder; empty
  /// when the generated file cannot be read.
  std::filesystem::path TeachingVariant(const std::function<void(Subject3Config&)>& edit) {
    const std::filesystem::path source = GeneratedFixture("teaching", "subject3_route.txt");
    if (source.empty()) return {};
    auto read = RuntimeSaveLoadData::LoadDataFromFile<Subject3Config>(source, Subject3Config::Surrogates());
    if (!read.HasValue()) return {};
    std::shared_ptr<Subject3Config> config = std::move(read).Take();
    if (!config) return {};
    edit(*config);
    // Writing replaces the speech list by every registered speech: the file's own, read above.
    const std::optional<std::string> body = BinarySerializer::SerializeToString<Subject3Config>(config);
    SpeechUtility::ClearSpeeches(false);
    if (!body) return {};
    const std::filesystem::path file = Persistent() / "subject3_route_variant.txt";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "Version = 20220101; SaveTime = " << *body;
    return file;
  }

  [[nodiscard]] static Subject3Runtime* Runtime() { return Subject3Runtime::Instance.Get(); }
  [[nodiscard]] static Subject3RTLogic* Logic() {
    Subject3Runtime* runtime = Runtime();
    return runtime != nullptr ? runtime->Logic() : nullptr;
  }
  [[nodiscard]] static CarStateInfo& Car() { return *CarStateInfo::Instance; }
  void Seconds(float seconds) { GetWorld().Step(std::max(1, static_cast<int>(seconds / 0.02f + 0.5f))); }
  /// Steps frame by frame until done, for at most seconds; whether done came true.
  bool Until(float seconds, const std::function<bool()>& done) {
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02f + 0.5f); ++frame) {
      GetWorld().Step();
      if (done()) return true;
    }
    return false;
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

  /// Swaps the fixture bundle's stand-in car for the real training car (manual gearbox) on
  /// flat ground and restarts the session on it through the pause menu's hook, which puts the
  /// car on the start trigger facing down the road.
  engine::SceneObject& DriveTrainingCar() {
    VehicleContext::Current().vehicle_bundle_text = VehicleFile;
    engine::SceneObject& ground = engine::SceneObject::Create("Ground");
    ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0.0f, -0.5f, 400.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 1000.0f});
    GameManager& manager = *GameManager::Instance;
    if (engine::SceneObject* stub = Car().SelectCar.Get()) engine::Object::Destroy(stub);
    engine::SceneObject& car = TrainingCar::Build({kLaneX, 0.08f, ItemZ(0)});
    // The code-built car has no lamp set, so its belt, indicators and handbrake tell-tale
    // never follow the panel; an empty set skips every lamp step, hence the full entries.
    engine::SceneObject& lamps = engine::SceneObject::Create("Lights", car.GetTransform());
    lamps.AddComponent<LightsController1>().lights_states.resize(LightsController1::kEntryCount);
    manager.SetActiveCar(&car);
    RuntimeEditor::Instance->select_car = &car.GetTransform();
    Seconds(1.0f);  // the car settles on its wheels
    SessionHooks::Current().RestartSubject3();
    Seconds(0.5f);
    return car;
  }

  /// Moves the car to (x, z) on the road, facing down it, at rest or keeping its speed.
  void PlaceCar(float z, float x = kLaneX, bool keep_speed = false) {
    engine::SceneObject& car = *Car().SelectCar;
    const engine::Vector3 at{x, car.GetTransform().Position().y, z};
    car.GetTransform().SetPositionAndRotation(at, engine::Quaternion::kIdentity);
    if (auto* body = car.GetComponent<engine::Rigidbody>()) {
      const engine::Vector3 velocity =
          keep_speed ? engine::Vector3{0.0f, 0.0f, body->Velocity().Magnitude()} : engine::Vector3::kZero;
      body->SetPosition(at);
      body->SetRotation(engine::Quaternion::kIdentity);
      body->SetVelocity(velocity);
      body->SetAngularVelocity(engine::Vector3::kZero);
    }
    GetWorld().Step();
  }
  [[nodiscard]] static engine::Vector3 CarAt() { return Car().SelectCar->GetTransform().Position(); }
  [[nodiscard]] static float Kmh() { return Car().StateVeloKMh(); }

  // ---- the learner's hands on the driving panel ------------------------------------------
  // Pointers: 1 taps, 2 clutch, 3 brake, 4 wheel, 5 horn, 6 throttle.
  static ActualCombatPanel& Panel() { return *ActualCombatPanel::Instance; }
  static const engine::RectTransform& RectOf(const engine::Component& part) {
    return *dynamic_cast<const engine::RectTransform*>(&part.GetTransform());
  }
  /// A named control of the panel's input groups ("Throttle", "Trumpet", ...).
  static const engine::RectTransform& Control(std::string_view name) {
    for (const engine::Transform* group : {Panel().directionGroup.Get(), Panel().powerGroup.Get()}) {
      if (group == nullptr) continue;
      if (const engine::Transform* found = group->Find(name))
        return *dynamic_cast<const engine::RectTransform*>(found);
    }
    ADD_FAILURE() << "no control " << name;
    return RectOf(*Panel().brake);
  }

  /// The engine key held until the engine starts (or, running, stops).
  void StartEngine() {
    const engine::Vector2 key = Centre(*Panel().engineTran0);
    input.PointerDown(1, key);
    Seconds(1.2f);
    input.PointerUp(1, key);
    Seconds(0.2f);
  }
  void StopEngine() { StartEngine(); }
  void FastenBelt() { Tap(Centre(RectOf(*Panel().safetyButton))); }
  /// The handbrake lever toggled (on at the start).
  void Handbrake() { Tap(Centre(RectOf(*Panel().handbrake))); }
  void Brake(bool down) { Hold(3, Centre(RectOf(*Panel().brake)), down); }
  void Throttle(bool down) { Hold(6, Centre(Control(InputMapping::ThrottleKey)), down); }
  /// The horn held for seconds.
  void Horn(float seconds = 0.5f) {
    Hold(5, Centre(Control(InputMapping::HornKey)), true);
    Seconds(seconds);
    Hold(5, Centre(Control(InputMapping::HornKey)), false);
  }
  void Indicator(Side side) {
    LightHandle& stalk = *Panel().lightHandle;
    const UIButton* button = side == Side::Left    ? stalk.m_LeftLightBtn.Get()
                             : side == Side::Right ? stalk.m_RightLightBtn.Get()
                                                   : stalk.m_ResetLightBtn.Get();
    Tap(Centre(RectOf(*button)));
  }
  /// Clutch pressed to the floor and kept held.
  void ClutchDown() {
    if (clutch_held) return;
    SliderControl& clutch = *Panel().clutch;
    clutch_at = Centre(*clutch.m_SliderHandle);
    input.PointerDown(2, clutch_at);
    GetWorld().Step();
    clutch_at = clutch_at + engine::Vector2(0.0f, 40.0f);
    input.PointerMove(2, clutch_at);
    GetWorld().Step();
    clutch_held = true;
  }
  /// The clutch eased up over seconds and let go.
  void ClutchUp(float seconds) {
    SliderControl& clutch = *Panel().clutch;
    const engine::Vector2 handle = Centre(*clutch.m_SliderHandle);
    if (!clutch_held) input.PointerDown(2, handle);
    const float travel = clutch.m_MaxHeight - clutch.m_MinHeight;
    const int frames = std::max(1, static_cast<int>(seconds / 0.02f));
    for (int frame = 1; frame <= frames; ++frame) {
      input.PointerMove(2, handle - engine::Vector2(0.0f, travel * static_cast<float>(frame) / frames));
      GetWorld().Step();
    }
    input.PointerUp(2, handle - engine::Vector2(0.0f, travel));
    GetWorld().Step();
    clutch_held = false;
  }
  /// A gear button of the manual stick (GearsControl::kManualR, kManualNeutral, kManualFirst,
  /// then second to fifth at 3 to 6).
  void Gear(int manual_index) {
    Tap(Centre(RectOf(*Panel().MTx->GetButton()[static_cast<std::size_t>(manual_index)])));
    Seconds(0.3f);
  }
  /// Clutch down, throttle off, the gear, clutch up.
  void ShiftTo(int manual_index) {
    Throttle(false);
    ClutchDown();
    Gear(manual_index);
    ClutchUp(0.4f);
  }
  /// The wheel turned to degrees (positive clockwise, to the right) and held; 0 lets go.
  void Steer(float degrees) {
    const engine::Vector2 centre = Centre(RectOf(*Panel().steerControl));
    constexpr float kRadius = 120.0f;
    const auto point = [&](float deg) {
      const float rad = deg * 3.14159265f / 180.0f;
      return centre + engine::Vector2(kRadius * std::sin(rad), kRadius * std::cos(rad));
    };
    if (!steering) {
      input.PointerDown(4, point(0.0f));
      GetWorld().Step();
      steering = true;
      steer_deg = 0.0f;
    }
    while (std::fabs(degrees - steer_deg) > 0.01f) {
      steer_deg += std::clamp(degrees - steer_deg, -10.0f, 10.0f);
      input.PointerMove(4, point(steer_deg));
      GetWorld().Step();
    }
    if (degrees == 0.0f) {
      input.PointerUp(4, point(0.0f));
      GetWorld().Step();
      steering = false;
    }
  }

  /// The start ritual of a manual car at rest: belt, engine in neutral, left indicator, horn,
  /// clutch, first gear, handbrake off; the clutch stays down.
  void PrepareToStart() {
    FastenBelt();
    StartEngine();
    Indicator(Side::Left);
    Horn();
    ClutchDown();
    Gear(GearsControl::kManualFirst);
    Handbrake();
  }
  /// Moves off from rest in first gear (clutch eased up, throttle) until kmh.
  void MoveOff(float kmh = 8.0f) {
    ClutchUp(1.5f);
    Throttle(true);
    Until(10.0f, [&] { return Kmh() >= kmh; });
    Throttle(false);
  }
  /// Holds about kmh (throttle and brake, no gear change) until the car's centre is past z or
  /// seconds ran out; whether it got there. Keeps the car's lane by the wheel when lane_x is
  /// given.
  /// max_heading_deg bounds the angle to the road while the car seeks the lane: a wider one
  /// changes lanes in a shorter stretch.
  bool DriveTo(float z, float kmh, std::optional<float> lane_x = kLaneX, float seconds = 120.0f,
               float max_heading_deg = 8.0f) {
    const bool reached = Until(seconds, [&] {
      HoldSpeed(kmh);
      if (lane_x) KeepLane(*lane_x, max_heading_deg);
      return CarAt().z >= z;
    });
    Throttle(false);
    Brake(false);
    return reached;
  }
  /// The same driving back down the road (after a U-turn) until the car's centre is short of z.
  bool DriveBackTo(float z, float kmh, float lane_x, float seconds = 120.0f) {
    const bool reached = Until(seconds, [&] {
      HoldSpeed(kmh);
      Keep(lane_x, -1.0f, 8.0f);
      return CarAt().z <= z;
    });
    Throttle(false);
    Brake(false);
    return reached;
  }
  /// Holds about kmh with the wheel turned to wheel_deg (negative: left) until the car faces
  /// back up the road (within 15 degrees), then lets go of the wheel; whether it got round.
  bool TurnAround(float kmh, float wheel_deg = -450.0f, float seconds = 30.0f) {
    Steer(wheel_deg);
    const bool round = Until(seconds, [&] {
      HoldSpeed(kmh);
      return Car().SelectCar->GetTransform().Forward().z < -0.966f;
    });
    Steer(0.0f);
    return round;
  }
  /// The car's heading in degrees from down the road (+z), positive to the right (+x).
  [[nodiscard]] static float HeadingDeg() {
    const engine::Transform& car = Car().SelectCar->GetTransform();
    return std::atan2(car.Forward().x, car.Forward().z) * 180.0f / 3.14159265f;
  }
  /// Clutch and brake until the car stands.
  void StopCar() {
    Throttle(false);
    ClutchDown();
    Brake(true);
    Until(10.0f, [] { return Kmh() < 0.05f; });
    Seconds(0.5f);
  }

  /// A gentle wheel that steers the car's front toward x on a straight road.
  void KeepLane(float x, float max_heading_deg = 8.0f) { Keep(x, 1.0f, max_heading_deg); }
  /// Throttle below kmh, brake well above it.
  void HoldSpeed(float kmh) {
    const float v = Kmh();
    Throttle(v < kmh - 0.5f);
    Brake(v > kmh + 4.0f);
  }
  /// The lane keeper for a car going down the road (direction 1) or back up it (-1): the
  /// lateral error and heading are taken in the car's own sense of right.
  void Keep(float x, float direction, float max_heading_deg) {
    const engine::Transform& car = Car().SelectCar->GetTransform();
    const float heading_deg =
        std::atan2(direction * car.Forward().x, direction * car.Forward().z) * 180.0f / 3.14159265f;
    const float error = direction * (x - car.Position().x);
    const float wanted_heading = std::clamp(error * 6.0f, -max_heading_deg, max_heading_deg);
    const float wheel = std::clamp((wanted_heading - heading_deg) * 12.0f, -max_wheel_deg, max_wheel_deg);
    // Quantised so the wheel moves only on a real correction.
    const float target = std::round(wheel / 10.0f) * 10.0f;
    if (target != steer_deg || (target == 0.0f && steering)) Steer(target);
  }

  engine::Vector2 clutch_at;
  bool clutch_held = false;
  bool steering = false;
  float steer_deg = 0.0f;
  /// How far the lane keeper may turn the wheel (degrees either way).
  float max_wheel_deg = 90.0f;

 private:
  void Hold(int pointer, const engine::Vector2& at, bool down) {
    bool& held = held_[pointer];
    if (held == down) return;
    held = down;
    if (down) {
      input.PointerDown(pointer, at);
    } else {
      input.PointerUp(pointer, at);
    }
  }
  bool held_[8] = {};
};

}  // namespace s3route
