#include "app/services/SubjectReportData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/services/AppTestScene.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/web/WebRequests.h"
#include "tests/support/TestHttpServer.h"

namespace {

using engine::HttpField;
using engine::RecordedRequest;
using engine::TestHttpResponse;

constexpr const char* kUserId = "u 1&x";
constexpr const char* kToken = "t/ok=+secret";
// kUserId and kToken as they must appear in a query.
constexpr const char* kUserQuery = "user_id=u%201%26x&token=t%2Fok%3D%2Bsecret";
constexpr const char* kConnectionError = "ShowHelp 连接服务器失败，请检查网络";

class SubjectReportDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    engine::Settings::Set("server.base_url", server_.BaseUrl());
    client().SetSignificancecConfiguration();
    scene_.RecordScreens();
    scene_.State().SuccessfulUserLogin(kUserId, kToken);
  }
  void TearDown() override {
    engine::Settings::Unset("server.base_url");
    client().SetSignificancecConfiguration();
  }

  static SubjectReportData& client() { return SubjectReportData::Instance(); }

  /// Answers `method` on /index/<path> with `body`.
  void Answer(const std::string& method, const std::string& path, std::string body, int status = 200) {
    server_.Route(method, "/index/" + path, [body, status](const RecordedRequest&) {
      TestHttpResponse answer = TestHttpResponse::Json(body);
      answer.status = status;
      return answer;
    });
  }

  /// Steps frames until every request in flight has ended and its reply was handled.
  void Drain() {
    ASSERT_TRUE(scene_.StepUntilRealtime([] {
      const engine::WebRequests* pump = engine::WebRequests::Current();
      return pump == nullptr || pump->ActiveCount() == 0;
    }));
    scene_.GetWorld().Step();
  }

  std::vector<std::string>& calls() { return scene_.Calls(); }

  // The server goes last, after the World has closed the connections it keeps alive.
  engine::TestHttpServer server_;
  apptest::AppScene scene_;
};

struct RequestForm {
  const char* name;
  std::function<void(SubjectReportData&)> send;
  std::string method;
  std::string path;
  std::string query;
  std::vector<HttpField> form;
};

TEST_F(SubjectReportDataTest, EveryRequestReachesTheServerInItsForm) {
  engine::LogCapture log;
  const std::string user = kUserQuery;
  const std::vector<RequestForm> cases = {
      {"upload",
       [](SubjectReportData& c) {
         c.UploadingUserData(7, 1700000000, 1700000600, 0, 1, "压线 -10&x=1", "L2", 9, 0);
       },
       "POST",
       "/index/question/examresult2",
       user,
       {{"room_id", "0"},
        {"start_time", "1700000000"},
        {"end_time", "1700000600"},
        {"score", "0"},
        {"desc", "压线 -10&x=1"}}},
      {"rights",
       [](SubjectReportData& c) { c.IsPermissionUser(12, nullptr); },
       "POST",
       "/index/user/getlimit",
       user,
       {{"school_id", "12"}}},
      {"user details",
       [](SubjectReportData& c) { c.SetUserSelectInterface(nullptr); },
       "POST",
       "/index/user/user",
       "",
       {{"user_id", kUserId}, {"token", kToken}}},
      {"summary",
       [](SubjectReportData& c) { c.GetSubjectSummarize(3, nullptr); },
       "POST",
       "/index/question/examgather",
       user,
       {{"room_id", "3"}}},
      {"history",
       [](SubjectReportData& c) { c.GetSubjectPerformanceList(4, nullptr); },
       "POST",
       "/index/question/examresults",
       user,
       {{"room_id", "4"}}},
      {"pictures",
       [](SubjectReportData& c) { c.GetSubjectImageData(5, nullptr, nullptr); },
       "POST",
       "/index/school/getimgs",
       user,
       {{"subject_id", "5"}}},
      {"videos",
       [](SubjectReportData& c) { c.GetSubjectVideoData(6, nullptr); },
       "POST",
       "/index/school/getvideos",
       user,
       {{"subject_id", "6"}}},
      {"package",
       [](SubjectReportData& c) { c.GetDownloadDrivingSchoolResourcesInfo(nullptr); },
       "GET",
       "/index/school/data",
       user,
       {}},
      {"binding",
       [](SubjectReportData& c) { c.UploadingUserSchool(8, nullptr); },
       "POST",
       "/index/user/bindschool",
       user,
       {{"school_id", "8"}}},
      {"school name",
       [](SubjectReportData& c) { c.GetSchoolName(42, nullptr); },
       "GET",
       "/index/school/schoolname",
       "school_id=42",
       {}},
      {"school cover",
       [](SubjectReportData& c) { c.GetSchoolCover(43, nullptr); },
       "GET",
       "/index/school/get_start",
       "school_id=43",
       {}},
  };
  for (const RequestForm& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    c.send(client());
    Drain();
    const std::vector<RecordedRequest> received = server_.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, c.method);
    EXPECT_EQ(received[0].path, c.path);
    EXPECT_EQ(received[0].query, c.query);
    EXPECT_EQ(received[0].form, c.form);
  }
  // Unanswered paths are 404s: each showed the connection error and called nothing.
  EXPECT_EQ(std::count(calls().begin(), calls().end(), kConnectionError), static_cast<long>(cases.size()));
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
  }
}

TEST_F(SubjectReportDataTest, WithoutASignedInUserOnlyTheSchoolRequestsAreSent) {
  scene_.State().InitialConfigurationIsStarted();
  bool called = false;
  client().SetUserSelectInterface([&](const UserDetail&) { called = true; });
  client().GetDownloadDrivingSchoolResourcesInfo(
      [&](const Msg&, const SchoolPackageInformation&) { called = true; });
  client().UploadingUserData(UserReportData{});
  client().GetSchoolName(1, nullptr);
  Drain();
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].path, "/index/school/schoolname");
  EXPECT_FALSE(called);
}

// A session result the server refuses is reported to the learner, not passed over as kept.
TEST_F(SubjectReportDataTest, ARefusedResultUploadIsShown) {
  for (const char* reply : {R"({"msg":{"code":3,"info":"no"}})", R"({"data":null})"}) {
    SCOPED_TRACE(reply);
    calls().clear();
    Answer("POST", "question/examresult2", reply);
    client().UploadingUserData(7, 1700000000, 1700000600, 90, 1, "", "", 9, 0);
    Drain();
    EXPECT_EQ(calls(), std::vector<std::string>{"ShowHelp 服务器出错"});
  }
  calls().clear();
  Answer("POST", "question/examresult2", R"({"msg":{"code":0,"info":"ok"}})");
  client().UploadingUserData(7, 1700000000, 1700000600, 90, 1, "", "", 9, 0);
  Drain();
  EXPECT_TRUE(calls().empty()) << "a kept result says nothing";
}

TEST_F(SubjectReportDataTest, TheHeadCountsWhereverItStandsAndAMissingHeadIsARefusal) {
  std::vector<std::string> got;
  const auto detail = [&](const UserDetail& d) {
    got.push_back("user " + std::to_string(d.school_id) + " " + d.mobile);
  };

  // The details come before a failing head: still a refusal.
  Answer("POST", "user/user",
         R"({"data":{"user":{"school_id":9,"mobile":"138"}},"msg":{"code":1,"info":"x"}})");
  client().SetUserSelectInterface(detail);
  Drain();
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(calls(), std::vector<std::string>{"ShowHelp 服务器出错"});

  calls().clear();
  Answer("POST", "user/user",
         R"({"data":{"other":1,"user":{"school_id":9,"mobile":"138"}},"msg":{"code":0}})");
  client().SetUserSelectInterface(detail);
  Drain();
  EXPECT_EQ(got, std::vector<std::string>{"user 9 138"});
  EXPECT_TRUE(calls().empty());

  // Statistics without any head.
  got.clear();
  Answer("POST", "question/examgather", R"({"data":{"passrate":0.5,"topscore":90}})");
  client().GetSubjectSummarize(0, [&](const SubjectSummarize&) { got.push_back("summary"); });
  Drain();
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(calls(), std::vector<std::string>{"ShowHelp 用户请求服务器出错"});

  // A head without a code says nothing about success.
  Answer("POST", "user/getlimit", R"({"msg":{"info":"granted?"}})");
  client().IsPermissionUser(1, [&](bool granted, const std::string& info) {
    got.push_back(std::string(granted ? "granted" : "refused") + " [" + info + "]");
  });
  Drain();
  Answer("POST", "user/getlimit", R"({"data":null,"msg":{"code":0,"info":"ok"}})");
  client().IsPermissionUser(1, [&](bool granted, const std::string& info) {
    got.push_back(std::string(granted ? "granted" : "refused") + " [" + info + "]");
  });
  Drain();
  EXPECT_EQ(got, (std::vector<std::string>{"refused []", "granted [ok]"}));
}

TEST_F(SubjectReportDataTest, PackageInformationCallsBackOnceWithTheHead) {
  struct Case {
    const char* reply;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {R"({"msg":{"code":3,"info":"no package"},"data":{"data":"https://x/p.zip"}})", "3 no package []"},
      {R"({"data":{"data":"https://x/p.zip"},"msg":{"code":3,"info":"no package"}})", "3 no package []"},
      {R"({"msg":{"code":0,"info":"ok"},"data":{"data":"https://x/p.zip"}})", "0 ok [https://x/p.zip]"},
      {R"({"msg":{"code":0,"info":"ok"},"data":null})", "0 ok []"},
      {R"({"data":{"data":"https://x/p.zip"}})", "-1  []"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Answer("GET", "school/data", c.reply);
    std::vector<std::string> got;
    client().GetDownloadDrivingSchoolResourcesInfo(
        [&](const Msg& msg, const SchoolPackageInformation& package) {
          got.push_back(std::to_string(msg.code) + " " + msg.info + " [" + package.data + "]");
        });
    Drain();
    EXPECT_EQ(got, std::vector<std::string>{c.expected});
  }
}

TEST_F(SubjectReportDataTest, PicturesFollowTheOrderOfTheReplyData) {
  std::vector<std::string> got;
  const auto on_text = [&](const SbjectImages& image) { got.push_back("text " + image.url); };
  const auto on_list = [&](const std::vector<SbjectImages>& list) {
    got.push_back("list " + std::to_string(list.size()));
  };
  Answer("POST", "school/getimgs",
         R"({"msg":{"code":0},"data":{"list":[{"url":"a"},{"url":"b"}],"text":{"url":"t"}}})");
  client().GetSubjectImageData(1, on_text, on_list);
  Drain();
  EXPECT_EQ(got, (std::vector<std::string>{"list 2", "text t"}));

  got.clear();
  Answer("POST", "school/getimgs", R"({"msg":{"code":0},"data":{"text":{"url":"t"},"list":[{"url":"a"}]}})");
  client().GetSubjectImageData(1, on_text, on_list);
  Drain();
  EXPECT_EQ(got, std::vector<std::string>{"text t"});

  got.clear();
  Answer("POST", "school/getimgs", R"({"msg":{"code":0},"data":{"text":null,"list":null}})");
  client().GetSubjectImageData(1, on_text, on_list);
  Drain();
  EXPECT_EQ(got, std::vector<std::string>{"list 0"});
}

TEST_F(SubjectReportDataTest, RepliesAreReadIntoTheirRecords) {
  std::vector<std::string> got;
  Answer("POST", "question/examresults",
         R"({"msg":{"code":0},"data":[{"date":"2024-01-02","score":"88","used_time":600,"desc":"ok"}]})");
  client().GetSubjectPerformanceList(0, [&](const std::vector<ReportUserDataToLocal>& list) {
    for (const auto& r : list)
      got.push_back(r.date + " " + std::to_string(r.score) + " " + std::to_string(r.used_time));
  });
  Answer("POST", "school/getvideos", R"({"data":[{"url":"v.mp4","desc":"d","create_time":"t"}]})");
  client().GetSubjectVideoData(0, [&](const std::vector<SubjectVidoes>& list) {
    got.push_back("videos " + std::to_string(list.size()) + " " + list.at(0).url);
  });
  Answer("POST", "user/bindschool", R"({"data":[{"imgurl":"i1"},{"imgurl":"i2"}],"msg":{"code":2}})");
  client().UploadingUserSchool(5, [&](std::int32_t code, std::int32_t school,
                                      const std::vector<Imgurl>& images) {
    got.push_back("bind " + std::to_string(code) + " " + std::to_string(school) + " " + images.at(1).imgurl);
  });
  Answer("GET", "school/schoolname", R"({"msg":{"code":0},"data":"澜岳 \"驾校\""})");
  client().GetSchoolName(5, [&](const std::string& text) { got.push_back("name " + text); });
  Answer("GET", "school/get_start", R"({"msg":{"code":0},"data":"https://x/c.jpg"})");
  client().GetSchoolCover(5, [&](const std::string& text) { got.push_back("cover " + text); });
  Drain();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"2024-01-02 88 600", "bind 2 5 i2", "cover https://x/c.jpg",
                                           R"(name "澜岳 \"驾校\"")", "videos 1 v.mp4"}));
}

TEST_F(SubjectReportDataTest, BadRepliesCallNothingBack) {
  int called = 0;
  const auto count = [&](const SubjectSummarize&) { ++called; };
  const std::vector<std::string> replies = {"not json", "[1,2]",
                                            R"({"msg":{"code":0},"data":{"topscore":"high"}})",
                                            R"({"msg":{"code":0},"data":{"toptime":1.5}})"};
  for (const std::string& reply : replies) {
    Answer("POST", "question/examgather", reply);
    client().GetSubjectSummarize(0, count);
    Drain();
  }
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(calls().empty());

  server_.SetFault("/index/question/examgather", engine::HttpFault::kServerError);
  client().GetSubjectSummarize(0, count);
  Drain();
  EXPECT_EQ(called, 0);
  EXPECT_EQ(calls(), std::vector<std::string>{kConnectionError});
}

/// A reply whose "data" holds `levels` nested arrays around 1; the reply object adds one.
std::string NestedReply(std::size_t levels) {
  return R"({"msg":{"code":0},"data":)" + std::string(levels, '[') + "1" + std::string(levels, ']') + "}";
}

TEST_F(SubjectReportDataTest, RepliesNestedTooDeeplyAreRefusedBeforeTheyAreRead) {
  std::vector<std::string> got;
  const auto name = [&](const std::string& text) { got.push_back("name " + std::to_string(text.size())); };
  const auto cover = [&](const std::string& text) { got.push_back("cover " + std::to_string(text.size())); };
  engine::LogCapture log;
  // Far below any size cap, and deep enough to overflow the stack when written back out.
  Answer("GET", "school/schoolname", NestedReply(100000));
  Answer("GET", "school/get_start", NestedReply(100000));
  client().GetSchoolName(1, name);
  client().GetSchoolCover(1, cover);
  Drain();
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(log.Contains("nested deeper than 64 levels"));

  // The deepest accepted reply, and brackets inside texts, which are no nesting at all.
  Answer("GET", "school/schoolname", NestedReply(engine::kMaxJsonDepth - 1));
  client().GetSchoolName(1, name);
  Drain();
  Answer("GET", "school/get_start",
         R"({"msg":{"code":0},"data":"[[[[\"{{{{)" + std::string(200, '[') + "\"}");
  client().GetSchoolCover(1, cover);
  Drain();
  Answer("GET", "school/schoolname", NestedReply(engine::kMaxJsonDepth));
  client().GetSchoolName(1, name);
  Drain();
  EXPECT_EQ(got, (std::vector<std::string>{"name " + std::to_string(2 * (engine::kMaxJsonDepth - 1) + 1),
                                           "cover 209"}));
}

TEST_F(SubjectReportDataTest, ALateRightsAnswerNeverGrantsTheSchoolAskedSince) {
  // School 1 answers late with a grant; school 2 answers at once with a refusal.
  server_.Route("POST", "/index/user/getlimit", [](const RecordedRequest& request) {
    const bool first = !request.form.empty() && request.form[0].second == "1";
    if (first) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return TestHttpResponse::Json(first ? R"({"msg":{"code":0,"info":"ok"}})"
                                        : R"({"msg":{"code":5,"info":"no"}})");
  });
  StateController& state = scene_.State();
  engine::LogCapture log;
  state.CheckingUserRights(1);
  ASSERT_TRUE(
      scene_.StepUntilRealtime([&] { return server_.RequestsTo("/index/user/getlimit").size() == 1; }));
  state.CheckingUserRights(2);
  Drain();
  EXPECT_EQ(server_.RequestsTo("/index/user/getlimit").size(), 2u);
  EXPECT_FALSE(state.CurrentAdministratorPermissionStatus());
  EXPECT_TRUE(log.Contains("stale rights answer for school 1"));

  // The same school asked twice: either answer is good.
  std::vector<std::string> got;
  const auto record = [&](bool granted, const std::string&) {
    got.push_back(granted ? "granted" : "refused");
  };
  client().IsPermissionUser(1, record);
  client().IsPermissionUser(1, record);
  Drain();
  EXPECT_EQ(got, (std::vector<std::string>{"granted", "granted"}));

  // The same school asked by the next user: the first user's answer is not that user's.
  got.clear();
  client().IsPermissionUser(1, record);
  state.SuccessfulUserLogin("other", "token2");
  client().IsPermissionUser(1, record);
  Drain();
  EXPECT_EQ(got, std::vector<std::string>{"granted"});
}

TEST_F(SubjectReportDataTest, ReachabilityCheckAsksOnceAndReportsBothWays) {
  int reachable = 0;
  int unreachable = 0;
  server_.Route("GET", "/", [](const RecordedRequest&) { return TestHttpResponse{503, "down"}; });
  client().CheckingServerConnections([&] { ++reachable; }, [&] { ++unreachable; });
  Drain();
  EXPECT_EQ(server_.RequestsTo("/").size(), 1u);
  EXPECT_EQ(reachable, 0);
  EXPECT_EQ(unreachable, 1);
  EXPECT_EQ(calls(), std::vector<std::string>{kConnectionError});

  server_.Route("GET", "/", [](const RecordedRequest&) { return TestHttpResponse{200, "up"}; });
  client().CheckingServerConnections([&] { ++reachable; }, [&] { ++unreachable; });
  Drain();
  EXPECT_EQ(reachable, 1);
  EXPECT_EQ(unreachable, 1);

  // No server configured: unreachable without any request.
  engine::Settings::Unset("server.base_url");
  client().SetSignificancecConfiguration();
  client().CheckingServerConnections([&] { ++reachable; }, [&] { ++unreachable; });
  EXPECT_EQ(unreachable, 2);
  EXPECT_EQ(server_.RequestsTo("/").size(), 2u);
}

}  // namespace
