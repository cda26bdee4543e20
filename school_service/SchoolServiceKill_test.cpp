// The real executable killed in the middle of uploads: the database it leaves must open
// sound, with every acknowledged result whole.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/base/Json.h"
#include "school_service/SchoolDatabase.h"
#include "tests/support/TestTree.h"

namespace school {
namespace {

namespace fs = std::filesystem;

/// Runs the executable with args; its standard output is readable from the returned stream.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

Child Spawn(const std::vector<std::string>& args) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  return {pid, fdopen(pipe_fds[0], "r")};
}

int WaitFor(Child& child) {
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (child.out) fclose(child.out);
  child.out = nullptr;
  return status;
}

TEST(SchoolServiceKillTest, DatabaseIsSoundAfterAKillMidUpload) {
  const fs::path folder = fs::temp_directory_path() / ("school-kill-test-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string db = "school.database=" + (folder / "school.db").string();
  const std::string exe = (testtree::BuildDir() / "drivefield-school").string();

  Child add = Spawn(
      {exe, "--set", db, "--set", "school.learner_password=kill-test-password", "add-learner", "learner"});
  ASSERT_GT(add.pid, 0);
  ASSERT_EQ(WaitFor(add), 0);

  Child serve = Spawn({exe, "--set", db, "--set", "school.port=0", "serve"});
  ASSERT_GT(serve.pid, 0);
  char line[256] = {};
  ASSERT_NE(fgets(line, sizeof line, serve.out), nullptr) << "waited for the service's address line";
  const std::string text = line;
  const std::size_t colon = text.rfind(':');
  ASSERT_NE(colon, std::string::npos) << text;
  const int port = std::stoi(text.substr(colon + 1));

  httplib::Client client("127.0.0.1", port);
  const auto signed_in = client.Post(
      "/index/user/login", httplib::Params{{"user_id", "learner"}, {"password", "kill-test-password"}});
  ASSERT_TRUE(signed_in);
  const std::string token = engine::Json::parse(signed_in->body)["data"].value("token", "");
  ASSERT_FALSE(token.empty());

  // Results big enough to span several pages, from several connections at once.
  const std::string desc(20000, 'd');
  const std::string target = "/index/question/examresult2?user_id=learner&token=" + token;
  std::atomic<int> acknowledged{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> uploaders;
  for (int t = 0; t < 4; ++t) {
    uploaders.emplace_back([&] {
      httplib::Client uploader("127.0.0.1", port);
      while (!stop) {
        const auto reply = uploader.Post(target.c_str(), httplib::Params{{"room_id", "6"},
                                                                         {"start_time", "100"},
                                                                         {"end_time", "200"},
                                                                         {"score", "90"},
                                                                         {"desc", desc}});
        if (!reply) return;  // the service is gone
        if (reply->status == 200 && reply->body.find("\"code\":0") != std::string::npos) ++acknowledged;
      }
    });
  }
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (acknowledged < 40 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  kill(serve.pid, SIGKILL);
  const int status = WaitFor(serve);
  stop = true;
  for (std::thread& uploader : uploaders) uploader.join();
  ASSERT_GE(acknowledged.load(), 40) << "waited for 40 acknowledged uploads";
  ASSERT_TRUE(WIFSIGNALED(status));

  std::string error;
  auto database = SchoolDatabase::Open(folder / "school.db", error);
  ASSERT_NE(database, nullptr) << error;
  EXPECT_EQ(database->IntegrityCheck(), "ok");
  const auto learner = database->FindLearner("learner");
  ASSERT_TRUE(learner);
  const std::vector<ExamResult> results = database->Results(learner->id, 6);
  EXPECT_GE(results.size(), static_cast<std::size_t>(acknowledged.load()));
  for (const ExamResult& result : results) EXPECT_EQ(result.desc, desc);
  database.reset();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace school
