// A clean reverse parking driven with the training car on our built field: the usual bay
// (car length + 0.7 m by car width + 0.6 m) judges a straight reverse into it as parked.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/services/AppTestScene.h"
#include "app/services/DecompressZIP.h"
#include "app/services/SubjectReportData.h"
#include "hud/SummaryPanel.h"
#include "persistence/testing/RecordTestSupport.h"
#include "platform/base/Settings.h"
#include "platform/render/Camera.h"
#include "scene/TeachingScenes.h"
#include "subject2/Subject2Scene.h"
#include "subject2/Subject2TestScene.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestTree.h"
#include "tools/content-builder/ArchiveTestSupport.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Setup.h"
#include "vehicle/controls/GearsControl.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSchool = testtree::SchoolOut();

/// Our built package unpacked, and one of its Subject 2 teaching files started on our field
/// with the training car.
class OurField {
 public:
  OurField(s2test::SessionScene& scene, const std::string& teaching, bool exam) {
    EXPECT_EQ(schooltest::ExtractArchive(kSchool / "StreamingAssets" / "VKNQ.zip", package_.Path(),
                                         DecompressZIP::PackagePassword()),
              1);
    for (const auto& file : fs::directory_iterator(kSchool / "StreamingAssets" / "AssetBuddles"))
      fs::copy_file(file.path(), scene.BundleFile(file.path().filename().string()),
                    fs::copy_options::overwrite_existing);
    SubjectInfo::current.isExam = exam;
    GameContext::SceneFile = (package_.Path() / "subject2" / "scene.txt").string();
    GameContext::TeachFile = (package_.Path() / "subject2" / teaching).string();
    TeachingScenes::Register(scene.GetWorld(), ::Subject2Scene::Factories());
    EXPECT_TRUE(scene.GetWorld().Scenes().LoadScene(TeachingScenes::kSubject2));
    scene.GetWorld().Step();
    GameManager::Instance->ImmediatelyPlay();
  }

 private:
  recordtest::TempFolder package_;
};

TEST(SchoolReverseParking, AStraightReverseIntoOurBayParksAndDrivingOutEndsCleanly) {
  s2test::SessionScene scene;
  OurField field(scene, "reverse.txt", false);
  {
    // Our car brings the session's top view and the driver's eye camera of the assist view.
    const Subject2Runtime* bundled = scene.Runtime();
    ASSERT_NE(bundled, nullptr);
    EXPECT_NE(bundled->top_show_camera.Get(), nullptr);
    const ::Setup* setup = CarStateInfo::Instance->car_setup.Get();
    ASSERT_TRUE(setup != nullptr && setup->drive_look_point.Get() != nullptr);
    EXPECT_NE(setup->drive_look_point->Owner().GetComponent<engine::Camera>(), nullptr);
  }
  scene.DriveTrainingCar();
  Subject2Runtime& runtime = *scene.Runtime();
  scene.Seconds(2.0f);  // the scene's start delay (1 s) has run
  ASSERT_EQ(runtime.step_index, 0);
  const auto car_z = [&] { return runtime.select_car->Position().z; };
  const auto errors = [] { return Common::SummaryPanel::Instance().errorScores.size(); };

  scene.FastenBelt();
  scene.StartEngine();
  scene.ClutchDown();
  scene.Gear(GearsControl::kManualR);
  scene.ReleaseHandbrake();
  scene.ClutchUp(2.0f);
  for (int frame = 0; frame < 1000 && car_z() > -2.25f; ++frame) scene.GetWorld().Step();
  scene.ClutchDown();
  scene.Brake(true);
  scene.Seconds(3.0f);
  EXPECT_LT(car_z(), -2.1f);
  EXPECT_GT(car_z(), -2.8f) << "the car stands wholly inside the 4.9 m bay";
  EXPECT_EQ(runtime.step_index, 1) << "parked: on to the way out";
  EXPECT_EQ(errors(), 0u);

  scene.Brake(false);
  scene.Gear(GearsControl::kManualFirst);
  scene.ClutchUp(2.0f);
  for (int frame = 0; frame < 1500 && !runtime.teaching_completed; ++frame) scene.GetWorld().Step();
  EXPECT_TRUE(runtime.teaching_completed);
  EXPECT_GT(car_z(), 9.5f) << "its front (2.1 m ahead of its centre) on the end line at z 12";
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(runtime.user_score, 100);
}

// Side parking: a bay of 1.5 car lengths + 1 m by car width + 0.8 m on the right of a 3.5 m
// road. A car stopped on the road beside the bay is not judged yet (its rear wheels are not in
// the bay); stopped in the bay it has parked.
TEST(SchoolSideParking, TheBayLiesRightOfTheRoadAndACarStoppedInItHasParked) {
  s2test::SessionScene scene;
  OurField field(scene, "side.txt", false);
  scene.DriveTrainingCar();
  Subject2Runtime& runtime = *scene.Runtime();
  scene.Seconds(2.0f);
  ASSERT_EQ(runtime.step_index, 0);
  const auto errors = [] { return Common::SummaryPanel::Instance().errorScores.size(); };
  scene.ReadyToDrive(GearsControl::kManualFirst);
  scene.ClutchUp(2.0f);
  scene.ClutchDown();
  scene.Brake(true);

  scene.PlaceCar(40.0f, 0.0f);  // on the road, level with the bay
  scene.Seconds(4.0f);
  EXPECT_EQ(runtime.step_index, 0) << "no verdict on the road";
  EXPECT_EQ(errors(), 0u);

  scene.PlaceCar(43.0f, 0.0f);  // in the bay, on the road's right
  scene.Seconds(4.0f);
  EXPECT_EQ(runtime.step_index, 1) << "parked: on to the way out";
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(runtime.user_score, 100);
}

/// Our exam: the five manoeuvres one after another, each field entered over its entry line
/// and each judged step's verdict handed to the session's own success path; the exam ends at
/// the curve's end line.
class OurExam : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(apptest::ServeResultUploads(server, scene.State(), "u1"));
    field = std::make_unique<OurField>(scene, "exam.txt", true);
    scene.DriveTrainingCar();
    scene.Seconds(5.0f);  // the exam's start prompt and instruction
    ASSERT_TRUE(Runtime().waiting_field);
  }
  void TearDown() override {
    engine::Settings::Unset("server.base_url");
    SubjectReportData::Instance().SetSignificancecConfiguration();
  }

  Subject2Runtime& Runtime() { return *scene.Runtime(); }

  /// Crosses the field's entry line (the car's front on it) and checks that its steps start.
  void Enter(const char* name, float x, float line_z) {
    SCOPED_TRACE(name);
    scene.PlaceCar(x, line_z - 2.0f);
    ASSERT_FALSE(Runtime().waiting_field) << "the field did not start";
    ASSERT_TRUE(Runtime().step);
    EXPECT_EQ(Runtime().step->name, name);
  }

  /// The judged step succeeds; the session moves on by itself.
  void Succeed() {
    Runtime().waiting_success = true;
    scene.Seconds(1.0f);
  }

  /// The curve's end line reached with the front: the end of the exam.
  void ReachTheEnd() {
    ASSERT_TRUE(Runtime().step);
    EXPECT_EQ(Runtime().step->step_type, StepType::EndStep) << "only the last field keeps its end line";
    scene.PlaceCar(178.0f, 22.0f);
    // The front point itself on the 20 cm line, whatever the car's overhang.
    scene.PlaceCar(178.0f, 22.0f + 24.0f - CarStateInfo::Instance->FrontPoint().z);
    scene.Seconds(1.0f);
    ASSERT_TRUE(Runtime().teaching_completed);
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const ErrorScore& row : Common::SummaryPanel::Instance().errorScores) rows.push_back(row.error);
    return rows;
  }

  std::map<std::string, std::string> Uploaded() {
    EXPECT_TRUE(scene.StepUntilRealtime([this] {
      return !server.RequestsTo("/index/question/examresult2").empty();
    })) << "waiting for the result upload";
    std::map<std::string, std::string> form;
    const auto posts = server.RequestsTo("/index/question/examresult2");
    if (!posts.empty()) {
      for (const auto& [name, value] : posts.front().form) form[name] = value;
    }
    return form;
  }

  /// Every manoeuvre but the hill start succeeds at once; the hill start runs hill(). Without
  /// the right-angle turn when skip_angle.
  void DriveTheExam(const std::function<void()>& hill, bool skip_angle = false) {
    ASSERT_NO_FATAL_FAILURE(Enter("倒车入库", 0.0f, 2.0f));
    Succeed();
    EXPECT_TRUE(Runtime().waiting_field) << "on to the next field, not the exam's end";
    EXPECT_FALSE(Runtime().teaching_completed);
    ASSERT_NO_FATAL_FAILURE(Enter("侧方停车", 40.0f, -10.0f));
    Succeed();
    ASSERT_NO_FATAL_FAILURE(Enter("坡道起步", 80.0f, -6.0f));
    hill();
    Succeed();
    if (!skip_angle) {
      ASSERT_NO_FATAL_FAILURE(Enter("直角转弯", 120.0f, -6.0f));
      Succeed();
    }
    ASSERT_NO_FATAL_FAILURE(Enter("曲线行驶", 160.0f, -6.0f));
    Succeed();
    ASSERT_NO_FATAL_FAILURE(ReachTheEnd());
  }

  // The server goes before the scene: it must outlive the World's kept-alive connections.
  engine::TestHttpServer server;
  s2test::SessionScene scene;
  std::unique_ptr<OurField> field;
};

TEST_F(OurExam, ACleanExamScoresFullMarks) {
  ASSERT_NO_FATAL_FAILURE(DriveTheExam([] {}));
  EXPECT_EQ(Runtime().user_score, 100);
  EXPECT_EQ(Rows(), std::vector<std::string>{});
  std::map<std::string, std::string> form = Uploaded();
  EXPECT_EQ(form["score"], "100");
}

TEST_F(OurExam, AMistakeInOneManoeuvreShowsInItsRowAndTheExamGoesOn) {
  ASSERT_NO_FATAL_FAILURE(DriveTheExam([this] {
    // Rolled back 20 cm on the way up: the slip score, and the hill start goes on.
    engine::Transform& car = *Runtime().select_car;
    car.SetPosition(Runtime().reference_slip_pos - car.Forward() * 0.2f);
    EXPECT_FALSE(Runtime().CheckSlip());
    scene.Seconds(1.0f);
  }));
  EXPECT_EQ(Runtime().user_score, 95);
  EXPECT_EQ(Rows(), std::vector<std::string>{"半坡上溜车20厘米"});
  std::map<std::string, std::string> form = Uploaded();
  EXPECT_EQ(form["score"], "95");
  EXPECT_NE(form["desc"].find("半坡上溜车20厘米"), std::string::npos) << form["desc"];
}

TEST_F(OurExam, AManoeuvreLeftOutFailsTheExamInARowOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(DriveTheExam([] {}, true));
  EXPECT_EQ(Runtime().user_score, 0);
  EXPECT_EQ(Rows(), std::vector<std::string>{"直角转弯 未完成"}) << "the curve just driven is not missing";
  std::map<std::string, std::string> form = Uploaded();
  EXPECT_EQ(form["score"], "0");
}

}  // namespace
