/*
 * Checks the guide on a simulated scene: how a title is cut from an entry name, what pressing the
 * start button records and loads, and when lesson media are requested. ShowGuide brings the panel
 * up through the panel manager as the screens do. The media case runs against a local test server
 * whose routes must be set before the guide is shown.
 */
#include "screens/GuidePanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/services/StateController.h"
#include "app/services/SubjectInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LoadingPanel.h"
#include "screens/ScreensTestScene.h"
#include "screens/SubjectImageInfo.h"
#include "screens/SubjectTextImage.h"

namespace {

using screenstest::MakeEntry;
using screenstest::ScreensScene;

// The step between creation and Show lets the panel's Started run, which wires the enter button
// that the start case clicks.
GuidePanel& ShowGuide(ScreensScene& scene, const screenstest::Entry& entry) {
  GuidePanel* guide = UIPanelManager::Instance().ShowActivateAnnularViewUI<GuidePanel>();
  EXPECT_NE(guide, nullptr);
  scene.GetWorld().Step();
  guide->Show(entry);
  return *guide;
}

TEST(GuidePanelCases, TheTitleIsTheNameBeforeItsFirstHyphen) {
  struct Case {
    const char* name;
    const char* title;
  };
  // The three names cover a cut at the first of two hyphens, no hyphen at all, and a hyphen at
  // index 0, which leaves an empty title.
  for (const Case& c : {Case{"倒车入库-左-自动", "倒车入库"}, Case{"曲线行驶", "曲线行驶"}, Case{"-x", ""}}) {
    EXPECT_EQ(GuidePanel::TitleOf(c.name), c.title) << c.name;
  }
}

TEST(GuidePanelCases, StartingRecordsTheSessionAndLoadsItsSceneWithItsFiles) {
  struct Case {
    std::uint8_t st;
    std::uint8_t ie;
    DataType::SubjectType type;
    bool exam;
    const char* scene;
  };
  // Only ie 1 counts as an exam; 0 and 2 do not. Type 4 is recorded as Subject3 yet has its own
  // scene, so type and scene are checked separately.
  const std::vector<Case> cases = {
      {2, 1, DataType::SubjectType::Subject2, true, "LocalSubject2"},
      {2, 0, DataType::SubjectType::Subject2, false, "LocalSubject2"},
      {3, 2, DataType::SubjectType::Subject3, false, "LocalSubject3"},
      {4, 1, DataType::SubjectType::Subject3, true, "LocalSubjectLight"},
  };
  for (const Case& c : cases) {
    ScreensScene scene;
    scene.InstallBuiltinPackage();
    scene.Hub().PreheatSubjectsInfo();
    GuidePanel& guide = ShowGuide(scene, MakeEntry(13, c.st, 2, "模式-一", c.ie));
    EXPECT_EQ(guide.RecognitionScene(), c.scene);
    // Preset to the opposite of the expected value, so the later check passes only if the click
    // writes the flag.
    scene.State().SetCurrentStateIsExam(!c.exam);
    ScreensScene::Click(guide.enterBit.Get());
    EXPECT_EQ(SubjectInfo::current.subject_type, c.type) << c.scene;
    EXPECT_EQ(SubjectInfo::current.isExam, c.exam) << c.scene;
    EXPECT_EQ(scene.State().CurrentStateIsExam(), c.exam) << c.scene;
    EXPECT_EQ(scene.State().CurrentStateSceneName(), c.scene);
    // The session context is complete before the scene starts.
    EXPECT_EQ(GameContext::SceneFile, scene.Hub().PathIndicate.PkgL + "/scene13.bs");
    // The 13 in both file names is the id given to MakeEntry.
    EXPECT_EQ(GameContext::TeachFile, scene.Hub().PathIndicate.PkgL + "/teach13.bs");
    EXPECT_TRUE(scene.Shown<LoadingPanel>());
    // The click must only begin the load. With the target scene not yet active here, the file
    // checks above prove that the paths were set ahead of it.
    EXPECT_NE(scene.GetWorld().Scenes().ActiveSceneName(), c.scene);
    ASSERT_TRUE(scene.StepUntil([&] { return scene.GetWorld().Scenes().ActiveSceneName() == c.scene; }));
  }
}

TEST(GuidePanelCases, TheLessonMediaComeFromTheServerOnlyWithASchoolPackage) {
  // The first pass expects no request at all, the second expects both kinds. The config written
  // into PkgN is what sets the passes apart.
  for (const bool school_package : {false, true}) {
    ScreensScene scene;
    engine::TestHttpServer& server = scene.Server();
    server.Route("POST", "/index/school/getimgs", [](const engine::RecordedRequest& request) {
      // Subject 5 (card 10) has a picture list and a single picture; subject 1 (card 13) a list.
      if (request.body.find("subject_id=5") != std::string::npos) {
        return engine::TestHttpResponse::Json(
            R"({"msg":{"code":0,"info":""},"data":{"list":[{"url":"http://x/a.png"}],)"
            R"("text":{"url":"http://x/big.png"}}})");
      }
      return engine::TestHttpResponse::Json(
          R"({"msg":{"code":0,"info":""},"data":{"list":[{"url":"http://x/a.png"},{"url":"http://x/b.png"}]}})");
    });
    server.Route("POST", "/index/school/getvideos", [](const engine::RecordedRequest&) {
      return engine::TestHttpResponse::Json(
          R"({"msg":{"code":0,"info":""},"data":[{"url":"http://x/v.mp4","desc":"要点","create_time":"t"}]})");
    });
    scene.InstallBuiltinPackage();
    if (school_package) scene.WriteConfig(scene.Hub().PathIndicate.PkgN, "远航驾校", {});
    scene.Hub().PreheatSubjectsInfo();
    scene.State().SuccessfulUserLogin("learner", "token");

    GuidePanel& guide = ShowGuide(scene, MakeEntry(10, 2, 2, "侧方停车"));
    if (!school_package) {
      // Absence can't be waited for, so ten steps give an unwanted request time to reach the
      // server before the logs are read.
      scene.GetWorld().Step(10);
      EXPECT_TRUE(server.RequestsTo("/index/school/getimgs").empty());
      EXPECT_TRUE(server.RequestsTo("/index/school/getvideos").empty());
      EXPECT_EQ(guide.titleText->GetText(), "侧方停车");
      continue;
    }
    // One video in the reply means one cached group entry, which shows that the video reply went
    // through the panel into the state.
    ASSERT_TRUE(scene.StepRealtime([&] { return scene.State().VideoGroupAddressCache().size() == 1; }));
    // Both views may start shown, so wait for the state the reply leaves, not for one view.
    const auto showing = [&guide](bool single_picture) {
      return guide.subjectTextImage->Owner().ActiveSelf() == single_picture &&
             guide.subjectImageInfo->Owner().ActiveSelf() == !single_picture;
    };
    // The list came first, the single picture after it: the single picture stays.
    ASSERT_TRUE(scene.StepRealtime([&] { return showing(true); }));

    // The same panel gets a second entry whose reply has a list but no single picture, so the
    // views must swap from the state left by the first.
    guide.Show(MakeEntry(13, 2, 2, "曲线行驶"));
    ASSERT_TRUE(scene.StepRealtime([&] { return showing(false); }));
    const engine::Transform& list = guide.subjectImageInfo->myRectTransform->GetTransform();
    // Counts active children only, so a row kept but switched off is not taken for a picture. The
    // second reply has two urls, hence two rows.
    const auto rows = [&list] {
      int shown = 0;
      for (int i = 0; i < list.ChildCount(); ++i) shown += list.GetChild(i)->Owner().ActiveSelf() ? 1 : 0;
      return shown;
    };
    EXPECT_TRUE(scene.StepRealtime([&] { return rows() == 2; })) << rows() << " rows";
  }
}

}  // namespace
