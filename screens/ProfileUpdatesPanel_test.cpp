#include "screens/ProfileUpdatesPanel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/services/DecompressZIP.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "screens/AccountTestScene.h"
#include "screens/LoadingPanel.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestTree.h"
#include "vehicle/controls/QiCheAround.h"

namespace fs = std::filesystem;

namespace {

using engine::RecordedRequest;
using engine::TestHttpResponse;

const fs::path kArchive = testtree::Fixture("zip/aes.zip");

int FileCount(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return 0;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    files += entry.is_regular_file() ? 1 : 0;
  return files;
}

class ProfileUpdatesPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    engine::Settings::Set("server.base_url", server_.BaseUrl());
    engine::Settings::Set(DecompressZIP::kPasswordSetting, "fixture-pw1");
    SubjectReportData::Instance().SetSignificancecConfiguration();
    LoadingPanel::RegisterTemplate();
    scene_.State().SuccessfulUserLogin("learner", "token");
    server_.Route("GET", "/index/school/schoolname", [this](const RecordedRequest& request) {
      const std::string id = request.QueryValue("school_id").value_or("");
      if (id == "12") std::this_thread::sleep_for(std::chrono::milliseconds(slow_name_ms_.load()));
      return TestHttpResponse::Json(R"({"msg":{"code":0},"data":"驾校)" + id + "\"}");
    });
    server_.Route("POST", "/index/user/getlimit", [](const RecordedRequest&) {
      return TestHttpResponse::Json(R"({"msg":{"code":0,"info":"ok"}})");
    });
    server_.Route("POST", "/index/user/bindschool", [this](const RecordedRequest&) {
      return TestHttpResponse::Json(R"({"msg":{"code":)" + std::to_string(bind_code_.load()) +
                                    R"(},"data":[{"imgurl":")" + server_.Url("/ad/a1.png") + "\"}]}");
    });
    server_.Route("GET", "/index/school/data", [this](const RecordedRequest&) {
      return TestHttpResponse::Json(package_reply_.empty()
                                        ? R"({"msg":{"code":0,"info":"ok"},"data":{"data":")" +
                                              server_.Url("/pkg/school.zip") + "\"}}"
                                        : package_reply_);
    });
    server_.Route("GET", "/index/school/get_start", [this](const RecordedRequest&) {
      return TestHttpResponse::Json(R"({"msg":{"code":0},"data":")" + server_.Url("/cover/new.png") + "\"}");
    });
    server_.ServeContent("/ad/a1.png", apptest::TinyPng(), "image/png");
    server_.ServeContent("/cover/new.png", apptest::TinyPng(), "image/png");
    server_.ServeContent("/pkg/school.zip", apptest::ReadFile(kArchive), "application/zip");
  }
  void TearDown() override {
    engine::Settings::Unset("server.base_url");
    engine::Settings::Unset(DecompressZIP::kPasswordSetting);
    SubjectReportData::Instance().SetSignificancecConfiguration();
  }

  ProfileUpdatesPanel& Panel() {
    auto* panel = dynamic_cast<ProfileUpdatesPanel*>(UIPanelManager::Instance().Find("ProfileUpdatesPanel"));
    if (panel == nullptr) {
      panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<ProfileUpdatesPanel>();
      scene_.GetWorld().Step();
    }
    return *panel;
  }
  std::string Prompt() { return Panel().hideText->GetText(); }
  void Confirm() { screenstest::AccountScene::Click(Panel().affirmBit); }
  const PathIndicates& Paths() { return FlowDataManager::Instance().PathIndicate; }
  bool Called(const std::string& call) {
    for (const std::string& line : scene_.Calls()) {
      if (line == call) return true;
    }
    return false;
  }

  /// Scan of school 12 confirmed, up to the size line.
  void BindUpToTheSizeLine() {
    ProfileUpdatesPanel::ShowParsingSuccess(12);
    ASSERT_TRUE(scene_.DrainWeb());
    Confirm();
    ASSERT_TRUE(scene_.StepUntilRealtime([this] { return Prompt().starts_with("绑定成功"); }));
  }

  std::atomic<int> slow_name_ms_{0};
  std::atomic<int> bind_code_{0};
  std::string package_reply_;
  engine::TestHttpServer server_;
  screenstest::AccountScene scene_;
};

TEST_F(ProfileUpdatesPanelTest, QuestionNamesTheSchoolsByTheLearnersCurrentOne) {
  struct Case {
    int current;
    std::string question;
  };
  for (const Case& c : {Case{0, "点击确认绑定 \"驾校12\"  ？"}, Case{12, "已绑定\"驾校12\" ，点击重新下载 ?"},
                        Case{7, "你要删除\"驾校7\" 资源,然后绑定 \"驾校12\"  ?"}}) {
    if (c.current != 0) StateController::Instance()->CheckingUserRights(c.current);
    StateController::Instance()->GetUserData()->SchoolID = c.current;
    ProfileUpdatesPanel::ShowParsingSuccess(12);
    ASSERT_TRUE(scene_.DrainWeb());
    EXPECT_EQ(Prompt(), c.question);
    EXPECT_TRUE(Panel()._isAnewLoad);
  }
}

TEST_F(ProfileUpdatesPanelTest, BindingDownloadsThePackageIntoPlaceAndFetchesTheCover) {
  apptest::WriteFile(Paths().ImgCover + "/old-school.png", "old");
  apptest::WriteFile(Paths().PkgN + "/old.bs", "old");
  BindUpToTheSizeLine();
  const std::vector<RecordedRequest> binds = server_.RequestsTo("/index/user/bindschool");
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].FormValue("school_id"), "12");
  EXPECT_EQ(StateController::Instance()->GetUserData()->SchoolID, 12);
  EXPECT_FALSE(fs::exists(Paths().PkgN + "/old.bs"));  // erased after the binding
  EXPECT_TRUE(scene_.StepUntilRealtime([this] { return fs::exists(Paths().ImgAD + "/a1.png"); }));
  EXPECT_EQ(Prompt(), "绑定成功。驾校资源文件：" + FileDisposeManager::CountSize(fs::file_size(kArchive)) +
                          " ，点击确认下载。");

  Confirm();
  Confirm();  // works once
  EXPECT_EQ(Prompt(), ProfileUpdatesPanel::kCheckingText);
  scene_.StepSeconds(ProfileUpdatesPanel::kPromptSeconds);
  EXPECT_EQ(Prompt(), ProfileUpdatesPanel::kCheckedText);
  scene_.StepSeconds(ProfileUpdatesPanel::kPromptSeconds);
  ASSERT_TRUE(scene_.StepUntilRealtime([this] { return Called("InstallSubjectInformation"); }));
  EXPECT_TRUE(Called("ShowHomePanel"));
  int transfers = 0;
  for (const RecordedRequest& request : server_.RequestsTo("/pkg/school.zip"))
    transfers += request.method == "GET";
  EXPECT_EQ(transfers, 1);
  EXPECT_GT(FileCount(Paths().PkgN), 0);
  EXPECT_FALSE(fs::exists(ProfileUpdatesPanel::StagingFolder()));
  EXPECT_TRUE(scene_.StepUntilRealtime([this] { return fs::exists(Paths().ImgCover + "/new.png"); }));
  EXPECT_FALSE(fs::exists(Paths().ImgCover + "/old-school.png"));
  EXPECT_EQ(FileCount(Paths().ImgCover), 1);
}

TEST_F(ProfileUpdatesPanelTest, ACutDownloadOrABadArchiveNeverReachesThePackageFolder) {
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut ? "cut download" : "bad archive");
    scene_.Calls().clear();
    if (cut) {
      server_.SetFault("/pkg/school.zip", engine::HttpFault::kCutMidBody);
    } else {
      server_.SetFault("/pkg/school.zip", engine::HttpFault::kNone);
      server_.ServeContent("/pkg/school.zip", std::string(4096, 'x'), "application/zip");
    }
    BindUpToTheSizeLine();
    Confirm();
    scene_.StepSeconds(2.0f * ProfileUpdatesPanel::kPromptSeconds);
    auto* loading = dynamic_cast<LoadingPanel*>(UIPanelManager::Instance().Find("LoadingPanel"));
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(scene_.StepUntilRealtime([loading] { return loading->Failed(); }));
    EXPECT_EQ(FileCount(Paths().PkgN), 0);
    EXPECT_FALSE(Called("InstallSubjectInformation"));

    // The way out leads home, on the built-in package.
    screenstest::AccountScene::Click(loading->wayOutBit);
    EXPECT_TRUE(Called("ShowHomePanel"));
    EXPECT_TRUE(Called("InstallSubjectInformation"));
    UIPanelManager::Instance().DestoryAnnularViewUI<ProfileUpdatesPanel>();
    scene_.GetWorld().Step();
  }
}

TEST_F(ProfileUpdatesPanelTest, RefusalsStopWithTheirPrompt) {
  struct Case {
    int bind_code;
    std::string package_reply;
    std::string prompt;
  };
  for (const Case& c :
       {Case{3, "", "用户未登录"}, Case{0, R"({"msg":{"code":5,"info":"驾校未开通"}})", "驾校未开通"},
        Case{0, R"({"msg":{"code":0,"info":"ok"},"data":{"data":""}})", "服务器没有资源 !"}}) {
    bind_code_ = c.bind_code;
    package_reply_ = c.package_reply;
    ProfileUpdatesPanel::ShowParsingSuccess(12);
    ASSERT_TRUE(scene_.DrainWeb());
    Confirm();
    ASSERT_TRUE(scene_.StepUntilRealtime([this, &c] { return Prompt() == c.prompt; })) << Prompt();
    ASSERT_TRUE(scene_.DrainWeb());
    EXPECT_EQ(Prompt(), c.prompt);
    EXPECT_TRUE(server_.RequestsTo("/pkg/school.zip").empty());
  }
}

TEST_F(ProfileUpdatesPanelTest, ANewScanReplacesTheConfirmActionAndALateNameIsDropped) {
  slow_name_ms_ = 400;
  ProfileUpdatesPanel::ShowParsingSuccess(12);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ProfileUpdatesPanel::ShowParsingSuccess(13);
  ASSERT_TRUE(scene_.DrainWeb());
  EXPECT_EQ(Prompt(), "点击确认绑定 \"驾校13\"  ？");
  Confirm();
  Confirm();
  ASSERT_TRUE(scene_.DrainWeb());
  const std::vector<RecordedRequest> binds = server_.RequestsTo("/index/user/bindschool");
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].FormValue("school_id"), "13");
}

TEST_F(ProfileUpdatesPanelTest, InvalidCodeAsksToScanAgainAndBackDoesNotRefresh) {
  engine::SceneObject& rig = engine::SceneObject::Create("CarRig");
  engine::SceneObject::Create("Camera", rig.GetTransform());
  QiCheAround& viewer = rig.AddComponent<QiCheAround>();
  ProfileUpdatesPanel::ShowParsingError();
  scene_.GetWorld().Step();
  EXPECT_TRUE(viewer.isLock);  // the car does not turn under the panel
  EXPECT_EQ(Prompt(), "识别错误，是否重新扫描 ？");
  Confirm();
  EXPECT_EQ(scene_.TakeSent(), std::vector<std::string>{"2"});
  screenstest::AccountScene::Click(Panel().backBit);
  EXPECT_EQ(scene_.Calls(), std::vector<std::string>{"ShowHomePanel"});
  scene_.GetWorld().Step();
  EXPECT_FALSE(UIPanelManager::Instance().IsExistUIPanelPool<ProfileUpdatesPanel>());
  EXPECT_FALSE(viewer.isLock);
  QiCheAround::instance = nullptr;

  // After a valid code the way back refreshes, even when nothing was downloaded.
  ProfileUpdatesPanel::ShowParsingSuccess(12);
  ASSERT_TRUE(scene_.DrainWeb());
  scene_.Calls().clear();
  screenstest::AccountScene::Click(Panel().backBit);
  EXPECT_EQ(scene_.Calls(), (std::vector<std::string>{"ShowHomePanel", "InstallSubjectInformation"}));
}

TEST_F(ProfileUpdatesPanelTest, AServerThatIsDownShowsTheConnectionErrorAndClearsThePanel) {
  ProfileUpdatesPanel::ShowParsingSuccess(12);
  ASSERT_TRUE(scene_.DrainWeb());
  server_.Stop();
  Confirm();
  ASSERT_TRUE(scene_.DrainWeb());
  EXPECT_TRUE(Called("ShowHelp 连接服务器失败，请检查网络"));
  // Without the real message box nothing hid the panel; hiding it clears prompt and action.
  UIPanelManager::Instance().HideViewUI<ProfileUpdatesPanel>();
  EXPECT_EQ(Prompt(), "");
  EXPECT_EQ(Panel().affirmBit->OnClick().ListenerCount(), 0);
}

}  // namespace
