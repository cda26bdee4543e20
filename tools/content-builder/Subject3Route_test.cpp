// Our school's road-test route and light exam, built from content/school/subject3 and run
// through the real "LocalSubject3" start-up.
#include "tools/content-builder/Subject3Route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "app/framework/FrameworkTestScene.h"
#include "app/framework/GameContext.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/MediaTestClips.h"
#include "hud/HudTestScene.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Image.h"
#include "roads/RoadsModule.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RouteType.h"
#include "subject3/LightGroupDataManager.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/LightGroupPanelTemplate.h"
#include "subject3/LightHint.h"
#include "subject3/NormalConfig.h"
#include "subject3/Subject3ActionChangeLane.h"
#include "subject3/Subject3ActionCrossTurn.h"
#include "subject3/Subject3ActionGearChange.h"
#include "subject3/Subject3ActionMetting.h"
#include "subject3/Subject3ActionOvertake.h"
#include "subject3/Subject3ActionRegionLimit.h"
#include "subject3/Subject3ActionStarting.h"
#include "subject3/Subject3ActionStop.h"
#include "subject3/Subject3ActionStraightLine.h"
#include "subject3/Subject3ActionTurnBack.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3TestRoute.h"
#include "subject3/TransformInfo.h"
#include "tests/support/TestTree.h"
#include "tools/content-builder/LightExamConfig.h"
#include "tools/content-builder/Subject3Roads.h"

namespace {

/// The route's first look point's trigger.
constexpr std::int32_t kLookTrigger = 850;

namespace fs = std::filesystem;
using s3route::RouteScene;

// Tests read the shipped sources here and never write to them; changed copies go into temporary
// folders.
const fs::path kRouteSources = testtree::SourceDir() / "content/school/subject3";

// Binary mode hands the parser the bytes as stored, Chinese text included. A file that cannot be
// opened gives an empty text, so the parser decides what the caller gets.
engine::Json ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return engine::ParseJsonBounded(text);
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the
// builder can read the whole file straight afterwards.
void WriteJson(const fs::path& file, const engine::Json& value) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << value.dump(1);
}

/// The road library's start-up registration, as the application makes it, for one test.
struct RoadsRegistered {
  // Resetting before registering gives the test the same start whatever ran earlier in the
  // process; the destructor then clears the registration for the next test.
  RoadsRegistered() {
    RoadsModule::ResetForTests();
    RoadsModule::Register();
  }
  ~RoadsRegistered() { RoadsModule::ResetForTests(); }
};

/// The route rig started on the files the builder wrote.
class BuiltRoute : public RouteScene {
 public:
  // Must run before StartBuilt, which loads the two paths set here. Both files go under the rig's
  // own persistent folder, and the result is that of the builder's Write.
  bool Build() {
    scene_file = Persistent() / "built/subject3/scene.txt";
    teaching_file = Persistent() / "built/subject3/teaching.txt";
    PackageSpeeches speeches;
    const bool built =
        Subject3Route::Write(kRouteSources / "route.json", scene_file, teaching_file, speeches);
    // Taken here because the collected speeches are local and gone once Build returns.
    speech_count = speeches.All().size();
    return built;
  }
  // The exam flag and both file paths are globals, so they are set before the scene loads. A
  // failed load leaves this function alone, not the test that called it; the tests therefore check
  // the runtime and the action list themselves.
  void StartBuilt(bool exam) {
    SubjectInfo::current.isExam = exam;
    GameContext::SceneFile = scene_file.string();
    GameContext::TeachFile = teaching_file.string();
    TeachingScenes::RuntimeFactories runtimes;
    // The subject's factory has to be in the table before the table is moved into the scene
    // registration on the next line; after that move runtimes must not be used.
    Subject3Scene::Register(runtimes);
    TeachingScenes::Register(GetWorld(), std::move(runtimes));
    ASSERT_TRUE(GetWorld().Scenes().LoadScene(TeachingScenes::kSubject3));
    // One step runs between the load and the look-up of the manager, and a null instance is simply
    // passed over.
    GetWorld().Step();
    if (GameManager* manager = GameManager::Instance.Get()) manager->ImmediatelyPlay();
    Seconds(0.1f);
  }

  fs::path scene_file;
  fs::path teaching_file;
  std::size_t speech_count = 0;
};

class BuiltRouteTest : public ::testing::Test {
 protected:
  // Declared before the scene, so the registration is made first and undone last: it holds for the
  // rig's whole life.
  RoadsRegistered roads;
  BuiltRoute scene;
};

/// The class the item factory must make for each item type.
bool MadeAs(int type, Subject3ActionNormal* item) {
  switch (type) {
    case 1:
      return dynamic_cast<Subject3ActionStraightLine*>(item) != nullptr;
    case 2:
      return dynamic_cast<Subject3ActionGearChange*>(item) != nullptr;
    case 3:
      return dynamic_cast<Subject3ActionOvertake*>(item) != nullptr;
    case 4:
      return dynamic_cast<Subject3ActionChangeLane*>(item) != nullptr;
    case 5:
      return dynamic_cast<Subject3ActionMetting*>(item) != nullptr;
    case 6:
      return dynamic_cast<Subject3ActionTurnBack*>(item) != nullptr;
    case 7:
    case 8:
      return dynamic_cast<Subject3ActionCrossTurn*>(item) != nullptr;
    case 16:
    case 17:
      return dynamic_cast<Subject3ActionStop*>(item) != nullptr;
    default:
      return dynamic_cast<Subject3ActionRegionLimit*>(item) != nullptr;
  }
}

// Checks go from the outside in: the baked network, the runtime's trigger and settings tables, the
// look point, the logic's lists, and last the factory. The null and size checks that later lines
// depend on are ASSERTs, so a broken start ends the test instead of dereferencing nothing.
TEST_F(BuiltRouteTest, TheRouteStartsThroughTheSceneAndTheFactoryMakesEveryItemInDrivingOrder) {
  ASSERT_TRUE(scene.Build());
  EXPECT_GT(scene.speech_count, 200u) << "every row text and fixed prompt is a speech";
  scene.StartBuilt(false);
  scene.Seconds(0.2f);  // the queued road, trigger and line actions
  Subject3Runtime* runtime = RouteScene::Runtime();
  Subject3RTLogic* logic = RouteScene::Logic();
  ASSERT_NE(runtime, nullptr);
  ASSERT_NE(logic, nullptr);

  // The network, baked at load: three roads, two crossings and their painted lines keep
  // their meshes (the roads their colliders) after the road components went.
  EXPECT_EQ(PavioSystem::Instance(), nullptr);
  engine::SceneObject* network = engine::SceneObject::Find("RoadSystem");
  ASSERT_NE(network, nullptr);
  // Gives one number for each child of the named group: the mesh filters found in that child and
  // below it, inactive ones included. Three roads give three entries. A missing group gives an
  // empty list, so the size checks below fail cleanly.
  const auto baked = [&](const char* group) {
    std::vector<std::size_t> meshes;
    if (engine::Transform* parent = network->GetTransform().Find(group)) {
      for (engine::Transform* child : parent->Children())
        meshes.push_back(child->Owner().GetComponentsInChildren<engine::MeshFilter>(true).size());
    }
    return meshes;
  };
  const std::vector<std::size_t> roads = baked("Roads");
  // Also guards the collider check below, which uses the "Roads" group without testing for null:
  // three entries prove that the group exists.
  ASSERT_EQ(roads.size(), 3u);
  for (std::size_t meshes : roads) EXPECT_GT(meshes, 0u);
  EXPECT_EQ(baked("Crossing").size(), 2u);
  EXPECT_GT(baked("Lines").size(), 15u);
  EXPECT_FALSE(
      network->GetTransform().Find("Roads")->Owner().GetComponentsInChildren<engine::Collider>(true).empty());

  // Every item's trigger and settings; the judged lines; the stop lines with their lights.
  for (int type = 0; type <= 17; ++type) {
    EXPECT_EQ(runtime->GetTriggerTypeByID(Subject3Route::kItemBase + type), type);
    EXPECT_NE(runtime->GetConfigByName(runtime->GetTriggerNameByType(type)), nullptr)
        << runtime->GetTriggerNameByType(type);
  }
  EXPECT_EQ(runtime->GetTriggerTypeByID(Subject3Route::kFirstPolyline), 23);
  EXPECT_EQ(runtime->GetTriggerTypeByID(Subject3Route::kStopLineBase + 9), 22);
  EXPECT_EQ(runtime->GetTriggerTypeByID(Subject3Route::kTurnStartBase + 7), 19);
  const auto lights = runtime->GetConfigByName("红绿灯设置");
  ASSERT_NE(lights, nullptr);
  ASSERT_EQ(lights->m_UnitList.size(), 2u);
  // In these rows the fields carry ids and not an item and its marks: m_SubjectID is the trigger
  // 300 + 9 = 309 and m_DeductMarks is the light object 700 + 9 = 709.
  EXPECT_EQ(lights->m_UnitList[0]->m_SubjectID, Subject3Route::kItemBase + 9);
  EXPECT_EQ(lights->m_UnitList[0]->m_DeductMarks, Subject3Route::kLightBase + 9);
  // The look point: its trigger is filed as a scene-wide one; its row names the trigger that
  // closes it (in the scene) and the two points it shows, and its eye pose is stored. (This
  // test's bundles have no look-point templates; the views test draws the real ones.)
  EXPECT_TRUE(logic->m_GlobalList.contains(kLookTrigger));
  const auto looks = runtime->GetConfigByName("看点触发器");
  ASSERT_NE(looks, nullptr);
  // Exactly one row is required before the first is dereferenced; a second look point in the
  // source needs this count changed.
  ASSERT_EQ(looks->m_UnitList.size(), 1u);
  const RoadEditUnitInfo& look = *looks->m_UnitList[0];
  EXPECT_EQ(look.m_ID, kLookTrigger);
  EXPECT_NE(look.m_Number4, 3) << "the look point opens its view";
  EXPECT_NE(RuntimeContext::GetEntityByID(look.m_Number3, false), nullptr);
  // By the id scheme look point 0 has 850 as its trigger, 851 as the closing one and 852 and 853
  // as its points. The check asks just for two positive, different ids.
  EXPECT_TRUE(look.m_Number1 > 0 && look.m_Number2 > 0 && look.m_Number1 != look.m_Number2);
  EXPECT_EQ(runtime->GetTriggerTypeByID(look.m_Number3), -1) << "the closing trigger is no item's";
  TransformInfo view;
  EXPECT_GE(Subject3Config::Instance()->GetPointByID(kLookTrigger, view), 0);
  EXPECT_TRUE(view.has_setup);
  // Types 0 to 17 are 18 items; the start, type 0, is already running as the first action, which
  // leaves 17 waiting.
  EXPECT_EQ(logic->m_CheckList.size(), 17u) << "every item but the start waits on the check list";
  EXPECT_EQ(logic->m_NormalConfig->m_FailedMarks, 10);
  ASSERT_FALSE(logic->m_ActionList.empty());
  EXPECT_NE(dynamic_cast<Subject3ActionStarting*>(logic->m_ActionList.front().get()), nullptr);
  EXPECT_NEAR(RouteScene::CarAt().x, s3route::kLaneX, 0.1f) << "the car waits on the start trigger";
  EXPECT_NEAR(RouteScene::CarAt().z, s3route::ItemZ(0), 0.1f);

  // The factory, item by item in the order the route drives them; each sits where its
  // trigger is, further along the route than the one before.
  const engine::Json source = ReadJson(kRouteSources / "route.json");
  engine::Vector3 last = logic->m_ActionList.front()->m_TriggerPos;
  std::vector<int> made;
  for (const engine::Json& item : source["items"]) {
    const int type = item["type"].get<int>();
    // Start-up has already made the start item, and its trigger position seeds the comparison
    // above, so it is not made a second time.
    if (type == 0) continue;
    Subject3ActionNormal* action = logic->AddAction(Subject3Route::kItemBase + type, false);
    ASSERT_NE(action, nullptr) << type;
    EXPECT_TRUE(MadeAs(type, action)) << type << ": " << typeid(*action).name();
    EXPECT_EQ(action->m_CurStep, type);
    const engine::Vector3 at = action->m_TriggerPos;
    // The distance is measured straight between the two triggers, since the route turns and no
    // single axis grows all the way. Two items placed 25 m apart would fail.
    EXPECT_GT((at - last).Magnitude(), 30.0f) << "item " << type << " follows the one before";
    last = at;
    made.push_back(type);
  }
  // All items but the start went through the factory. A repeated type is not caught by this count;
  // the builder itself refuses an item listed twice.
  EXPECT_EQ(made.size(), 17u);
}

// Drives the start and straight-line items along z, moving the car through the panel's controls.
// The steps depend on each other: each drive begins where the one before stopped, so a changed
// distance shifts what follows.
TEST_F(BuiltRouteTest, TheFirstItemsAreDrivenThroughTheDrivingPanel) {
  ASSERT_TRUE(scene.Build());
  scene.StartBuilt(false);
  scene.DriveTrainingCar();
  Subject3RTLogic& logic = *RouteScene::Logic();
  ASSERT_EQ(logic.m_ActionList.size(), 1u);
  // The reference stays good while further actions join the list, because the list holds pointers
  // and the action itself does not move.
  Subject3ActionNormal& start = *logic.m_ActionList.front();
  scene.PrepareToStart();
  scene.MoveOff(6.0f);
  scene.DriveTo(RouteScene::CarAt().z + 15.0f, 12.0f);
  scene.Indicator(s3route::Side::Off);
  scene.ShiftTo(3);
  scene.DriveTo(35.0f, 20.0f);
  // Read at z 35, before the straight line takes over at the next drive: all ten judged steps of
  // the start must have succeeded.
  EXPECT_EQ(start.m_CurState, std::vector<float>(10, Subject3ActionNormal::OPERATE_SUCCESS));
  ASSERT_TRUE(scene.DriveTo(41.0f, 25.0f));
  EXPECT_NE(logic.look_unit_info, nullptr) << "the look point opened once moving off";
  // The finished start stays in the list, so the straight line is at least the second entry;
  // CurrentAction picks the one being judged.
  ASSERT_GE(logic.m_ActionList.size(), 2u);
  Subject3ActionNormal* straight = logic.CurrentAction();
  ASSERT_NE(straight, nullptr);
  EXPECT_EQ(straight->m_CurStep, 1) << "the straight line runs from its trigger";
  EXPECT_TRUE(start.m_Completed);
  // The straight line held in the lane at a steady speed over its distance.
  EXPECT_TRUE(scene.DriveTo(150.0f, 25.0f));
  EXPECT_TRUE(straight->m_Completed);
  // The extra 20 m carry the car past the look point's closing trigger; at z 150 the straight line
  // is already complete.
  EXPECT_TRUE(scene.DriveTo(170.0f, 25.0f));
  EXPECT_EQ(logic.look_unit_info, nullptr) << "the look point's view closed at its end trigger";
  for (const float state : straight->m_CurState) EXPECT_EQ(state, Subject3ActionNormal::OPERATE_SUCCESS);
  EXPECT_EQ(logic.m_DeductMarks, 0);
}

/// Builds the route from a changed copy of its sources; whether it was written.
bool BuildChanged(const fs::path& folder, const std::function<void(engine::Json&, engine::Json&)>& change) {
  // Both sources are read afresh on each call, so a change made for one case never reaches the
  // next.
  engine::Json route = ReadJson(kRouteSources / "route.json");
  engine::Json teaching = ReadJson(kRouteSources / "teaching.json");
  change(route, teaching);
  WriteJson(folder / "route.json", route);
  // The teaching copy lies beside the route copy under its usual name, where the route's
  // "teaching" member is resolved.
  WriteJson(folder / "teaching.json", teaching);
  PackageSpeeches speeches;
  return Subject3Route::Write(folder / "route.json", folder / "scene.txt", folder / "teaching.txt", speeches);
}

// Each case makes one mistake in otherwise good sources, so a build that goes through names the
// rule that was not enforced.
TEST(Subject3RouteSources, MistakesInTheSourcesFailTheBuild) {
  apptest::TempFolder folder;
  engine::LogCapture log;
  // The unchanged copy has to build first. Without this, a fault in the copying itself would make
  // every case below fail to build and look like a success.
  EXPECT_TRUE(BuildChanged(folder.Path() / "same", [](engine::Json&, engine::Json&) {}));
  // A case is a text for the failure message and a change applied to the parsed route and teaching
  // sources, in that order; most cases leave one of the two untouched.
  const struct {
    const char* what;
    std::function<void(engine::Json&, engine::Json&)> change;
  } cases[] = {
      {"items out of driving order",
       [](engine::Json& r, engine::Json&) { std::swap(r["items"][1], r["items"][2]); }},
      {"an item twice", [](engine::Json& r, engine::Json&) { r["items"][2]["type"] = 1; }},
      {"no vehicle start", [](engine::Json& r, engine::Json&) { r["items"].erase(0); }},
      {"a trigger beyond its leg", [](engine::Json& r, engine::Json&) { r["items"][1]["at"] = 5000; }},
      {"an unknown lane", [](engine::Json& r, engine::Json&) { r["items"][0]["lane"] = "middle"; }},
      {"a misspelt member", [](engine::Json& r, engine::Json&) { r["items"][3]["brakes"] = 10; }},
      {"a teaching file outside the folder",
       [](engine::Json& r, engine::Json&) { r["teaching"] = "../teaching.json"; }},
      {"a crossing end away from the crossing",
       [](engine::Json& r, engine::Json&) { r["crossings"][0]["ends"][0]["end"] = "end"; }},
      {"brake rows of an item without a brake trigger",
       [](engine::Json&, engine::Json& t) {
         // The brake group is found by its name, so the case does not depend on its place in the
         // file. Its first row is then given to item 1, the straight line, which has no brake
         // trigger.
         for (engine::Json& group : t["groups"]) {
           if (group["name"] == "刹车触发器") group["items"][0]["item"] = 1;
         }
       }},
      {"marks above 100", [](engine::Json&, engine::Json& t) { t["groups"][0]["rows"][0]["marks"] = 150; }},
      {"a look point closing before it opens",
       [](engine::Json& r, engine::Json&) {
         // Opening and closing both lie at 111, so equal distances are refused too: the end has to
         // come strictly after the start.
         r["look_points"] = engine::Json::parse(
             R"([{"leg": 0, "at": 111, "end": 111, "looked": {"at": 80}, "second": {"at": 111}}])");
       }},
      {"a look point on no leg",
       [](engine::Json& r, engine::Json&) {
         // The distances are in order here (111, then 160), which leaves the leg number 40 as the
         // mistake.
         r["look_points"] = engine::Json::parse(
             R"([{"leg": 40, "at": 111, "end": 160, "looked": {"at": 80}, "second": {"at": 111}}])");
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own numbered folder, so no output of an earlier case can be taken for its
    // own.
    EXPECT_FALSE(BuildChanged(folder.Path() / std::to_string(n++), c.change)) << c.what;
  }
}

TEST(Subject3RoadGeometry, CornersAreArcsAndOffsetLinesStayParallel) {
  // Runs 100 m along z and then 100 m towards negative x, a right-angled left turn at (0, 100).
  // The corner is rounded with radius 20, and neighbouring points may lie at most 50 m apart.
  const std::vector<engine::Vector3> square = {{0, 0, 0}, {0, 0, 100}, {-100, 0, 100}};
  const std::vector<engine::Vector3> line = Subject3Roads::RoundCorners(square, 20.0f, 50.0f);
  // The arc touches both legs, so its centre is 20 m inside each of them: x = 0 - 20 and z = 100 -
  // 20.
  const engine::Vector3 centre{-20.0f, 0.0f, 80.0f};  // of the left turn's arc
  int on_arc = 0;
  for (const engine::Vector3& p : line) {
    // Takes the points strictly between the arc's ends (0, 80) and (-20, 100). The small margins
    // leave out the ends, which also belong to the straights.
    if (p.z > 80.0f + 1e-3f && p.x < -1e-3f && p.x > -20.0f + 1e-3f) {
      EXPECT_NEAR((p - centre).Magnitude(), 20.0f, 1e-3f);
      ++on_arc;
    }
  }
  // A 90 degree corner in steps of 15 has six pieces and so five points inside; four are asked
  // for.
  EXPECT_GE(on_arc, 4) << "sampled every 15 degrees";
  // The first straight is 80 m long once the corner is cut, so it needs at least one point in
  // between to keep to 50 m.
  for (std::size_t i = 1; i < line.size(); ++i) EXPECT_LE((line[i] - line[i - 1]).Magnitude(), 50.0f + 1e-3f);
  // The outer lane of a left turn runs 5.25 m right of the centre line all the way round.
  for (const engine::Vector3& p : Subject3Roads::Offset(line, 5.25f)) {
    float nearest = 1e9f;
    for (std::size_t i = 1; i < line.size(); ++i) {
      const engine::Vector3 ab = line[i] - line[i - 1];
      // The share of the segment at which the point projects, held to 0..1 so that a point beyond
      // an end is measured to that end. The division needs neighbouring points of the line to be
      // distinct.
      const float t = std::clamp(engine::Vector3::Dot(p - line[i - 1], ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
      nearest = std::min(nearest, (p - (line[i - 1] + ab * t)).Magnitude());
    }
    EXPECT_NEAR(nearest, 5.25f, 0.05f);
  }
}

// The side lines run on past a U-turn opening unless it is a U-turn mouth: the training car
// cannot turn round on our roads without crossing the far one.
TEST(Subject3RoadGeometry, AUTurnMouthBreaksTheSideLinesToo) {
  // One straight road with a single opening is built twice, differing just in side_lines, so any
  // difference in the number of pieces comes from that member.
  for (const bool mouth : {false, true}) {
    engine::Json json = engine::Json::parse(R"({"roads": [{"name": "r", "points": [[0, 0], [0, 200]]}],
        "openings": [{"at": [0, 100], "half": 12}]})");
    json["openings"][0]["side_lines"] = mouth;
    SourceObject source(json, "case");
    const Subject3Roads roads(source);
    // Mistakes met while the roads are read are recorded in the source object, so it is asked
    // after the roads have been made.
    ASSERT_TRUE(source.Ok());
    int side_pieces = 0;
    int centre_pieces = 0;
    // Tag 3 marks a side line and anything else counts as centre or lane line. The conditional
    // yields the chosen counter itself, which is then raised by one.
    for (const auto& line : roads.Polylines(900)) (line->usage_tag == 3 ? side_pieces : centre_pieces) += 1;
    EXPECT_EQ(centre_pieces, 6) << "centre and two lane lines, each broken once";
    // Two side lines stay whole as 2 pieces, or are each broken once into 4. The three inner lines
    // give 3 x 2 = 6 either way.
    EXPECT_EQ(side_pieces, mouth ? 4 : 2) << "mouth " << mouth;
  }
}

class LightExamBuilt : public ::testing::Test {
 protected:
  // The exam's settings live in globals and singletons that outlast a test, so they are reset
  // before the test as well as after it.
  LightExamBuilt() { Reset(); }
  ~LightExamBuilt() override { Reset(); }
  static void Reset() {
    SpeechUtility::ClearSpeeches(false);
    GameContext::TeachFile.clear();
    GameContext::configVoice.clear();
    RuntimeSaveLoadData::TeachVersion = -1;
    // Comes last, because the manager loads from GameContext::TeachFile: with the path already
    // cleared it is not pointed at the previous test's exam.
    LightGroupDataManager::Instance().LoadConfig();
  }
  apptest::TempFolder folder;
};

TEST_F(LightExamBuilt, TheExamReadsEveryQuestionWithItsLampsAndSpokenText) {
  PackageSpeeches speeches;
  const fs::path out = folder.Path() / "light.txt";
  ASSERT_TRUE(LightExamConfig::Write(kRouteSources / "light.json", out, speeches));
  // Two groups of five questions make ten; the exam has one speech more than that.
  EXPECT_EQ(speeches.IdsOf("light").size(), 11u);
  // The path must be set before LoadConfig, which takes no argument and reads the file named here.
  GameContext::TeachFile = out.string();
  LightGroupDataManager& manager = LightGroupDataManager::Instance();
  manager.LoadConfig();
  ASSERT_EQ(manager.lightGroupData.size(), 2u);
  EXPECT_EQ(manager.randomMethod, 0);
  for (const LightGroupData& group : manager.lightGroupData) {
    ASSERT_EQ(group.lightData->size(), 5u);
    for (const LightData& question : *group.lightData) {
      EXPECT_FALSE(question.content.empty()) << question.id;
      EXPECT_FALSE(question.lightTab.empty()) << question.id;
    }
  }
  const LightData& overtaking = (*manager.lightGroupData[0].lightData)[3];
  EXPECT_EQ(overtaking.content, "夜间超越前方车辆");
  // Compared as a plain list, so the lamps must also keep the order in which the source names
  // them. The searches further down sort the lamps first.
  EXPECT_EQ(overtaking.lightTab,
            (std::vector<LightTab>{LightTab::near, LightTab::distant, LightTab::left, LightTab::swap}));
  const LightData& breakdown = (*manager.lightGroupData[0].lightData)[4];
  EXPECT_EQ(breakdown.lightTab, (std::vector<LightTab>{LightTab::range, LightTab::warn}));
  EXPECT_NE(manager.GetLightGroup(), nullptr);

  engine::Json bad = ReadJson(kRouteSources / "light.json");
  // "near" is a known lamp, so the refusal must come from "beam" beside it, in the second group.
  bad["groups"][1]["questions"][0]["lamps"] = {"near", "beam"};
  WriteJson(folder.Path() / "bad.json", bad);
  engine::LogCapture log;
  // A fresh collection keeps the speeches of the good file out of the second write.
  PackageSpeeches again;
  EXPECT_FALSE(LightExamConfig::Write(folder.Path() / "bad.json", folder.Path() / "bad.txt", again));
  EXPECT_TRUE(log.Contains("unknown lamp"));
}

/// Every lamp set the exam panel's own controls can reach, searched breadth first from all
/// off. The search puts the panel back into a state it has seen through the fields its
/// controls read (judged lamps, knob, indicator stalk, fog, flash, high-beam view) and
/// applies each control; the step a judgement takes (flash off, high beam as its view
/// shows) counts as one more control.
class ReachableLampSets {
 public:
  // The whole search runs in the constructor and leaves the panel in whichever state it tried
  // last. Contains reads just the collected sets and no longer touches the panel.
  explicit ReachableLampSets(LightGroupPanel& panel) : panel_(panel) { Search(); }
  [[nodiscard]] bool Contains(std::vector<LightTab> lamps) const {
    // The stored sets are sorted, so the question's own copy is sorted too: {swap, near} and
    // {near, swap} ask for the same lamps.
    std::sort(lamps.begin(), lamps.end());
    return sets_.contains(lamps);
  }

 private:
  using Control = std::function<void(LightGroupPanel&)>;
  // Everything a control's effect depends on. A further field has to be added to Take, Put and Key
  // alike, or the search would merge states that behave differently.
  struct State {
    std::vector<std::pair<LightTab, bool>> judged;
    std::int16_t knob = 0;
    char stalk = 'S';
    bool fog = false;
    bool flash = false;
    bool high_beam_view = false;
    // Reduces the judged lamps to the lit ones in sorted order. A lamp listed as off equals one
    // not listed, and the order of switching on does not matter, which keeps the number of
    // distinct states small.
    [[nodiscard]] auto Key() const {
      std::vector<LightTab> on;
      for (const auto& [tab, lit] : judged)
        if (lit) on.push_back(tab);
      std::sort(on.begin(), on.end());
      return std::make_tuple(on, knob, stalk, fog, flash, high_beam_view);
    }
  };

  static std::vector<Control> Controls() {
    std::vector<Control> controls = {[](LightGroupPanel& p) { p.OnOffLighting(); },
                                     [](LightGroupPanel& p) { p.OnRange(); },
                                     [](LightGroupPanel& p) { p.OnNear(); },
                                     [](LightGroupPanel& p) { p.OnDistant(); },
                                     [](LightGroupPanel& p) { p.OnResNear(); },
                                     [](LightGroupPanel& p) { p.OnFog(); },
                                     [](LightGroupPanel& p) { p.OnSwap(); },
                                     [](LightGroupPanel& p) {
                                       // The first half of the judgement step: the high beam is
                                       // judged on exactly when its view, number 4, is showing.
                                       // The flash is then judged off on its own.
                                       p.InstantChangeInput(LightTab::distant,
                                                            p.lightView[4]->Owner().ActiveSelf());
                                       p.InstantChangeInput(LightTab::swap, false);
                                     }};
    // The state is captured by value, since the loop variable is gone by the time the search calls
    // the control.
    for (const char state : {'L', 'R', 'S', 'W'})
      controls.push_back([state](LightGroupPanel& p) { p.TurnLightState(state); });
    return controls;
  }
  [[nodiscard]] State Take() const {
    // The values stand in the order of State's fields: judged lamps, knob, stalk, fog, flash,
    // high-beam view.
    return {panel_.lightStateBox, panel_.lightState, panel_.turnLightstateBox,
            panel_.isFog,         panel_.isSwap,     panel_.lightView[4]->Owner().ActiveSelf()};
  }
  void Put(const State& state) {
    panel_.lightStateBox = state.judged;
    panel_.lightState = state.knob;
    panel_.turnLightstateBox = state.stalk;
    panel_.isFog = state.fog;
    panel_.isSwap = state.flash;
    panel_.lightView[4]->Owner().SetActive(state.high_beam_view);
  }
  void Search() {
    const std::vector<Control> controls = Controls();
    // OnSwap switches the flash over, so it is called just when the flash is on; otherwise this
    // would light it.
    if (panel_.isSwap) panel_.OnSwap();
    // The stalk leaves 'W' by being sent 'W' again; from any other position 'S' centres it.
    panel_.TurnLightState(panel_.turnLightstateBox == 'W' ? 'W' : 'S');
    panel_.OnOffLighting();
    // The starting state is marked as seen, but its lamp set enters sets_ only when some control
    // leads to it.
    std::set<decltype(State{}.Key())> seen = {Take().Key()};
    std::deque<State> queue = {Take()};
    while (!queue.empty()) {
      // A copy and not a reference, because pop_front destroys the entry on the next line.
      const State from = queue.front();
      queue.pop_front();
      for (const Control& control : controls) {
        // The control tried before has changed the panel, so the state is put back each time and
        // every control acts on the same start.
        Put(from);
        control(panel_);
        const State to = Take();
        sets_.insert(std::get<0>(to.Key()));
        // Just a state with a new key joins the queue. Each state is thus expanded once, and the
        // search ends when no control leads to a new one. Lamp sets are stored before this check,
        // since several states can share one.
        if (seen.insert(to.Key()).second) queue.push_back(to);
      }
    }
  }

  LightGroupPanel& panel_;
  std::set<std::vector<LightTab>> sets_;
};

// Guards against questions no learner could answer: each lamp set in light.json must be among
// those found by working the real panel.
TEST_F(LightExamBuilt, EveryQuestionAsksForALampSetThePanelsControlsReach) {
  PackageSpeeches speeches;
  const fs::path out = folder.Path() / "light.txt";
  ASSERT_TRUE(LightExamConfig::Write(kRouteSources / "light.json", out, speeches));
  GameContext::TeachFile = out.string();
  LightGroupDataManager::Instance().LoadConfig();
  hudtest::HudScene scene;
  // The template has to be registered before the panel is shown by its type.
  LightGroupPanelTemplate::Register();
  LightGroupPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<LightGroupPanel>();
  ASSERT_NE(panel, nullptr);
  scene.GetWorld().Step();
  const ReachableLampSets reachable(*panel);
  // Flash without the high beam, and fog lamps without the knob on, are out of reach.
  EXPECT_FALSE(reachable.Contains({LightTab::swap}));
  EXPECT_FALSE(reachable.Contains({LightTab::left, LightTab::swap}));
  EXPECT_FALSE(reachable.Contains({LightTab::fog, LightTab::warn}));
  EXPECT_TRUE(reachable.Contains({}));
  std::size_t asked = 0;
  for (const LightGroupData& group : LightGroupDataManager::Instance().lightGroupData) {
    for (const LightData& question : *group.lightData) {
      EXPECT_TRUE(reachable.Contains(question.lightTab)) << question.id << " " << question.content;
      ++asked;
    }
  }
  // Proves that the loops really met all ten questions; with no groups loaded they would pass
  // without checking anything.
  EXPECT_EQ(asked, 10u);
}

/// The controls a learner works from all lamps off for each lamp set our questions ask.
const std::map<std::vector<LightTab>, std::vector<std::function<void(LightGroupPanel&)>>>& Answers() {
  using L = LightTab;
  // Keys must list their lamps in LightTab's own order, because the look-up sorts first. The flash
  // brings the high beam with it: {near, distant, swap} is reached by OnNear and OnSwap without
  // OnDistant. Being static, the map is the same object on each call, so an iterator from one call
  // may be compared with end() from another.
  static const std::map<std::vector<L>, std::vector<std::function<void(LightGroupPanel&)>>> answers = {
      {{L::near}, {[](LightGroupPanel& p) { p.OnNear(); }}},
      {{L::near, L::distant},
       {[](LightGroupPanel& p) { p.OnNear(); }, [](LightGroupPanel& p) { p.OnDistant(); }}},
      {{L::near, L::distant, L::swap},
       {[](LightGroupPanel& p) { p.OnNear(); }, [](LightGroupPanel& p) { p.OnSwap(); }}},
      {{L::near, L::distant, L::left, L::swap},
       {[](LightGroupPanel& p) { p.OnNear(); }, [](LightGroupPanel& p) { p.TurnLightState('L'); },
        [](LightGroupPanel& p) { p.OnSwap(); }}},
      {{L::range, L::warn},
       {[](LightGroupPanel& p) { p.OnRange(); }, [](LightGroupPanel& p) { p.TurnLightState('W'); }}},
      {{L::near, L::fog, L::warn},
       {[](LightGroupPanel& p) { p.OnNear(); }, [](LightGroupPanel& p) { p.OnFog(); },
        [](LightGroupPanel& p) { p.TurnLightState('W'); }}},
  };
  return answers;
}

/// Everything off as a learner switches it off: the flash released, the stalk centred, the
/// knob turned off.
void AllOff(LightGroupPanel& panel) {
  // The flash and the 'W' stalk position are both left by repeating the control that set them, so
  // each is worked just when it is on.
  if (panel.isSwap) panel.OnSwap();
  if (panel.turnLightstateBox == 'W') panel.TurnLightState('W');
  panel.TurnLightState('S');
  panel.OnOffLighting();
}

// Runs the real exam in real time: wait for the answer window, work the controls, wait for the
// judgement, then go on to the next question, with no error allowed at the end.
TEST_F(LightExamBuilt, EachGroupOfOurQuestionsIsPassedAnsweredThroughThePanelsControls) {
  PackageSpeeches speeches;
  const fs::path out = folder.Path() / "light.txt";
  ASSERT_TRUE(LightExamConfig::Write(kRouteSources / "light.json", out, speeches));
  GameContext::TeachFile = out.string();
  LightGroupDataManager& manager = LightGroupDataManager::Instance();
  manager.LoadConfig();
  hudtest::HudScene scene;
  LightGroupPanelTemplate::Register();
  for (const LightGroupData& group : manager.lightGroupData) {
    for (const LightData& question : *group.lightData) {
      // Each question gets its own clip, filed under its id before the panel is shown, so that its
      // speech has a file to play.
      const fs::path voice = scene.Persistent() / "voice" / (std::to_string(question.id) + ".wav");
      mediatest::WriteWav(voice);
      GameContext::configVoice[question.id] = voice.string();
    }
  }
  LightGroupPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<LightGroupPanel>();
  ASSERT_NE(panel, nullptr);
  scene.GetWorld().Step();
  // Each group asked in its stored order, as the first group of a fixed-group exam.
  manager.randomMethod = 1;
  manager.randomNumber = 1;
  // A copy, because the loop below replaces the manager's list with one group at a time and would
  // otherwise lose the rest.
  const std::vector<LightGroupData> groups = manager.lightGroupData;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    manager.lightGroupData = {groups[g]};
    // With the group alone in the list, id 0 makes it the first group whatever its own id was.
    manager.lightGroupData[0].id = 0;
    // Called after the list is replaced, so that the exam starts over with this group.
    panel->ResetLightGroup(true);
    for (const LightData& question : *groups[g].lightData) {
      ASSERT_TRUE(scene.StepUntilRealtime([&] { return panel->isStartLightGroup; }, std::chrono::seconds(30)))
          << "the answer window of " << question.id;
      std::vector<LightTab> lamps = question.lightTab;
      std::sort(lamps.begin(), lamps.end());
      const auto answer = Answers().find(lamps);
      // A new question with a lamp set not yet in Answers stops here; add its controls there.
      ASSERT_NE(answer, Answers().end()) << question.id << " " << question.content;
      // The answers are written from all lamps off, while the panel still shows the lamps of the
      // question before.
      AllOff(*panel);
      for (const auto& control : answer->second) control(*panel);
      // Waits for the window to close. Otherwise the next round would find this question's window
      // still open and answer the wrong question.
      ASSERT_TRUE(
          scene.StepUntilRealtime([&] { return !panel->isStartLightGroup; }, std::chrono::seconds(30)))
          << "the judgement of " << question.id;
    }
    ASSERT_TRUE(scene.StepUntilRealtime(
        [&] { return panel->showLightHint->PlainText() == LightGroupPanel::kEndText; },
        std::chrono::seconds(30)))
        << "the end of the exam";
    // Comparing with an empty list, and not asking for its size, prints the recorded errors when
    // the check fails.
    EXPECT_EQ(panel->error, std::vector<std::string>{});
    EXPECT_FALSE(panel->ExamFailed());
  }
}

}  // namespace
