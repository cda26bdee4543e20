#pragma once

// Test support for the Subject 2 session: the teaching scene "LocalSubject2" started the way
// the executable starts it (the module's runtime factory), from a scene file and a teaching
// file written into the test's folder, with the fixture bundles of the scene start-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameManager.h"
#include "scene/MessageTemplates.h"
#include "scene/RuntimeEditor.h"
#include "scene/StartupTestScene.h"
#include "scene/TriggerData.h"
#include "subject2/Subject2Runtime.h"
#include "subject2/Subject2Scene.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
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
  const std::filesystem::path file =
      std::filesystem::path(DF_SOURCE_DIR) / "tests/fixtures" / std::string(folder) / std::string(name);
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
        std::filesystem::path(DF_SOURCE_DIR) / "data/Resources/Vehicles/20001" / std::string(name);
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

  engine::Vector2 clutch_at;
};

}  // namespace s2test
