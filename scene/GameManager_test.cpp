// The scene start-up frame by frame: fixture bundles built from text folders, scene files
// written by the scene record writer, the fixture teaching file, and a probe subject runtime.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/SpeechManager.h"
#include "app/services/DecompressZIP.h"
#include "app/services/FlowDataManager.h"
#include "hud/ActualCombatPanel.h"
#include "hud/ScrollMessage.h"
#include "hud/SessionHooks.h"
#include "persistence/entities/PersistentEntity.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/teaching/TextSpeech.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Templates.h"
#include "scene/DecalData.h"
#include "scene/MessageTemplates.h"
#include "scene/ModManager.h"
#include "scene/RemindManager.h"
#include "scene/ResetMsakS2.h"
#include "scene/RuntimeDecal.h"
#include "scene/RuntimeMessage.h"
#include "scene/StartupTestScene.h"
#include "scene/TriggerCheck.h"
#include "scene/TriggerData.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Setup.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/controls/GearsControl.h"

namespace {

using startuptest::StartupScene;

std::shared_ptr<PersistentEntity> Entity(std::int32_t id, std::int64_t prefab, std::string name) {
  auto entity = std::make_shared<PersistentEntity>();
  entity->instanceId = id;
  entity->prefabId = prefab;
  entity->name = std::move(name);
  entity->visible = true;
  entity->transform = LocalTransform({static_cast<float>(id), 0.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f});
  return entity;
}

std::shared_ptr<TriggerData> Polyline(std::int32_t id, std::int32_t usage) {
  auto record = std::make_shared<TriggerData>();
  record->instance_id = id;
  record->usage_tag = usage;
  record->width = 0.5f;
  record->height = 1.0f;
  record->points = std::vector<engine::Vector3>{{0, 0, 0}, {0, 0, 10}, {5, 0, 10}};
  return record;
}

/// The scene data of the fixture: three polylines (edge, boundary, edge), one decal, and
/// object 101 on the hidden list.
std::shared_ptr<GlobalData> DesignedData() {
  auto data = std::make_shared<GlobalData>(false);
  DesignData triggers{DesignType::Trigger, {}};
  for (const auto& [id, usage] : {std::pair{900, 3}, std::pair{901, 0}, std::pair{902, 3}}) {
    triggers.datas.push_back(AnyObject::Share(Polyline(id, usage)));
  }
  DesignData decals{DesignType::Decal, {}};
  auto decal = std::make_shared<DecalData>();
  decal->lcalscale = {2.0f, 1.0f, 2.0f};
  decals.datas.push_back(AnyObject::Share(decal));
  data->design_datas = RecordList<DesignData>{triggers, decals};
  data->school2_data.hidden_fields = RecordList<std::int32_t>{101};
  return data;
}

/// Writes a scene file: objects 100 (a tree), 101 (a shed with a kinematic body), 105,
/// whose asset is in no bundle, and the trigger regions 108 (a box) and 109.
std::filesystem::path WriteScene(const std::filesystem::path& file, std::shared_ptr<GlobalData> data,
                                 AnyObject roads = {}) {
  auto scene = std::make_shared<PersistentScene>();
  scene->version = "20220101";
  scene->entities = {Entity(100, 501, "TreeA"), Entity(101, 502, "Shed"), Entity(105, 599, "Missing"),
                     Entity(108, 508, "BoxRegion"), Entity(109, 509, "LineRegion")};
  if (data) scene->scene_data = AnyObject::Share(std::move(data));
  scene->roads_data = std::move(roads);
  const auto text = BinarySerializer::SerializeToString<PersistentScene>(scene);
  EXPECT_TRUE(text.has_value());
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text.value_or("");
  return file;
}

/// The recorded error voices: one text mapped to a built-in clip.
void WriteErrorVoices(const std::filesystem::path& resources) {
  std::filesystem::create_directories(resources / "ErrorVoice");
  std::ofstream(resources / "ErrorVoice/Error.json") << R"({"起步熄火": "ding", "中途熄火": "absent"})";
  std::filesystem::copy_file(testtree::SourceDir() / "data/Resources/AudioClips/ding.wav",
                             resources / "ErrorVoice/ding.wav");
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.StandardBundles();
    WriteErrorVoices(scene.ResourcesFolder());
    GameContext::TeachFile = (StartupScene::kSceneFiles / "../teaching/current_20210501.txt").string();
    SubjectInfo::current.subject_type = DataType::SubjectType::Subject2;
  }
  engine::SceneObject* Registered(std::int32_t id) {
    return RuntimeResources::Instance ? RuntimeResources::Instance->GetEntityByID(id, true) : nullptr;
  }

  /// Loads the Subject 2 scene of a package with its scene file cut in half; the dialog shown.
  std::string LoadSceneCutShort(const std::string& package) {
    const std::filesystem::path file =
        WriteScene(std::filesystem::path(package) / "subject2/scene.txt", DesignedData());
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    GameContext::SceneFile = file.string();
    std::string shown;
    RuntimeContext::ShowDialog = [&shown](const std::string& text, void*, bool, RuntimeContext::DialogDone) {
      shown = text;
    };
    scene.Load("LocalSubject2");
    scene.GetWorld().Step();
    return shown;
  }

  StartupScene scene;
  engine::LogCapture log;
};

TEST_F(Startup, FirstFrameBuildsTheWholeSceneWithoutRoads) {
  GameContext::SceneFile = WriteScene(scene.Persistent() / "designed.txt", DesignedData()).string();
  scene.Load("LocalSubject2");
  EXPECT_EQ(scene.calls, (std::vector<std::string>{"Awaked"}));
  EXPECT_EQ(CarStateInfo::Instance->SelectCar.Get(), nullptr);

  scene.GetWorld().Step();  // frame 1: the start step runs the whole start-up
  ASSERT_EQ(scene.calls, (std::vector<std::string>{"Awaked", "OnSceneLoaded playing=1"}));
  EXPECT_EQ(scene.triggers_at_loaded, 3) << "polylines exist before the subject's scene-loaded step";

  // Car: created under the anchor, registered, bound to the facade.
  engine::SceneObject* car = GameManager::Instance->select_car.Get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(&CarStateInfo::Instance->SelectCar->GetTransform(), &car->GetTransform());
  EXPECT_EQ(car->GetTransform().Parent(), &GameManager::Instance->playerCar->GetTransform());
  EXPECT_EQ(RuntimeResources::Instance->entityCar->PrefabId, 1);
  EXPECT_EQ(RuntimeEditor::Instance->select_car.Get(), &car->GetTransform());

  // Entities: the undeliverable one skipped, the hidden one hidden, bodies made dynamic.
  ASSERT_NE(Registered(100), nullptr);
  ASSERT_NE(Registered(101), nullptr);
  EXPECT_EQ(Registered(105), nullptr);
  EXPECT_TRUE(log.Contains("Result Prefab is Null Id = 599"));
  EXPECT_FALSE(Registered(101)->ActiveSelf()) << "hidden_fields of the loaded scene apply";
  EXPECT_TRUE(Registered(100)->ActiveSelf());
  EXPECT_FALSE(Registered(101)->GetComponentInChildren<engine::Rigidbody>(true)->IsKinematic());

  // Polylines named by usage, registered; the decal built from the level bundle's atlas.
  std::vector<std::string> names;
  for (const std::int32_t id : {900, 901, 902}) names.push_back(Registered(id)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"道路边线0", "触发边界0", "道路边线1"}));
  const auto decals = scene.GetWorld().FindObjectsOfType<RuntimeDecal>(true);
  ASSERT_EQ(decals.size(), 1u);
  EXPECT_EQ(decals[0]->Owner().Name(), "贴花1");
  EXPECT_NE(decals[0]->sprite, nullptr);
  EXPECT_NE(decals[0]->material, nullptr);

  // Trigger regions read with their component from the bundle; editing aids off with the
  // scene's materials, the flashing one shared with the polylines.
  const RuntimeResources& registry = *RuntimeResources::Instance;
  ASSERT_NE(registry.flash_material, nullptr);
  EXPECT_EQ(RuntimeContext::flash_mat, registry.flash_material);
  EXPECT_EQ(Registered(900)->GetComponent<GroupTrigger>()->flash_material, registry.flash_material);
  for (const auto& [id, material] :
       {std::pair{108, registry.box_trigger_mat}, std::pair{109, registry.flash_material}}) {
    const TriggerCheck* region = registry.GetTriggerByID(id);
    ASSERT_NE(region, nullptr) << id;
    EXPECT_EQ(region->customIID, 20400 + id);
    EXPECT_TRUE(region->检测轮胎);
    const auto* renderer = region->Owner().GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_EQ(renderer->SharedMaterial(), material) << id;
  }

  // Host, teaching data, voices, bundles.
  EXPECT_EQ(RuntimeEditor::scene_data->school2_data.hidden_fields->size(), 1u);
  EXPECT_TRUE(TeachingData::Instance()->GetFirstSubject() != nullptr);
  EXPECT_EQ(GameContext::teaching_audios.count("起步熄火"), 1u);
  EXPECT_EQ(GameContext::teaching_audios.count("中途熄火"), 0u);
  EXPECT_TRUE(RuntimeContext::loaded_abs().contains("local_resource"));
  EXPECT_TRUE(RuntimeContext::loaded_abs().contains("level_depends"));
  EXPECT_TRUE(RuntimeContext::loaded_abs().contains("20001"));

  // Frames 2 and 3: play is on but the loading panel has not closed.
  scene.GetWorld().Step(2);
  EXPECT_EQ(scene.calls.size(), 2u);
  GameManager::Instance->ImmediatelyPlay();
  scene.GetWorld().Step();
  EXPECT_EQ(scene.calls.back(), "RunUpdate");
}

// The start-up only notes where each recorded prompt lies; the first time one is needed it is
// read and heard in full.
TEST_F(Startup, ErrorVoicesAreDecodedWhenFirstSpoken) {
  GameContext::SceneFile = WriteScene(scene.Persistent() / "designed.txt", DesignedData()).string();
  scene.Load("LocalSubject2");
  scene.GetWorld().Step();
  ASSERT_EQ(GameContext::teaching_audios.count("起步熄火"), 1u);
  const std::shared_ptr<engine::AudioClip> stored = GameContext::teaching_audios.at("起步熄火");
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(stored->IsLoaded()) << "decoded in the load frame";

  engine::SceneObject& speaker = engine::SceneObject::Create("Speech");
  auto& source = speaker.AddComponent<engine::AudioSource>();
  auto& speech = speaker.AddComponent<SpeechManager>();
  speech.SetAudioSource(&source);
  speech.Speak(GameContext::RecordedClip("起步熄火"));
  scene.GetWorld().Step();
  EXPECT_TRUE(source.IsPlaying());
  ASSERT_EQ(source.Clip(), stored);
  EXPECT_TRUE(stored->IsLoaded());
  const auto ding = engine::AudioClip::LoadFile(testtree::SourceDir() / "data/Resources/AudioClips/ding.wav");
  ASSERT_NE(ding, nullptr);
  EXPECT_EQ(stored->Samples(), ding->Samples());
  EXPECT_EQ(stored->Frequency(), ding->Frequency());
  EXPECT_GT(stored->Length(), 0.0f);
}

TEST_F(Startup, SavedRoadsDelayTriggersAndDecalsByTwoFrames) {
  GameContext::SceneFile = WriteScene(scene.Persistent() / "roads.txt", DesignedData(),
                                      AnyObject::Box(TextSpeech(1, "road", "net")))
                               .string();
  scene.Load("LocalSubject2");
  const auto polylines = [&] { return scene.GetWorld().FindObjectsOfType<GroupTrigger>(true).size(); };

  scene.GetWorld().Step();  // frame 1: start-up complete, content queued
  EXPECT_EQ(scene.calls.back(), "OnSceneLoaded playing=1");
  EXPECT_EQ(scene.triggers_at_loaded, 0);
  EXPECT_EQ(ModManager::Instance->action_queue.size(), 1u) << "the trigger and decal action waits";
  int loaded_events = 0;
  const auto subscription = RuntimeResources::GroupTriggerLoaded.Add([&](GroupTrigger&) { ++loaded_events; });

  scene.GetWorld().Step();  // frame 2: the road action
  EXPECT_TRUE(log.Contains("road network, which is not loaded"));
  EXPECT_EQ(polylines(), 0u);
  scene.GetWorld().Step();  // frame 3: triggers and decals
  EXPECT_EQ(polylines(), 3u);
  EXPECT_EQ(loaded_events, 3);
  EXPECT_EQ(scene.GetWorld().FindObjectsOfType<RuntimeDecal>(true).size(), 1u);
  RuntimeResources::GroupTriggerLoaded.Remove(subscription);
}

TEST_F(Startup, MissingSceneFileStillReachesTheSceneLoadedStep) {
  GameContext::SceneFile = (scene.Persistent() / "absent.txt").string();
  SubjectInfo::current.subject_type = DataType::SubjectType::Subject3;
  const auto teaching = std::make_shared<TeachingData>();
  TeachingData::SetInstance(teaching);
  scene.Load("LocalSubject3");
  scene.GetWorld().Step();
  EXPECT_EQ(scene.calls.back(), "OnSceneLoaded playing=1");
  ASSERT_NE(RuntimeEditor::scene_data, nullptr) << "defaults stand in";
  EXPECT_TRUE(RuntimeEditor::Instance->Subject3);
  EXPECT_TRUE(RuntimeEditor::roads_data.IsNull());
  EXPECT_EQ(TeachingData::Instance(), teaching) << "a Subject 3 scene reads no teaching file";
}

// A scene file cut short would open an empty world that looks like a session: the learner
// is told and shown the way home, and the built-in package is marked to be unpacked again.
TEST_F(Startup, ADamagedSceneFileIsSaidAndTheBuiltInPackageIsUnpackedAgain) {
  PathIndicates& paths = FlowDataManager::Instance().PathIndicate;
  if (paths.PkgL.empty()) paths.CheckEstablish();
  const std::string pkg_l = paths.PkgL;  // the hub is replaced by the scene load
  ASSERT_FALSE(pkg_l.empty());
  EXPECT_EQ(LoadSceneCutShort(pkg_l),
            std::string(GameManager::kDamagedSceneText) + GameManager::kRepairBuiltinText);
  EXPECT_TRUE(DecompressZIP::IsExtractionPending(pkg_l));
  EXPECT_TRUE(log.Contains("subject2/scene.txt is damaged"));
}

// The same in a downloaded package: it is marked, so that home removes it and tells the
// learner to download it again.
TEST_F(Startup, ADamagedSceneFileOfTheDownloadedPackageMarksItDamaged) {
  PathIndicates& paths = FlowDataManager::Instance().PathIndicate;
  if (paths.PkgN.empty()) paths.CheckEstablish();
  const std::string pkg_n = paths.PkgN;
  ASSERT_FALSE(pkg_n.empty());
  EXPECT_EQ(LoadSceneCutShort(pkg_n),
            std::string(GameManager::kDamagedSceneText) + GameManager::kRepairDownloadText);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(pkg_n) / FlowDataManager::kDamagedMarker));
  std::filesystem::remove_all(pkg_n);
}

TEST_F(Startup, SecondSceneReusesTheLiveBundles) {
  GameContext::SceneFile = WriteScene(scene.Persistent() / "plain.txt", nullptr).string();
  scene.Load("LocalSubject2");
  scene.GetWorld().Step();
  const auto global = GameContext::global_ab;
  const auto levels = GameContext::levels_ab;
  const auto car_bundle = GameContext::selcar_ab;
  // Files gone: a second scene must not need them while the handles are live.
  std::filesystem::remove_all(scene.Streaming() / "AssetBuddles");

  scene.calls.clear();
  scene.Load("LocalSubject2");
  scene.GetWorld().Step();
  EXPECT_EQ(scene.calls, (std::vector<std::string>{"Awaked", "OnSceneLoaded playing=1"}));
  EXPECT_EQ(GameContext::global_ab, global);
  EXPECT_EQ(GameContext::levels_ab, levels);
  EXPECT_EQ(GameContext::selcar_ab, car_bundle);
  EXPECT_NE(GameManager::Instance->select_car.Get(), nullptr);
  EXPECT_NE(Registered(100), nullptr);
  EXPECT_EQ(scene.GetWorld().FindObjectsOfType<RuntimeMessage>(true).size(), 1u)
      << "the scene's outputs leave with their scene";
  EXPECT_EQ(scene.GetWorld().FindObjectsOfType<ScrollMessage>(true).size(), 1u);
}

TEST_F(Startup, ReleasedBundleSkipsItsObjectsAndTheSceneCompletes) {
  GameContext::SceneFile = WriteScene(scene.Persistent() / "plain.txt", nullptr).string();
  scene.Load("LocalSubject2");
  scene.GetWorld().Step();
  GameContext::levels_ab->Unload(true);  // as a session exit would, without forgetting it

  scene.calls.clear();
  scene.Load("LocalSubject2");
  scene.GetWorld().Step();
  EXPECT_EQ(scene.calls.back(), "OnSceneLoaded playing=1") << "no frame waits for an answer";
  EXPECT_TRUE(log.Contains("在本地库中找到的level_depends--是空的"));
  EXPECT_EQ(Registered(100), nullptr);
}

TEST_F(Startup, RegistrationAndStartUpFillTheSeamsBelow) {
  using ManagerTools::TypeFullName;
  EXPECT_EQ(engine::BundleComponentRegistry::Find("TriggerCheck"), nullptr);
  GameContext::SceneFile = WriteScene(scene.Persistent() / "plain.txt", nullptr).string();
  scene.Load("LocalSubject2");

  // Registration: the bundle kinds of the teaching scenes and the message templates.
  for (const char* type : {"TriggerCheck", "PrefabItem", "Drivetrain", "Setup"}) {
    EXPECT_NE(engine::BundleComponentRegistry::Find(type), nullptr) << type;
  }
  for (const std::string& type :
       {TypeFullName<RuntimeMessage>(), TypeFullName<RemindManager>(), TypeFullName<ResetMsakS2>()}) {
    EXPECT_TRUE(engine::Templates::Get(MessageTemplates::Key(type))) << type;
  }
  scene.GetWorld().Step();

  // The scene's outputs: the message line (hidden until used), the reminder, the reset mask.
  ASSERT_NE(RuntimeMessage::Instance.Get(), nullptr);
  EXPECT_FALSE(RuntimeMessage::Instance->Owner().ActiveSelf());
  EXPECT_EQ(scene.GetWorld().FindObjectsOfType<RemindManager>(true).size(), 1u);
  EXPECT_NE(UIPanelManager::Instance().ShowActivateAnnularViewUI<ResetMsakS2>(), nullptr);

  // The car's context: vehicle, gearbox, bundle texts, and the hooks of the panels.
  VehicleContext& vehicle = VehicleContext::Current();
  EXPECT_EQ(vehicle.vehicle_id, "20001");
  EXPECT_EQ(vehicle.engine_cfg, "manual_gear");
  EXPECT_NE(vehicle.VehicleText("manual_gear.txt").value_or("").find("bundle parameter file"),
            std::string::npos);
  vehicle.ShowScrollMessage("请系好安全带");
  EXPECT_EQ(ScrollMessage::Instance->last_msg_text, "请系好安全带");
  ASSERT_TRUE(vehicle.set_engine_indicator);
  EXPECT_TRUE(vehicle.set_mirror_pictures);

  // The scene's session hooks.
  SessionHooks& hooks = SessionHooks::Current();
  hooks.SetCameraAngle(1);
  EXPECT_EQ(CarCameras::Instance->mycamera, CarCameras::Cameras::TouchMove);
  hooks.SetCameraAngle(0);
  EXPECT_EQ(CarCameras::Instance->mycamera, CarCameras::Cameras::DriverLook);
  hooks.RestartSubject2();
  EXPECT_EQ(scene.calls.back(), "OnSceneLoaded playing=1");
  EXPECT_EQ(scene.calls.size(), 3u);
  const auto levels = GameContext::levels_ab;
  hooks.UnloadAllBundles();
  EXPECT_TRUE(RuntimeContext::loaded_abs().empty());
  EXPECT_EQ(GameContext::levels_ab, nullptr);
  EXPECT_FALSE(levels->IsLoaded());

  // A later car selection reaches the input table and the car's context.
  GameContext::SetSelectCar(20001, true);
  EXPECT_TRUE(InputMapping::autoClutch);
  EXPECT_EQ(vehicle.engine_cfg, "auto_gear");
}

/// The gearbox preference through the real start-up: input table, parameter file, lever.
struct GearCase {
  std::uint8_t gears_type;
  bool automatic;
  const char* file;
  bool override_file;
};

class StartupGearbox : public Startup, public ::testing::WithParamInterface<GearCase> {};

TEST_P(StartupGearbox, PreferenceChoosesTheCar) {
  const GearCase& c = GetParam();
  auto preference = FlowDataManager::Instance().GetCurrentPreference();
  preference->gearsType = c.gears_type;
  FlowDataManager::Instance().SaveCurrentPreference(preference);
  std::filesystem::path override_path;
  if (c.override_file) {
    const std::string name = std::string("trainer") + (c.automatic ? "_autogear" : "_manual");
    override_path = std::filesystem::path(FlowDataManager::Instance().PathIndicate.PkgN) / "InputTxt" / name /
                    (name + ".txt");
    std::filesystem::create_directories(override_path.parent_path());
    std::ofstream(override_path) << "; school override\n[body]\n";
  }
  GameContext::SceneFile = WriteScene(scene.Persistent() / "plain.txt", nullptr).string();
  scene.Load("LocalSubject2");
  scene.GetWorld().Step();

  EXPECT_EQ(InputMapping::autoClutch, c.automatic);
  EXPECT_EQ(GameContext::Automatic, c.automatic);
  EXPECT_EQ(VehicleContext::Current().engine_cfg, c.file);
  ActualCombatPanel* panel = ActualCombatPanel::Instance.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->AT->Owner().ActiveSelf(), c.automatic);
  EXPECT_EQ(panel->MTx->Owner().ActiveSelf(), !c.automatic);

  // The car's set-up read its parameter file when the start-up bound the car.
  engine::SceneObject* car = GameManager::Instance->select_car.Get();
  ASSERT_NE(car, nullptr);
  const ::Setup* setup = car->GetComponent<::Setup>();
  ASSERT_NE(setup, nullptr) << "the car bundle names the set-up";
  if (c.override_file) {
    EXPECT_EQ(setup->currentFilePath, override_path.string());
    EXPECT_NE(setup->setupFileText.find("school override"), std::string::npos);
  } else {
    EXPECT_EQ(setup->currentFilePath, std::string(c.file) + ".txt");
    const char* marker = c.automatic ? "bundle parameter file: automatic" : "bundle parameter file: manual";
    EXPECT_NE(setup->setupFileText.find(marker), std::string::npos) << "read from the vehicle bundle";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupGearbox,
                         ::testing::Values(GearCase{0, true, "auto_gear", false},
                                           GearCase{1, false, "manual_gear", false},
                                           GearCase{0, true, "auto_gear", true},
                                           GearCase{1, false, "manual_gear", true}),
                         [](const ::testing::TestParamInfo<GearCase>& info) {
                           return std::string(info.param.automatic ? "Automatic" : "Manual") +
                                  (info.param.override_file ? "SchoolFile" : "BundleFile");
                         });

}  // namespace
