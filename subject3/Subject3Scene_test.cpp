/*
 * Loads the road-test scene through the factory that Subject3Scene registers and checks the
 * session from start-up to result upload. RoadScene writes a scene file and a teaching file, loads
 * the scene and turns play on; the test fixture adds a local HTTP server and moves the car from
 * region to region. Assertions then read the live Subject3Runtime, its logic and the session
 * hooks. Those hooks, the current subject and the runtime's references are process-wide, so each
 * test has to leave them cleared for the next one.
 */
#include "subject3/Subject3Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/AppTestScene.h"
#include "app/services/SubjectInfo.h"
#include "app/services/SubjectReportData.h"
#include "hud/SessionHooks.h"
#include "hud/SettlementPanel.h"
#include "persistence/entities/PersistentEntity.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/teaching/GlobalData.h"
#include "platform/base/Settings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scene/GameManager.h"
#include "scene/MessageTemplates.h"
#include "scene/RuntimeEditor.h"
#include "scene/StartupTestScene.h"
#include "scene/TriggerCheck.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/Subject3Runtime.h"
#include "tests/support/TestHttpServer.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"

namespace {

// The fixture bundle's box trigger region.
constexpr std::int64_t kRegionPrefab = 508;

// The type travels in instanceTag; the name is only "R" and the id, such as "R301", which is no
// trigger name. The last vector is the scale: 6 across, 2 high and 4 along the route.
std::shared_ptr<PersistentEntity> Region(std::int32_t id, std::int32_t type, engine::Vector3 at) {
  auto entity = std::make_shared<PersistentEntity>();
  entity->instanceId = id;
  entity->instanceTag = type;
  entity->prefabId = kRegionPrefab;
  entity->name = "R" + std::to_string(id);
  entity->visible = true;
  entity->transform = LocalTransform(at, {}, {6.0f, 2.0f, 4.0f});
  return entity;
}

class RoadScene : public startuptest::StartupScene {
 public:
  RoadScene() {
    StandardBundles();
    MessageTemplates::Register();
    SubjectInfo::current.subject_type = DataType::SubjectType::Subject3;
  }
  // Runs before the base class takes the world down. The hooks and static references would
  // otherwise stay set for the next test in the same process.
  ~RoadScene() {
    Subject3Runtime::ResetStatics();
    Subject3Config::SetInstance(nullptr);
    SessionHooks& hooks = SessionHooks::Current();
    hooks.subject3_live = nullptr;
    hooks.restart_subject3 = nullptr;
    hooks.subject3_score_residue = nullptr;
    hooks.subject3_groups = nullptr;
  }

  /// Writes a route (start, pull over, final stop) and its teaching file and starts the
  /// road-test scene the way the executable does.
  void Start(bool exam) {
    // Has to be set before the scene loads, because the session's first restart already follows
    // the mode: an exam opens with the light exam and play off.
    SubjectInfo::current.isExam = exam;
    auto scene = std::make_shared<PersistentScene>();
    scene->version = "20220101";
    // The tags index the trigger table: 0 is the start, 16 pull over, 17 the final stop. Only the
    // start and the final stop get settings below, so pull over also covers an item without any.
    scene->entities = {Region(300, 0, {0, 0, 5}), Region(301, 16, {0, 0, 60}), Region(302, 17, {0, 0, 120})};
    scene->scene_data = AnyObject::Share(std::make_shared<GlobalData>(true));
    const auto scene_text = BinarySerializer::SerializeToString<PersistentScene>(scene);
    // A failed ASSERT leaves only this helper, not the calling test, which is why the tests check
    // the runtime for null after calling Start.
    ASSERT_TRUE(scene_text.has_value());

    auto config = std::make_shared<Subject3Config>();
    auto start = std::make_shared<RoadEditSubject>();
    start->m_SubjectName = "车辆起步";
    auto stop = std::make_shared<RoadEditSubject>();
    stop->m_SubjectName = "终点停车";
    config->subjects = RecordList<std::shared_ptr<RoadEditSubject>>{start, stop};
    const auto teaching_text = BinarySerializer::SerializeToString<Subject3Config>(config);
    ASSERT_TRUE(teaching_text.has_value());

    std::filesystem::create_directories(Persistent());
    std::ofstream(Persistent() / "s3scene.txt", std::ios::binary) << *scene_text;
    // The teaching file carries a version and save-time header before the serialised text, while
    // the scene file is the bare text. Both streams are temporaries, so the files are flushed and
    // closed before the scene load reads them.
    std::ofstream(Persistent() / "s3teach.txt", std::ios::binary)
        << "Version = 20220101; SaveTime = " << *teaching_text;
    GameContext::SceneFile = (Persistent() / "s3scene.txt").string();
    GameContext::TeachFile = (Persistent() / "s3teach.txt").string();
    TeachingScenes::RuntimeFactories runtimes;
    Subject3Scene::Register(runtimes);
    TeachingScenes::Register(GetWorld(), std::move(runtimes));
    ASSERT_TRUE(GetWorld().Scenes().LoadScene(TeachingScenes::kSubject3));
    // The first step lets the scene load before play is switched on. The 0.1 seconds after that
    // contain the first played frame, the one that performs the waiting restart and creates the
    // logic.
    GetWorld().Step();
    if (GameManager* manager = GameManager::Instance.Get()) manager->ImmediatelyPlay();
    Seconds(0.1f);
  }
};

// A panel that was never created and one that exists but is hidden both read as not shown.
bool ResultShown() {
  const UIPanelBaseView* panel =
      UIPanelManager::Instance().Find(ManagerTools::TypeFullName<SettlementPanel>());
  return panel != nullptr && panel->Owner().ActiveInHierarchy();
}

class Subject3SceneTest : public ::testing::Test {
 protected:
  // Must precede scene.Start: whether a result will be reported is settled at restart, by the user
  // signed in at that moment.
  void SetUp() override { ASSERT_TRUE(apptest::ServeResultUploads(server, scene.State(), "u3")); }
  void TearDown() override {
    engine::Settings::Unset("server.base_url");
    SubjectReportData::Instance().SetSignificancecConfiguration();
  }
  /// Puts the car at z on the route and lets a few frames run.
  void DriveTo(float z) {
    // Jumps instead of driving, so regions between the old and the new place are not touched.
    // Transform and body are both set to keep the two positions in agreement.
    engine::SceneObject* car = CarStateInfo::Instance->SelectCar.Get();
    ASSERT_NE(car, nullptr);
    car->GetTransform().SetPosition({0.0f, 0.0f, z});
    if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetPosition({0.0f, 0.0f, z});
    scene.Seconds(0.1f);
  }

  // The server goes before the scene: it must outlive the World's kept-alive connections.
  engine::TestHttpServer server;
  RoadScene scene;
};

TEST_F(Subject3SceneTest, StartUpTypesTheRouteReadsItsSettingsAndRestartsOnTheFirstPlayedFrame) {
  scene.Start(false);
  Subject3Runtime* runtime = Subject3Runtime::Instance.Get();
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(runtime->m_RuntimeTriggers.size(), 3u);
  EXPECT_EQ(runtime->GetTriggerTypeByID(301), 16);
  EXPECT_NE(runtime->GetConfigByName("终点停车"), nullptr);
  ASSERT_NE(runtime->Logic(), nullptr);
  const Subject3RTLogic& logic = *runtime->Logic();
  EXPECT_FALSE(logic.m_Complete);
  // Three triggers but two entries: the start trigger is already the current item, so only pull
  // over and the final stop are still waiting to be reached.
  EXPECT_EQ(logic.m_CheckList.size(), 2u);
  ASSERT_NE(logic.CurrentAction(), nullptr);
  EXPECT_EQ(logic.CurrentAction()->m_CurStep, 0);
  // The car stands on the start trigger.
  const engine::SceneObject* car = CarStateInfo::Instance->SelectCar.Get();
  ASSERT_NE(car, nullptr);
  EXPECT_NEAR(car->GetTransform().Position().z, 5.0f, 0.01f);

  // The result views reach the session through the hooks its start-up filled.
  SessionHooks& hooks = SessionHooks::Current();
  EXPECT_TRUE(hooks.Subject3Live());
  EXPECT_EQ(hooks.Subject3ScoreResidue(), 100);
  // Groups cover items that have begun. The two stops ahead are not listed yet, which leaves the
  // start alone.
  ASSERT_EQ(hooks.Subject3Groups().size(), 1u);
  EXPECT_EQ(hooks.Subject3Groups().front().name, "车辆起步");
}

TEST_F(Subject3SceneTest, ExamOpensWithTheLightExamAndPlayOff) {
  scene.Start(true);
  Subject3Runtime* runtime = Subject3Runtime::Instance.Get();
  ASSERT_NE(runtime, nullptr);
  ASSERT_NE(runtime->Logic(), nullptr);
  EXPECT_FALSE(RuntimeApplication::IsPlaying);
  // While the light exam runs the road judging does nothing.
  scene.Seconds(1.0f);
  // The current item is still the first in the list after a whole second, so no trigger or
  // completion has moved the session on.
  EXPECT_EQ(runtime->Logic()->CurrentAction(), runtime->Logic()->m_ActionList.front().get());
}

TEST_F(Subject3SceneTest, ScriptedPracticeRunsTheRouteShowsTheResultAndUploadsIt) {
  scene.Start(false);
  Subject3Runtime* runtime = Subject3Runtime::Instance.Get();
  ASSERT_NE(runtime, nullptr);
  ASSERT_TRUE(runtime->isUserReportData);
  // The fixture regions count tyres and bring no shape, nor does the stand-in car: this
  // route's regions are boxes that count the car's body.
  for (auto& [id, trigger] : runtime->m_RuntimeTriggers) {
    trigger->Owner().GetComponent<TriggerCheck>()->检测轮胎 = false;
    trigger->Owner().AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  }
  engine::SceneObject& car = *CarStateInfo::Instance->SelectCar;
  car.SetTag(std::string(TriggerCheck::kPlayerTag));
  car.AddComponent<engine::BoxCollider>().SetSize({1.8f, 1.5f, 4.4f});
  scene.Seconds(0.1f);
  Subject3RTLogic& logic = *runtime->Logic();
  DriveTo(60.0f);
  // Finished items stay in m_ActionList and the new one is appended: one item at the start, two
  // after z 60, three after z 120. The groups read later keep that order, so index 1 is pull over.
  ASSERT_EQ(logic.m_ActionList.size(), 2u);
  EXPECT_EQ(logic.CurrentAction()->m_CurStep, 16);
  DriveTo(120.0f);
  ASSERT_EQ(logic.m_ActionList.size(), 3u);
  ASSERT_EQ(logic.CurrentAction()->m_CurStep, 17);
  // The final stop has been judged complete: the next frame ends the session.
  logic.CurrentAction()->m_Completed = true;
  scene.Seconds(0.1f);
  EXPECT_TRUE(logic.m_Complete);
  EXPECT_TRUE(ResultShown());
  EXPECT_FALSE(CarStateInfo::Instance->StateEngine());

  const auto groups = SessionHooks::Current().Subject3Groups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1].name, "靠边停车");
  // The upload crosses a real socket, so the wait is bounded by wall-clock time and not by
  // simulated seconds. The further 0.2 seconds give a second, unwanted post the chance to appear
  // before the count of one is checked.
  ASSERT_TRUE(
      scene.StepUntilRealtime([this] { return !server.RequestsTo("/index/question/examresult2").empty(); }));
  scene.Seconds(0.2f);
  const auto posts = server.RequestsTo("/index/question/examresult2");
  ASSERT_EQ(posts.size(), 1u);
  std::map<std::string, std::string> form;
  for (const auto& [name, value] : posts[0].form) form[name] = value;
  EXPECT_EQ(form["score"], std::to_string(SessionHooks::Current().Subject3ScoreResidue()));
  int marks = 0;
  EXPECT_EQ(form["desc"], logic.GetCombinedError(marks, true));
  // Times are whole seconds, so a short run may start and end in the same one; equality has to
  // pass.
  EXPECT_LE(std::stoll(form["start_time"]), std::stoll(form["end_time"]));
}

TEST_F(Subject3SceneTest, ExamFailingPastItsFailMarksShowsNoResultAndUploadsNothing) {
  scene.Start(true);
  Subject3Runtime* runtime = Subject3Runtime::Instance.Get();
  ASSERT_NE(runtime, nullptr);
  Subject3RTLogic& logic = *runtime->Logic();
  // The light exam hands over to the road part.
  RuntimeApplication::IsPlaying = true;
  CarStateInfo& car = *CarStateInfo::Instance;
  // The engine is off for some frames first, so that switching the power on below is seen as a new
  // start. With gear 3 engaged and the start button held, that start counts as starting in gear
  // and fails the exam.
  car.SetStateEngine(false);
  scene.Seconds(0.1f);
  car.SetStateGear(3);
  car.carController->startEngineInput = true;
  car.drivetrain->engine_inout.enginePowerOn = 1;
  scene.Seconds(0.1f);
  EXPECT_TRUE(logic.IsFailed());
  EXPECT_TRUE(logic.m_Complete);
  EXPECT_FALSE(ResultShown());
  EXPECT_FALSE(car.StateEngine());
  scene.Seconds(1.0f);
  // The extra simulated second leaves time for a post to show up, so an empty list means more than
  // looking too early.
  EXPECT_TRUE(server.RequestsTo("/index/question/examresult2").empty());
}

}  // namespace
