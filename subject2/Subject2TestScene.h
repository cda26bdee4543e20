#pragma once

// Test support for the Subject 2 session: the teaching scene "LocalSubject2" started the way
// the executable starts it (the module's runtime factory), from a scene file and a teaching
// file written into the test's folder, with the fixture bundles of the scene start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/SubjectInfo.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SafetyButton.h"
#include "hud/SessionHooks.h"
#include "persistence/entities/PersistentEntity.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameManager.h"
#include "scene/MessageTemplates.h"
#include "scene/RuntimeEditor.h"
#include "scene/StartupTestScene.h"
#include "scene/TriggerData.h"
#include "subject2/Subject2Runtime.h"
#include "subject2/Subject2Scene.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"
#include "vehicle/lamps/LightsController1.h"

namespace s2test {

/// Scene ids of the fixture: the bay's area object, the car's start mark, the step line and
/// the bay's edge line (polylines), and the subject's start area.
inline constexpr std::int32_t kBayArea = 200;
inline constexpr std::int32_t kStartMark = 201;
inline constexpr std::int32_t kStepLine = 900;
inline constexpr std::int32_t kEdgeLine = 901;
/// Ids of the generated field (tests/fixtures/scene/subject2_field.txt, written by
/// tests/csharp/records): subject s (1 reverse, 2 side, 3 hill, 4 right angle, 5 curve) has
/// the area 200 + 10 s, its bay or line 900 + 10 s, an edge line (+1), the entry line (+2)
/// and the end line (+3). The reverse bay spans x -1.5..1.5, z -6..0, behind the start mark.
inline constexpr std::int32_t kFieldBay(int subject) {
  return 900 + 10 * subject;
}
inline constexpr std::int32_t kFieldArea(int subject) {
  return 200 + 10 * subject;
}

/// A generated fixture file; empty when it is missing (the generator was not run).
inline std::filesystem::path GeneratedFixture(std::string_view folder, std::string_view name) {
  const std::filesystem::path file = testtree::Fixture(folder) / std::string(name);
  return std::filesystem::exists(file) ? file : std::filesystem::path();
}

/// Speech ids of the fixed prompt list: entry i speaks 500000 + i.
inline int Fixed(int entry) {
  return 500000 + entry;
}

inline std::shared_ptr<PersistentEntity> Entity(std::int32_t id, std::int64_t prefab, engine::Vector3 at) {
  auto entity = std::make_shared<PersistentEntity>();
  entity->instanceId = id;
  entity->prefabId = prefab;
  entity->name = "E" + std::to_string(id);
  entity->visible = true;
  entity->transform = LocalTransform(at, {}, {1.0f, 1.0f, 1.0f});
  return entity;
}

inline std::shared_ptr<TriggerData> Line(std::int32_t id, std::vector<engine::Vector3> points) {
  auto record = std::make_shared<TriggerData>();
  record->instance_id = id;
  record->width = 0.2f;
  record->height = 1.0f;
  record->points = std::move(points);
  return record;
}

/// A one-field, one-subject teaching file whose steps the test fills.
struct Teaching {
  std::shared_ptr<TeachingData> data = std::make_shared<TeachingData>();
  std::shared_ptr<SubjectData> subject = std::make_shared<SubjectData>();
  std::shared_ptr<SubjectField> field = std::make_shared<SubjectField>();

  Teaching() {
    data->total_score = 100;
    data->pass_score = 80;
    data->position_mark = kStartMark;
    subject->subject_type = SubjectType::倒车入库;
    field->bind_area_id = kBayArea;
    subject->subject_fields.push_back(field);
    data->subjects = RecordList<std::shared_ptr<SubjectData>>{subject};
  }
  std::shared_ptr<TeachingStep> AddStep(StepType type, std::int32_t trigger, std::string name) {
    auto step = std::make_shared<TeachingStep>();
    step->step_type = type;
    step->trigger_id = trigger;
    step->name = std::move(name);
    step->wait_time = 0.0f;
    field->steps.push_back(AnyObject::Share(step));
    return step;
  }
};

class SessionScene : public startuptest::StartupScene {
 public:
  SessionScene() {
    StandardBundles();
    MessageTemplates::Register();
    SpeechUtility::ClearSpeeches(false);
    SubjectInfo::current.subject_type = DataType::SubjectType::Subject2;
  }
  ~SessionScene() {
    SpeechUtility::ClearSpeeches(false);
    SessionHooks::Current().restart_subject2 = nullptr;
  }

  /// The scene's Subject 2 settings with the fixed prompt list (22 entries) and a short start.
  static std::shared_ptr<GlobalData> SceneData() {
    auto data = std::make_shared<GlobalData>(false);
    data->school2_data.InitDatas();
    data->school2_data.start_delay_time = 0.5f;
    std::vector<TextIdPair> fixed;
    for (int i = 0; i < 22; ++i) fixed.push_back({"s2", Fixed(i)});
    data->school2_data.speech_ids = fixed;
    DesignData triggers{DesignType::Trigger, {}};
    triggers.datas.push_back(AnyObject::Share(Line(kStepLine, {{-2, 0, 20}, {2, 0, 20}})));
    triggers.datas.push_back(AnyObject::Share(Line(kEdgeLine, {{3, 0, 0}, {3, 0, 30}})));
    data->design_datas = RecordList<DesignData>{triggers};
    return data;
  }

  /// Writes both files and starts the scene (its start step runs in the next frame).
  void Start(const Teaching& teaching, std::shared_ptr<GlobalData> data, bool exam) {
    SubjectInfo::current.isExam = exam;
    auto scene = std::make_shared<PersistentScene>();
    scene->version = "20220101";
    scene->entities = {Entity(kBayArea, 501, {0, 0, 25}), Entity(kStartMark, 503, {0, 0, 5})};
    scene->scene_data = AnyObject::Share(std::move(data));
    const auto scene_text = BinarySerializer::SerializeToString<PersistentScene>(scene);
    ASSERT_TRUE(scene_text.has_value());
    const auto teaching_text = BinarySerializer::SerializeToString<TeachingData>(teaching.data);
    ASSERT_TRUE(teaching_text.has_value());
    std::filesystem::create_directories(Persistent());
    std::ofstream(Persistent() / "s2scene.txt", std::ios::binary) << *scene_text;
    std::ofstream(Persistent() / "s2teach.txt", std::ios::binary)
        << "Version = 20220101; SaveTime = " << *teaching_text;
    GameContext::SceneFile = (Persistent() / "s2scene.txt").string();
    GameContext::TeachFile = (Persistent() / "s2teach.txt").string();
    TeachingScenes::Register(GetWorld(), ::Subject2Scene::Factories());
    ASSERT_TRUE(GetWorld().Scenes().LoadScene(TeachingScenes::kSubject2));
    GetWorld().Step();  // the start step: bundles, car, scene file, teaching file, OnSceneLoaded
    if (GameManager* manager = GameManager::Instance.Get()) manager->ImmediatelyPlay();
  }

  /// Starts the scene on the generated field and the named generated teaching file.
  void StartGenerated(std::string_view teaching_name, bool exam) {
    SubjectInfo::current.isExam = exam;
    const std::filesystem::path scene_file = GeneratedFixture("scene", "subject2_field.txt");
    const std::filesystem::path teaching_file = GeneratedFixture("teaching", teaching_name);
    ASSERT_FALSE(scene_file.empty() || teaching_file.empty()) << "run tests/csharp/records/make-fixtures.sh";
    GameContext::SceneFile = scene_file.string();
    GameContext::TeachFile = teaching_file.string();
    TeachingScenes::Register(GetWorld(), ::Subject2Scene::Factories());
    ASSERT_TRUE(GetWorld().Scenes().LoadScene(TeachingScenes::kSubject2));
    GetWorld().Step();
    if (GameManager* manager = GameManager::Instance.Get()) manager->ImmediatelyPlay();
  }

  [[nodiscard]] Subject2Runtime* Runtime() const {
    const RuntimeEditor* host = RuntimeEditor::Instance.Get();
    return host != nullptr ? host->Owner().GetComponent<Subject2Runtime>() : nullptr;
  }
  void Seconds(float seconds) { GetWorld().Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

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

  /// Swaps the fixture bundle's stand-in car for the real training car on flat ground at the
  /// start mark, and restarts the session on it through the pause menu's hook.
  engine::SceneObject& DriveTrainingCar() {
    VehicleContext::Current().vehicle_bundle_text = VehicleFile;
    engine::SceneObject& ground = engine::SceneObject::Create("Ground");
    ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({600.0f, 1.0f, 600.0f});
    GameManager& manager = *GameManager::Instance;
    if (engine::SceneObject* stub = CarStateInfo::Instance->SelectCar.Get()) engine::Object::Destroy(stub);
    engine::SceneObject& car = TrainingCar::Build({0.0f, 0.08f, 5.0f});
    // The code-built car has no lamp set, so its belt, indicators and handbrake tell-tale never
    // follow the panel; a bundled car's set is one with meshes. An empty set skips every lamp
    // step, hence the full 27 entries.
    engine::SceneObject& lamps = engine::SceneObject::Create("Lights", car.GetTransform());
    lamps.AddComponent<LightsController1>().lights_states.resize(LightsController1::kEntryCount);
    manager.SetActiveCar(&car);
    RuntimeEditor::Instance->select_car = &car.GetTransform();
    Seconds(1.0f);  // the car settles on its wheels
    SessionHooks::Current().RestartSubject2();
    return car;
  }

  static const engine::RectTransform& RectOf(const engine::Component& part) {
    return *dynamic_cast<const engine::RectTransform*>(&part.GetTransform());
  }

  // ---- the learner's hands on the driving panel ----------------------------------------
  ActualCombatPanel& Panel() const { return *ActualCombatPanel::Instance; }
  void StartEngine() {
    const engine::Vector2 key = Centre(*Panel().engineTran0);
    input.PointerDown(1, key);
    Seconds(1.2f);
    input.PointerUp(1, key);
    Seconds(0.2f);
  }
  void FastenBelt() { Tap(Centre(RectOf(*Panel().safetyButton))); }
  /// Brake pedal pressed (held) or let go; pointer 3.
  void Brake(bool down) {
    const engine::Vector2 pedal = Centre(RectOf(*Panel().brake));
    if (down) {
      input.PointerDown(3, pedal);
    } else {
      input.PointerUp(3, pedal);
    }
    GetWorld().Step();
  }
  void ReleaseHandbrake() { Tap(Centre(RectOf(*Panel().handbrake))); }
  /// Clutch pressed to the floor (the handle pushed to the top of its track, kept held).
  void ClutchDown() {
    SliderControl& clutch = *Panel().clutch;
    clutch_at = Centre(*clutch.m_SliderHandle);
    clutch_down_at = clutch_at;
    clutch_down_t = clutch.Value();
    input.PointerDown(2, clutch_at);
    GetWorld().Step();
    clutch_at = clutch_at + engine::Vector2(0.0f, 40.0f);
    input.PointerMove(2, clutch_at);
    GetWorld().Step();
  }
  void Gear(int manual_index) {
    Tap(Centre(RectOf(*Panel().MTx->GetButton()[static_cast<std::size_t>(manual_index)])));
    Seconds(0.5f);
  }
  /// The clutch eased up over seconds and let go.
  void ClutchUp(float seconds) {
    SliderControl& clutch = *Panel().clutch;
    const engine::Vector2 handle = Centre(*clutch.m_SliderHandle);
    const float travel = clutch.m_MaxHeight - clutch.m_MinHeight;
    const int frames = std::max(1, static_cast<int>(seconds / 0.02f));
    for (int frame = 1; frame <= frames; ++frame) {
      input.PointerMove(2, handle - engine::Vector2(0.0f, travel * static_cast<float>(frame) / frames));
      GetWorld().Step();
    }
    input.PointerUp(2, handle - engine::Vector2(0.0f, travel));
  }

  /// The held clutch pedal moved over seconds to the fraction t of its track (0 let go, 1 to
  /// the floor; the hold band of the pedal reads 0.675 from 0.675 to 0.9); ClutchDown first.
  /// The handle follows the finger, which went down on it where the pedal stood then.
  void ClutchTo(float t, float seconds) {
    const SliderControl& clutch = *Panel().clutch;
    const float span = clutch.m_MaxHeight - clutch.m_MinHeight;
    const engine::Vector2 from = clutch_at;
    const engine::Vector2 to = clutch_down_at + engine::Vector2(0.0f, (t - clutch_down_t) * span);
    const int frames = std::max(1, static_cast<int>(seconds / 0.02f));
    for (int frame = 1; frame <= frames; ++frame) {
      clutch_at = from + (to - from) * (static_cast<float>(frame) / frames);
      input.PointerMove(2, clutch_at);
      GetWorld().Step();
    }
  }

  // ---- a small script driver -------------------------------------------------------------
  /// Puts the car at rest at (x, z) on the ground, heading yaw degrees (0 = +z, 90 = +x).
  void PlaceCar(float x, float z, float yaw = 0.0f) {
    Subject2Runtime& runtime = *Runtime();
    runtime.select_car->SetPositionAndRotation({x, 0.08f, z}, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    if (Drivetrain* drive = runtime.drivertrain.Get()) drive->ForbiddenMove();
    Seconds(0.5f);
  }
  /// Belted, engine running, clutch down, the gear engaged and the handbrake off.
  void ReadyToDrive(int manual_gear) {
    FastenBelt();
    StartEngine();
    ClutchDown();
    Gear(manual_gear);
    ReleaseHandbrake();
  }
  /// Clutch and brake down, held for seconds.
  void StopFor(float seconds) {
    ClutchDown();
    Brake(true);
    Seconds(seconds);
  }
  /// One frame with the steering wheel turned toward angle (degrees, positive right) by a
  /// finger held on its rim; a turn of more than 30 degrees takes several frames.
  void SteerStep(float angle) {
    SteerControl& wheel = *Panel().steerControl;
    const engine::Vector2 centre{wheel.center_position.x, wheel.center_position.y};
    if (!wheel_held) {
      wheel_at = 90.0f;
      input.PointerDown(4, centre + engine::Vector2(0.0f, kWheelRim));
      GetWorld().Step();
      input.PointerMove(4, centre + engine::Vector2(0.0f, kWheelRim + 1.0f));
      wheel_held = true;
    }
    // Screen angles grow counter-clockwise; the wheel turns right when the finger goes clockwise.
    wheel_at -= std::clamp(angle - wheel.input_angle, -30.0f, 30.0f);
    const float rad = wheel_at * 3.14159265f / 180.0f;
    input.PointerMove(4, centre + engine::Vector2(kWheelRim * std::cos(rad), kWheelRim * std::sin(rad)));
    GetWorld().Step();
  }
  /// Lets go of the steering wheel.
  void ReleaseWheel() {
    if (!wheel_held) return;
    const SteerControl& wheel = *Panel().steerControl;
    input.PointerUp(4, engine::Vector2{wheel.center_position.x, wheel.center_position.y});
    wheel_held = false;
    GetWorld().Step();
  }
  /// Steers the moving car at the point (x, z) until its front is within reach metres of it,
  /// or until after_frame (called after every frame) says done; false when seconds ran out.
  bool DriveTo(float x, float z, float reach, float seconds, const std::function<bool()>& after_frame = {}) {
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02f); ++frame) {
      const engine::Transform& car = *Runtime()->select_car;
      const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
      const float dx = x - front.x;
      const float dz = z - front.z;
      if (dx * dx + dz * dz < reach * reach) return true;
      const engine::Vector3 f = car.Forward();
      // Signed heading error, positive when the point lies to the right.
      const float error = std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz) * 180.0f / 3.14159265f;
      SteerStep(std::clamp(error * 15.0f, -SteerControl::kMaxAngle, SteerControl::kMaxAngle));
      if (after_frame && after_frame()) return true;
    }
    return false;
  }

  static constexpr float kWheelRim = 120.0f;
  engine::Vector2 clutch_at;
  engine::Vector2 clutch_down_at;
  float clutch_down_t = 0.0f;
  float wheel_at = 90.0f;
  bool wheel_held = false;
};

}  // namespace s2test
