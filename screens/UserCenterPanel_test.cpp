/*
 * Drives the user centre panel against a local HTTP server and checks what it shows, requests and
 * leaves behind after signing out. SetUp points the base URL setting at the server, signs a user
 * in and registers the routes. The tests show the panel, flip its toggles or click, and mostly
 * drain the web calls before they look at the result. The room_id in a request picks the canned
 * reply, so the number of visible rows tells whose answer was applied: none for room 5, two for
 * room 6, three for others.
 */
#include "screens/UserCenterPanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "platform/base/Settings.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AccountTestScene.h"
#include "tests/support/TestHttpServer.h"

namespace {

using engine::RecordedRequest;
using engine::TestHttpResponse;

// The index becomes the last digit of the minute, so count must stay at 10 or below for the date
// to keep its form. Records(2) gives scores 70 and 80 at 08:00 and 08:01; Records(0) gives code 0
// with an empty array, a good reply without rows.
std::string Records(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i != 0) list += ",";
    list += R"({"date":"2024-01-02 08:0)" + std::to_string(i) + R"(:00","score":)" +
            std::to_string(70 + 10 * i) + R"(,"used_time":125,"desc":"d)" + std::to_string(i) + "\"}";
  }
  return R"({"msg":{"code":0},"data":[)" + list + "]}";
}

// A request without the field yields "?", which matches none of the special rooms and so gets the
// default reply.
std::string RoomOf(const RecordedRequest& request) {
  return request.FormValue("room_id").value_or("?");
}

class UserCenterPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    engine::Settings::Set("server.base_url", server_.BaseUrl());
    SubjectReportData::Instance().SetSignificancecConfiguration();
    scene_.State().SuccessfulUserLogin("learner", "token");
    server_.ServeContent("/img/face.png", apptest::TinyPng(), "image/png");
    server_.Route("POST", "/index/user/user", [this](const RecordedRequest&) {
      return TestHttpResponse::Json(
          R"({"msg":{"code":0},"data":{"user":{"school_id":0,"mobile":"13800000000","avatar":")" +
          server_.Url("/img/face.png") + "\"}}}");
    });
    server_.Route("POST", "/index/question/examresults", [](const RecordedRequest& request) {
      const std::string room = RoomOf(request);
      // Room 6 answers late, after a quicker room asked later.
      if (room == "6") std::this_thread::sleep_for(std::chrono::milliseconds(slow_room6_ms));
      return TestHttpResponse::Json(room == "5" ? Records(0) : Records(room == "6" ? 2 : 3));
    });
    // Room 7 gets a non-zero code here while its records request succeeds, so one tab can show new
    // rows next to a refused summary.
    server_.Route("POST", "/index/question/examgather", [](const RecordedRequest& request) {
      if (RoomOf(request) == "7") return TestHttpResponse::Json(R"({"msg":{"code":4,"info":"no"}})");
      return TestHttpResponse::Json(
          R"({"msg":{"code":0},"data":{"passrate":66.5,"toptime":125,"completed":12,"passed":9,"topscore":95}})");
    });
  }
  void TearDown() override {
    slow_room6_ms = 0;
    engine::Settings::Unset("server.base_url");
    SubjectReportData::Instance().SetSignificancecConfiguration();
  }

  void Drain() { ASSERT_TRUE(scene_.DrainWeb()); }

  // Counts active children only, so rows that are hidden rather than removed do not count.
  int ShownRows(UserCenterPanel& panel) {
    int shown = 0;
    engine::Transform& rows = *panel.socRectTransform;
    for (int i = 0; i < rows.ChildCount(); ++i) shown += rows.GetChild(i)->Owner().ActiveSelf() ? 1 : 0;
    return shown;
  }

  // Static so that the route handler, which captures nothing, can read it. It outlives the fixture
  // object, so TearDown sets it back to 0; otherwise the delay would carry over into the next
  // test.
  static inline int slow_room6_ms = 0;
  engine::TestHttpServer server_;
  screenstest::AccountScene scene_;
};

TEST_F(UserCenterPanelTest, OpensOnTheProfileWithNameAndCachedAvatar) {
  UserCenterPanel& panel = scene_.Show<UserCenterPanel>();
  Drain();
  EXPECT_EQ(panel.userName->GetText(), "13800000000");
  // Polls for the texture, as it may arrive some frames after Drain has returned.
  EXPECT_TRUE(scene_.StepUntilRealtime([&panel] { return panel.userIcon->GetTexture() != nullptr; }));
  EXPECT_TRUE(std::filesystem::exists(FlowDataManager::Instance().PathIndicate.Img + "/face.png"));
  EXPECT_TRUE(panel.controlView->Owner().ActiveSelf());
  EXPECT_FALSE(panel.reportView->Owner().ActiveSelf());
}

TEST_F(UserCenterPanelTest, RecordsViewOpensOnTheRightAngleTurnAndTabsReplaceTheRows) {
  UserCenterPanel& panel = scene_.Show<UserCenterPanel>();
  Drain();
  // Forgets the requests made while opening, so front() below is the first one caused by the
  // records view.
  server_.ClearRequests();
  panel.reportPanel->SetIsOn(true);
  Drain();
  ASSERT_FALSE(server_.RequestsTo("/index/question/examresults").empty());
  EXPECT_EQ(RoomOf(server_.RequestsTo("/index/question/examresults").front()), "6");
  EXPECT_TRUE(panel.ZJZW->IsOn());
  EXPECT_TRUE(panel.reportView->Owner().ActiveSelf());
  EXPECT_EQ(ShownRows(panel), 2);
  EXPECT_EQ(panel.successRate->GetText(), "66.5%");
  // The summary's toptime of 125 seconds is 2 * 60 + 5.
  EXPECT_EQ(panel.speedDate->GetText(), "02:05");
  EXPECT_EQ(panel.scoreMax->GetText(), "95");
  EXPECT_EQ(panel.subjectCompleteNum->GetText(), "12");
  EXPECT_EQ(panel.subjectCurrentNum->GetText(), "9");

  panel.QSXS->SetIsOn(true);  // room 5: no records
  Drain();
  EXPECT_EQ(ShownRows(panel), 0);

  panel.PDQB->SetIsOn(true);  // room 7: three rows; its summary is refused
  Drain();
  EXPECT_EQ(ShownRows(panel), 3);
  EXPECT_EQ(panel.scoreMax->GetText(), "95");  // the previous summary stays
  EXPECT_EQ(scene_.Calls().back(), "ShowHelp 用户请求服务器出错");

  // Cleared again so that the empty list below proves that going back to the profile asks the
  // server for nothing.
  server_.ClearRequests();
  panel.userPanel->SetIsOn(true);
  Drain();
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_TRUE(panel.controlView->Owner().ActiveSelf());
}

TEST_F(UserCenterPanelTest, ALateReplyForAnEarlierTabIsDropped) {
  UserCenterPanel& panel = scene_.Show<UserCenterPanel>();
  Drain();
  // Room 6 is asked first and answers after about 400 ms; room 3 is asked some 50 ms later and
  // answers at once. The two rows of room 6 therefore come in last and must not replace the three
  // already shown. The delay has to stay well above the pause.
  slow_room6_ms = 400;
  panel.SelectTheRequestData(6);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  panel.SelectTheRequestData(3);
  Drain();
  EXPECT_EQ(ShownRows(panel), 3);  // room 3's rows, not room 6's two
}

TEST_F(UserCenterPanelTest, BestTimeAndPassRateTexts) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Minutes are not carried into hours: 3600 seconds reads 60:00.
  for (const Case& c : {Case{125, "02:05"}, Case{59, "00:59"}, Case{0, "00:00"}, Case{3600, "60:00"}}) {
    EXPECT_EQ(UserCenterPanel::FormatBestTime(c.seconds), c.text) << c.seconds;
  }
  EXPECT_EQ(UserCenterPanel::FormatPassRate(50.0f), "50%");
  EXPECT_EQ(UserCenterPanel::FormatPassRate(0.25f), "0.25%");
}

TEST_F(UserCenterPanelTest, SignOutTellsTheHostForgetsTheUserAndErasesThePackageAndPreferences) {
  UserCenterPanel& panel = scene_.Show<UserCenterPanel>();
  Drain();
  const FlowDataManager& data = FlowDataManager::Instance();
  apptest::WriteFile(data.PathIndicate.PkgN + "/school.bs", "x");
  // Stores a value other than the 1 expected at the end, so the last check fails if signing out
  // leaves the preferences alone.
  FlowDataManager::Instance().GetCurrentPreference()->gearsType = 0;
  FlowDataManager::Instance().SaveCurrentPreference(FlowDataManager::Instance().GetCurrentPreference());
  scene_.Calls().clear();
  screenstest::AccountScene::Click(panel.userQuit);
  EXPECT_EQ(scene_.TakeSent(), std::vector<std::string>{"4,"});
  EXPECT_FALSE(StateController::Instance()->CurrentUserLoginStatus());
  EXPECT_EQ(StateController::Instance()->GetUserData(), nullptr);
  // Waits only for the first call and then expects both, so the two must be recorded within the
  // same step.
  ASSERT_TRUE(scene_.StepUntil([this] { return !scene_.Calls().empty(); }));
  EXPECT_EQ(scene_.Calls(), (std::vector<std::string>{"ShowHomePanel", "InstallSubjectInformation"}));
  EXPECT_FALSE(std::filesystem::exists(data.PathIndicate.PkgN + "/school.bs"));
  EXPECT_EQ(FlowDataManager::Instance().GetCurrentPreference()->gearsType, 1);
}

TEST_F(UserCenterPanelTest, BackToHomeReturnsToTheProfileViewNextTime) {
  UserCenterPanel& panel = scene_.Show<UserCenterPanel>();
  panel.reportPanel->SetIsOn(true);
  Drain();
  scene_.Calls().clear();
  screenstest::AccountScene::Click(panel.backHome);
  // Checked straight after the click, without stepping a frame: the toggle has to be switched by
  // the click handler itself.
  EXPECT_TRUE(panel.userPanel->IsOn());
  EXPECT_EQ(scene_.Calls(), (std::vector<std::string>{"ShowHomePanel", "InstallSubjectInformation"}));
}

}  // namespace
