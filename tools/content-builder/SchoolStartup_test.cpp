// The application's first start on the school the build made: the built-in package is
// unpacked from the streaming assets and the home panel lists our subjects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/framework/ChannelMain.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "scene/StartupTestScene.h"
#include "screens/HomePanel.h"
#include "screens/LoadingPanel.h"
#include "screens/ScreensTestScene.h"
#include "tests/support/TestTree.h"

namespace {

namespace fs = std::filesystem;

const fs::path kStreaming = testtree::SchoolOut() / "StreamingAssets";

class SchoolStart : public screenstest::ScreensScene {
 public:
  SchoolStart() {
    // The scene statics outlive one app object, so they are reset here and again in the
    // destructor: this start finds none left by an earlier scene, and leaves none for the next.
    startuptest::ResetSceneStatics();
    // Our archive is encrypted with the setting's default, not the fixture's password.
    engine::Settings::Unset("archive.package_password");
  }
  ~SchoolStart() { startuptest::ResetSceneStatics(); }
};

TEST(SchoolStart, TheFirstStartUnpacksOurPackageAndHomeListsOurSubjects) {
  SchoolStart app;
  app.ShipArchive(kStreaming / LoadingPanel::kBuiltinArchive);
  fs::copy_file(kStreaming / LoadingPanel::kResourceMapFile,
                app.Streaming() / LoadingPanel::kResourceMapFile);

  // Archive and map have to be in the streaming folder before this load, because the loading panel
  // that it brings up reads them from there.
  app.GetWorld().Scenes().LoadScene(ChannelMain::kSceneName);
  app.GetWorld().Step();
  ASSERT_TRUE(app.Shown<LoadingPanel>());
  // Unpacking takes more than one step, so the test keeps stepping until the loading panel has
  // gone. The ASSERT stops it here if that does not happen, as the checks below need the finished
  // package.
  ASSERT_TRUE(app.StepRealtime([&] { return !app.Shown<LoadingPanel>(); }));

  const std::string pkg_l = app.Hub().PathIndicate.PkgL;
  EXPECT_TRUE(LoadingPanel::BuiltinPackagePresent(pkg_l));
  // The archive itself must not end up among the unpacked files, while the resource map must reach
  // the persistent folder.
  EXPECT_FALSE(fs::exists(fs::path(pkg_l) / LoadingPanel::kBuiltinArchive));
  EXPECT_TRUE(fs::exists(app.Persistent() / LoadingPanel::kResourceMapFile));
  // This is an ASSERT because the next line dereferences the panel.
  ASSERT_TRUE(app.Shown<HomePanel>());
  EXPECT_EQ(app.Panel<HomePanel>()->titleText->GetText(), FlowDataManager::BuiltinSchoolName());
  EXPECT_TRUE(app.State().CurrentFileDefaultLocal());

  // Cards that are scene entries are skipped. Comparing whole vectors also fails on a changed
  // order, an extra card or a repeated one.
  std::vector<std::string> subject2;
  for (const auto& card : FlowDataManager::GetSubjectInformation2()) {
    if (!card->IsSceneEntry()) subject2.push_back(card->sn);
  }
  EXPECT_EQ(subject2, (std::vector<std::string>{"倒车入库", "侧方停车", "坡道定点停车和起步", "直角转弯",
                                                "曲线行驶", "科目二模拟考试"}));
  std::vector<std::string> subject3;
  for (const auto& card : FlowDataManager::GetSubjectInformation3()) {
    if (!card->IsSceneEntry()) subject3.push_back(card->sn);
  }
  EXPECT_EQ(subject3, (std::vector<std::string>{"科目三路考练习", "科目三模拟考试", "灯光练习"}));
}

}  // namespace
