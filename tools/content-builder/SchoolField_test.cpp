// A clean reverse parking driven with the training car on our built field: the usual bay
// (car length + 0.7 m by car width + 0.6 m) judges a straight reverse into it as parked.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/services/DecompressZIP.h"
#include "hud/SummaryPanel.h"
#include "persistence/testing/RecordTestSupport.h"
#include "scene/TeachingScenes.h"
#include "subject2/Subject2Scene.h"
#include "subject2/Subject2TestScene.h"
#include "tools/content-builder/ArchiveTestSupport.h"
#include "vehicle/controls/GearsControl.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSchool = DF_SCHOOL_OUT;

TEST(SchoolReverseParking, AStraightReverseIntoOurBayParksAndDrivingOutEndsCleanly) {
  recordtest::TempFolder package;
  ASSERT_EQ(schooltest::ExtractArchive(kSchool / "StreamingAssets" / "VKNQ.zip", package.Path(),
                                       DecompressZIP::PackagePassword()),
            1);
  s2test::SessionScene scene;
  for (const auto& file : fs::directory_iterator(kSchool / "StreamingAssets" / "AssetBuddles"))
    fs::copy_file(file.path(), scene.BundleFile(file.path().filename().string()),
                  fs::copy_options::overwrite_existing);
  SubjectInfo::current.isExam = false;
  GameContext::SceneFile = (package.Path() / "subject2" / "scene.txt").string();
  GameContext::TeachFile = (package.Path() / "subject2" / "reverse.txt").string();
  TeachingScenes::Register(scene.GetWorld(), ::Subject2Scene::Factories());
  ASSERT_TRUE(scene.GetWorld().Scenes().LoadScene(TeachingScenes::kSubject2));
  scene.GetWorld().Step();
  GameManager::Instance->ImmediatelyPlay();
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

}  // namespace
