// The service through a real HTTP client on a loopback port, with a temporary database.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include "school_service/SchoolService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "platform/base/Json.h"

namespace school {
namespace {

namespace fs = std::filesystem;
constexpr int kCheapIterations = 1000;

fs::path TempFolder() {
  const fs::path folder =
      fs::temp_directory_path() / ("school-service-test-" + std::to_string(getpid()) + "-" +
                                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

class SchoolServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TempFolder();
    package_ = folder_ / "VKNQ.zip";
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>((i * 7) % 251);
    std::ofstream(package_, std::ios::binary) << bytes;
    package_bytes_ = bytes;
    Reopen();
    ASSERT_EQ(database_->AddLearner("learner", "correct horse"), SchoolDatabase::AddStatus::kAdded);
    ASSERT_EQ(database_->AddLearner("other", "other password"), SchoolDatabase::AddStatus::kAdded);
    SchoolServiceConfig config;
    config.schools = {{1, "示范分校", package_}, {2, "本校", package_}};
    config.token_lifetime_s = 3600;
    config.clock = [this] { return now_.load(); };
    service_ = std::make_unique<SchoolService>(std::move(config), *database_);
    std::string error;
    ASSERT_TRUE(service_->Start(error)) << error;
    client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->Port());
  }
  void TearDown() override {
    service_.reset();
    database_.reset();
    fs::remove_all(folder_);
  }
  void Reopen() {
    std::string error;
    database_.reset();
    database_ = SchoolDatabase::Open(folder_ / "school.db", error, kCheapIterations);
    ASSERT_NE(database_, nullptr) << error;
  }

  static engine::Json Parse(const httplib::Result& result) {
    if (!result || result->status != 200) return engine::Json();
    return engine::Json::parse(result->body, nullptr, false);
  }
  static int Code(const engine::Json& reply) {
    return reply.is_object() ? reply["msg"].value("code", -99) : -99;
  }
  engine::Json Post(const std::string& path, const httplib::Params& form) {
    return Parse(client_->Post(path.c_str(), form));
  }
  engine::Json Get(const std::string& path) { return Parse(client_->Get(path.c_str())); }
  std::string SignIn(const std::string& name, const std::string& password) {
    const engine::Json reply = Post(SchoolService::kSignInPath, {{"user_id", name}, {"password", password}});
    return Code(reply) == 0 ? reply["data"].value("token", "") : "";
  }
  static std::string Query(const std::string& name, const std::string& token) {
    return "?user_id=" + name + "&token=" + token;
  }

  fs::path folder_;
  fs::path package_;
  std::string package_bytes_;
  std::atomic<std::int64_t> now_{1700000000};
  std::unique_ptr<SchoolDatabase> database_;
  std::unique_ptr<SchoolService> service_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(SchoolServiceTest, SignInHandsOutATokenOnlyForTheRightPassword) {
  struct Case {
    const char* name;
    const char* password;
    bool accepted;
  };
  const Case cases[] = {{"learner", "correct horse", true},
                        {"learner", "correct hors", false},
                        {"learner", "", false},
                        {"nobody", "correct horse", false},
                        {"learner&x=1", "correct horse", false}};
  for (const Case& c : cases) {
    const engine::Json reply =
        Post(SchoolService::kSignInPath, {{"user_id", c.name}, {"password", c.password}});
    SCOPED_TRACE(std::string(c.name) + " / " + c.password);
    if (c.accepted) {
      ASSERT_EQ(Code(reply), 0);
      EXPECT_EQ(reply["data"]["user_id"], c.name);
      EXPECT_EQ(reply["data"]["token"].get<std::string>().size(), 64u);
    } else {
      EXPECT_EQ(Code(reply), SchoolService::kCodeWrongPassword);
      EXPECT_FALSE(reply.contains("data"));
    }
  }
  // Two sign-ins, two different tokens, both valid.
  const std::string first = SignIn("learner", "correct horse");
  const std::string second = SignIn("learner", "correct horse");
  EXPECT_NE(first, second);
  EXPECT_EQ(Code(Post("/index/user/user", {{"user_id", "learner"}, {"token", first}})), 0);
  EXPECT_EQ(Code(Post("/index/user/user", {{"user_id", "learner"}, {"token", second}})), 0);
}

TEST_F(SchoolServiceTest, EveryUserRouteRefusesAWrongOrExpiredToken) {
  const std::string token = SignIn("learner", "correct horse");
  ASSERT_FALSE(token.empty());
  struct Route {
    const char* method;
    const char* path;
  };
  const Route routes[] = {{"POST", "/index/user/getlimit"},       {"POST", "/index/user/bindschool"},
                          {"GET", "/index/school/data"},          {"POST", "/index/school/getimgs"},
                          {"POST", "/index/school/getvideos"},    {"POST", "/index/question/examresult2"},
                          {"POST", "/index/question/examgather"}, {"POST", "/index/question/examresults"}};
  const httplib::Params form = {{"school_id", "1"}, {"room_id", "6"}, {"start_time", "1"},
                                {"end_time", "2"},  {"score", "90"},  {"desc", ""}};
  auto code = [&](const Route& route, const std::string& query) {
    const std::string target = std::string(route.path) + query;
    return Code(std::string_view(route.method) == "GET" ? Get(target) : Post(target, form));
  };
  struct Credentials {
    const char* what;
    std::string query;
  };
  const std::vector<Credentials> refused = {{"no user", ""},
                                            {"wrong token", Query("learner", std::string(64, 'a'))},
                                            {"another learner's name", Query("other", token)},
                                            {"empty token", Query("learner", "")}};
  ASSERT_EQ(Code(Post("/index/user/bindschool" + Query("learner", token), {{"school_id", "1"}})), 0);
  for (const Route& route : routes) {
    SCOPED_TRACE(route.path);
    EXPECT_EQ(code(route, Query("learner", token)), 0);
    for (const Credentials& credentials : refused) {
      EXPECT_EQ(code(route, credentials.query), SchoolService::kCodeNotSignedIn) << credentials.what;
    }
  }
  EXPECT_EQ(Code(Post("/index/user/user", {{"user_id", "learner"}, {"token", "token"}})),
            SchoolService::kCodeNotSignedIn);
  now_ += 3600;  // the token's lifetime has passed
  for (const Route& route : routes)
    EXPECT_EQ(code(route, Query("learner", token)), SchoolService::kCodeNotSignedIn);
  EXPECT_EQ(Code(Post("/index/user/user", {{"user_id", "learner"}, {"token", token}})),
            SchoolService::kCodeNotSignedIn);
}

TEST_F(SchoolServiceTest, BindingGivesTheRightAndThePackageAndIsKept) {
  const std::string token = SignIn("learner", "correct horse");
  const std::string query = Query("learner", token);
  EXPECT_EQ(Get("/index/school/schoolname?school_id=1")["data"], "示范分校");
  EXPECT_EQ(Code(Get("/index/school/schoolname?school_id=9")), SchoolService::kCodeNoSchool);
  EXPECT_EQ(Get("/index/school/get_start?school_id=1")["data"], "");
  // Not bound yet: no package, no right.
  EXPECT_EQ(Code(Get("/index/school/data" + query)), SchoolService::kCodeNoSchool);
  EXPECT_EQ(Code(Post("/index/user/getlimit" + query, {{"school_id", "1"}})), SchoolService::kCodeNoRight);
  EXPECT_EQ(Code(Post("/index/user/bindschool" + query, {{"school_id", "9"}})), SchoolService::kCodeNoSchool);
  EXPECT_EQ(Code(Post("/index/user/bindschool" + query, {{"school_id", "abc"}})),
            SchoolService::kCodeNoSchool);

  const engine::Json bound = Post("/index/user/bindschool" + query, {{"school_id", "1"}});
  ASSERT_EQ(Code(bound), 0);
  EXPECT_TRUE(bound["data"].is_array());
  EXPECT_EQ(Code(Post("/index/user/getlimit" + query, {{"school_id", "1"}})), 0);
  EXPECT_EQ(Code(Post("/index/user/getlimit" + query, {{"school_id", "2"}})), SchoolService::kCodeNoRight);
  const engine::Json user = Post("/index/user/user", {{"user_id", "learner"}, {"token", token}});
  EXPECT_EQ(user["data"]["user"]["school_id"], 1);
  EXPECT_EQ(user["data"]["user"]["mobile"], "learner");

  const std::string url = Get("/index/school/data" + query)["data"]["data"];
  const std::string prefix = service_->BaseUrl();
  ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
  const std::string path = url.substr(prefix.size());
  EXPECT_EQ(path, "/packages/1/VKNQ.zip");
  const auto whole = client_->Get(path.c_str());
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, package_bytes_);
  EXPECT_EQ(client_->Get("/packages/1/other.zip")->status, 404);
  EXPECT_EQ(client_->Get("/packages/9/VKNQ.zip")->status, 404);

  // Another learner's binding is their own; ours survives a restart of the database.
  const std::string other = SignIn("other", "other password");
  EXPECT_EQ(Code(Post("/index/user/getlimit" + Query("other", other), {{"school_id", "1"}})),
            SchoolService::kCodeNoRight);
  ASSERT_EQ(Code(Post("/index/user/bindschool" + query, {{"school_id", "2"}})), 0);
  Reopen();
  const auto learner = database_->FindLearner("learner");
  ASSERT_TRUE(learner);
  EXPECT_EQ(learner->school_id, 2);
  EXPECT_EQ(database_->Bindings(learner->id), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(SchoolServiceTest, PackageAnswersHeadAndRangesOfItsCurrentVersion) {
  const auto head = client_->Head("/packages/1/VKNQ.zip");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(package_bytes_.size()));
  EXPECT_TRUE(head->body.empty());
  const std::string etag = head->get_header_value("ETag");
  ASSERT_FALSE(etag.empty());

  struct Case {
    std::string range;
    std::string if_range;
    int status;
    std::string body;
  };
  const std::size_t size = package_bytes_.size();
  const std::vector<Case> cases = {{"bytes=0-", "", 206, package_bytes_},
                                   {"bytes=1000-", "", 206, package_bytes_.substr(1000)},
                                   {"bytes=10-19", "", 206, package_bytes_.substr(10, 10)},
                                   {"bytes=-5", "", 206, package_bytes_.substr(size - 5)},
                                   {"bytes=1000-", etag, 206, package_bytes_.substr(1000)},
                                   {"bytes=1000-", "\"another version\"", 200, package_bytes_},
                                   {"bytes=0-1,5-6", "", 200, package_bytes_},
                                   {"bytes=" + std::to_string(size) + "-", "", 416, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range + " if-range " + c.if_range);
    httplib::Headers headers = {{"Range", c.range}};
    if (!c.if_range.empty()) headers.emplace("If-Range", c.if_range);
    const auto reply = client_->Get("/packages/1/VKNQ.zip", headers);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    EXPECT_TRUE(reply->body == c.body) << reply->body.size() << " bytes";
  }
  // A new file is a new version: the old validator no longer resumes it.
  std::ofstream(package_, std::ios::binary | std::ios::app) << "more";
  const auto changed = client_->Get("/packages/1/VKNQ.zip", {{"Range", "bytes=1000-"}, {"If-Range", etag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, package_bytes_ + "more");
}

TEST_F(SchoolServiceTest, UploadsAreKeptAndSummarised) {
  const std::string query = Query("learner", SignIn("learner", "correct horse"));
  struct Upload {
    const char* room;
    const char* start;
    const char* end;
    const char* score;
    const char* desc;
  };
  const Upload uploads[] = {{"6", "1700000000", "1700000125", "90", "压线 -10"},
                            {"6", "1700001000", "1700001100", "70", "a&b=c"},
                            {"6", "1700002000", "1700002300", "100", ""},
                            {"3", "1700003000", "1700003060", "0", "熄火"}};
  for (const Upload& u : uploads) {
    ASSERT_EQ(Code(Post("/index/question/examresult2" + query, {{"room_id", u.room},
                                                                {"start_time", u.start},
                                                                {"end_time", u.end},
                                                                {"score", u.score},
                                                                {"desc", u.desc}})),
              0);
  }
  for (const httplib::Params& bad : std::vector<httplib::Params>{
           {{"room_id", "6"}, {"start_time", "1"}, {"end_time", "2"}, {"desc", ""}},
           {{"room_id", "x"}, {"start_time", "1"}, {"end_time", "2"}, {"score", "1"}, {"desc", ""}},
           {{"room_id", "6"}, {"start_time", "99999999999"}, {"end_time", "2"}, {"score", "1"}, {"desc", ""}},
           {{"room_id", "6"},
            {"start_time", "1"},
            {"end_time", "2"},
            {"score", "1"},
            {"desc", std::string(70 * 1024, 'x')}}}) {
    EXPECT_EQ(Code(Post("/index/question/examresult2" + query, bad)), SchoolService::kCodeBadRequest);
  }
  // Room 6 has three results, the newest first.
  const engine::Json list = Post("/index/question/examresults" + query, {{"room_id", "6"}});
  ASSERT_EQ(Code(list), 0);
  ASSERT_EQ(list["data"].size(), 3u);
  EXPECT_EQ(list["data"][0]["score"], 100);
  EXPECT_EQ(list["data"][0]["used_time"], 300);
  EXPECT_EQ(list["data"][1]["desc"], "a&b=c");
  EXPECT_EQ(list["data"][2]["desc"], "压线 -10");
  EXPECT_EQ(list["data"][2]["used_time"], 125);
  EXPECT_EQ(list["data"][2]["date"].get<std::string>().size(), std::string("2023-11-14 22:13:20").size());
  const engine::Json summary = Post("/index/question/examgather" + query, {{"room_id", "6"}});
  EXPECT_DOUBLE_EQ(summary["data"]["passrate"].get<double>(), 200.0 / 3.0);
  EXPECT_EQ(summary["data"]["toptime"], 125);
  EXPECT_EQ(summary["data"]["completed"], 3);
  EXPECT_EQ(summary["data"]["passed"], 2);
  EXPECT_EQ(summary["data"]["topscore"], 100);
  const engine::Json empty = Post("/index/question/examgather" + query, {{"room_id", "8"}});
  EXPECT_EQ(empty["data"]["completed"], 0);
  EXPECT_EQ(empty["data"]["toptime"], 0);
  // Each learner sees their own results only.
  const engine::Json others = Post(
      "/index/question/examresults" + Query("other", SignIn("other", "other password")), {{"room_id", "6"}});
  EXPECT_TRUE(others["data"].empty());
  Reopen();
  EXPECT_EQ(database_->CountResults(), 4);
}

TEST_F(SchoolServiceTest, ServerAnswersTheReachabilityCheckAndRefusesOversizedBodies) {
  const auto root = client_->Get("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 200);
  const auto huge =
      client_->Post("/index/question/examresult2", std::string(SchoolService::kMaxBodyBytes + 1, 'x'),
                    "application/x-www-form-urlencoded");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413) << huge->body;
}

}  // namespace
}  // namespace school
