#include "app/services/FileDisposeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/AppTestScene.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "tests/support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpFault;
using engine::RecordedRequest;
using engine::TestHttpResponse;
using Manager = FileDisposeManager;

const fs::path kFixtures = fs::path(DF_SOURCE_DIR) / "tests/fixtures/zip";

/// `size` bytes that differ from one offset to the next.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return bytes;
}

class FileDisposeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()); }

  Manager& manager() { return Manager::Instance(); }
  fs::path Folder() const { return scene_.Persistent() / "PKG_N"; }

  DownloadInfo Info(const std::string& path, const std::string& suffix = ".zip") const {
    DownloadInfo info;
    info.getUrlPath = server_.Url(path);
    info.suffix = suffix;
    info.savePath = Folder().string();
    return info;
  }

  /// Runs one resumable download to its end; the progress values seen each frame go to
  /// `progress` when given.
  void Download(const DownloadInfo& info, std::vector<double>* progress = nullptr,
                Manager::SavedCallback on_saved = {}) {
    manager().DownloadFile(info, std::move(on_saved));
    ASSERT_TRUE(scene_.StepUntilRealtime([&] {
      if (progress && (progress->empty() || progress->back() != Manager::viewProgress))
        progress->push_back(Manager::viewProgress);
      return !manager().IsRoutineRunning(Manager::download);
    }));
  }

  std::vector<std::string> GetRanges(const std::string& path) const {
    std::vector<std::string> ranges;
    for (const RecordedRequest& request : server_.RequestsTo(path)) {
      if (request.method == "GET") ranges.push_back(request.Header("Range").value_or("(none)"));
    }
    return ranges;
  }

  static bool Saved() {
    return Manager::isResult && Manager::isDownload && Manager::isSave && !Manager::isFailed;
  }
  static bool Failed() {
    return Manager::isResult && Manager::isDownload && !Manager::isSave && Manager::isFailed;
  }

  // The server goes last, after the World has closed the connections it keeps alive.
  engine::TestHttpServer server_;
  apptest::AppScene scene_;
};

TEST_F(FileDisposeManagerTest, ACutTransferResumesIntoAByteIdenticalFile) {
  const std::string original = Pattern(300000);
  server_.ServeContent("/pkg.zip", original);
  server_.SetFault("/pkg.zip", HttpFault::kCutMidBody);
  Download(Info("/pkg.zip"));
  EXPECT_TRUE(Failed());
  const fs::path temp = Folder() / "pkg.temp";
  const std::string kept = apptest::ReadFile(temp);
  ASSERT_GT(kept.size(), 0u);
  ASSERT_LT(kept.size(), original.size());
  EXPECT_EQ(kept, original.substr(0, kept.size()));
  EXPECT_FALSE(fs::exists(Folder() / "pkg.zip"));

  server_.SetFault("/pkg.zip", HttpFault::kNone);
  std::vector<double> progress;
  Download(Info("/pkg.zip"), &progress);
  EXPECT_TRUE(Saved());
  EXPECT_EQ(GetRanges("/pkg.zip"),
            (std::vector<std::string>{"bytes=0-", "bytes=" + std::to_string(kept.size()) + "-"}));
  EXPECT_EQ(apptest::ReadFile(Folder() / "pkg.zip"), original);
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_EQ(Manager::rootPaths, (Folder() / "pkg.zip").string());
  ASSERT_GE(progress.size(), 2u);
  EXPECT_NEAR(progress[1], 0.01 + 100.0 * static_cast<double>(kept.size()) / original.size(), 1e-9);
  EXPECT_EQ(progress.back(), 100.0);
  EXPECT_EQ(Manager::fileZize, "292.97 KB");
}

TEST_F(FileDisposeManagerTest, OnlyAnAnswerThatContinuesTheFileIsAppended) {
  const std::string original = Pattern(1000);
  struct Case {
    const char* name;
    std::string temp;  // the ".temp" file before the download
    HttpFault fault;
    bool saved;
    std::vector<std::string> ranges;  // Range headers of the GET requests
  };
  const std::vector<Case> cases = {
      {"resume", original.substr(0, 400), HttpFault::kNone, true, {"bytes=400-"}},
      {"whole file instead of the rest",
       std::string(400, 'x'),
       HttpFault::kFullInsteadOfPartial,
       true,
       {"bytes=400-"}},
      {"range that does not continue the file",
       original.substr(0, 400),
       HttpFault::kWrongContentRange,
       false,
       {"bytes=400-"}},
      {"stale file longer than the remote one", std::string(1500, 'y'), HttpFault::kNone, true, {"bytes=0-"}},
      {"file already complete", original, HttpFault::kNone, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder());
    apptest::WriteFile(Folder() / "pkg.temp", c.temp);
    server_.ClearRequests();
    server_.ServeContent("/pkg.zip", original);
    server_.SetFault("/pkg.zip", c.fault);
    std::vector<double> progress;
    Download(Info("/pkg.zip"), &progress);
    EXPECT_EQ(GetRanges("/pkg.zip"), c.ranges);
    if (c.saved) {
      EXPECT_TRUE(Saved());
      EXPECT_EQ(apptest::ReadFile(Folder() / "pkg.zip"), original);
      EXPECT_EQ(Manager::viewProgress, 100.0);
    } else {
      EXPECT_TRUE(Failed());
      EXPECT_EQ(apptest::ReadFile(Folder() / "pkg.temp"), c.temp);
      EXPECT_FALSE(fs::exists(Folder() / "pkg.zip"));
    }
    if (std::string(c.name) == "resume") {
      ASSERT_GE(progress.size(), 2u);
      EXPECT_DOUBLE_EQ(progress[1], 40.01);
    }
  }
}

TEST_F(FileDisposeManagerTest, ErrorAnswersAreReportedAsFailuresAndNeverWritten) {
  apptest::WriteFile(Folder() / "pkg.temp", "0123");
  // The size request succeeds, the transfer answers with an error page.
  server_.Route("HEAD", "/pkg.zip", [](const RecordedRequest&) {
    return TestHttpResponse{200, std::string(1000, 'h')};
  });
  server_.Route("GET", "/pkg.zip", [](const RecordedRequest&) {
    return TestHttpResponse{500, "<html>error</html>"};
  });
  Download(Info("/pkg.zip"));
  EXPECT_TRUE(Failed());
  EXPECT_EQ(apptest::ReadFile(Folder() / "pkg.temp"), "0123");

  // A failed size request and an answer without a usable size end the same way, not as waiting.
  server_.SetFault("/gone.zip", HttpFault::kServerError);
  Download(Info("/gone.zip"));
  EXPECT_TRUE(Failed());
  server_.Route("HEAD", "/nosize.zip", [](const RecordedRequest&) { return TestHttpResponse{200, ""}; });
  Download(Info("/nosize.zip"));
  EXPECT_TRUE(Failed());
  int code = -1;
  (void)Manager::GetProgressResults(code);
  EXPECT_EQ(code, 1);  // nothing to extract
}

TEST_F(FileDisposeManagerTest, ATakenNameGetsTheFirstFreeNumber) {
  server_.ServeContent("/pkg.zip", "new");
  apptest::WriteFile(Folder() / "pkg.zip", "old");
  std::vector<std::string> saved_as;
  const auto on_saved = [&] {
    saved_as.push_back(fs::path(Manager::rootPaths).filename().string() +
                       (Manager::isSave ? " saved" : " moving"));
  };
  Download(Info("/pkg.zip"), nullptr, on_saved);
  Download(Info("/pkg.zip"), nullptr, on_saved);
  EXPECT_EQ(saved_as, (std::vector<std::string>{"pkg(1).zip moving", "pkg(2).zip moving"}));
  EXPECT_EQ(apptest::ReadFile(Folder() / "pkg.zip"), "old");
  EXPECT_EQ(apptest::ReadFile(Folder() / "pkg(2).zip"), "new");

  const fs::path vid = scene_.Persistent() / "VID";
  const std::string url = server_.Url("/videos/lesson.mp4?sign=abc");
  server_.ServeContent("/videos/lesson.mp4", "video");
  EXPECT_EQ(Manager::TempPathFor(vid.string(), url), vid / "lesson.temp");
  DownloadInfo info = Info("/videos/lesson.mp4", ".mp4");
  info.getUrlPath = url;
  info.savePath = vid.string();
  Download(info);
  EXPECT_EQ(Manager::rootPaths, (vid / "lesson.mp4").string());

  // Names that are not a file of the folder are refused.
  for (const char* bad : {"http://h/", "http://h/dir/", "http://h/.zip", "http://h/..", "http://h"}) {
    SCOPED_TRACE(bad);
    engine::LogCapture log;
    EXPECT_EQ(Manager::TempPathFor(vid.string(), bad), std::nullopt);
  }
}

TEST_F(FileDisposeManagerTest, ASavedArchiveIsExtractedWithThePackagePassword) {
  engine::Settings::Set(DecompressZIP::kPasswordSetting, "fixture-pw1");
  server_.ServeContent("/school.zip", apptest::ReadFile(kFixtures / "pkware.zip"));
  DownloadInfo info = Info("/school.zip");
  info.isDecompressions = true;
  info.targetZip = Folder().string();
  Download(info);
  EXPECT_TRUE(Saved());
  int code = 0;
  float percent = 0;
  ASSERT_TRUE(scene_.StepUntilRealtime([&] {
    percent = Manager::GetProgressResults(code);
    return code != 0;
  }));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(percent, 100.0f);
  EXPECT_EQ(fs::file_size(Folder() / "sub/deeper/long.txt"), 54000u);

  engine::Settings::Set(DecompressZIP::kPasswordSetting, "wrong-pw00");
  fs::remove(Folder() / "school.zip");
  {
    engine::LogCapture log;
    Download(info);
    ASSERT_TRUE(scene_.StepUntilRealtime([&] {
      (void)Manager::GetProgressResults(code);
      return code != 0;
    }));
  }
  EXPECT_EQ(code, static_cast<int>(engine::ZipResult::kWrongPassword));
  engine::Settings::Unset(DecompressZIP::kPasswordSetting);
}

TEST_F(FileDisposeManagerTest, ANewDownloadOrTheEndOfTheSceneStopsTheRunningOne) {
  const std::string original = Pattern(64 * 1024);
  server_.ServeContent("/slow.zip", original);
  server_.SetFault("/slow.zip", HttpFault::kSlowBody);
  server_.SetSlowBodyDelay(std::chrono::milliseconds(20));
  manager().DownloadFile(Info("/slow.zip"));
  ASSERT_TRUE(scene_.StepUntilRealtime([] { return Manager::currentSize > 0; }));
  // The same file again: the first transfer stops, so only one appends to the ".temp" file.
  server_.SetFault("/slow.zip", HttpFault::kNone);
  Download(Info("/slow.zip"));
  EXPECT_TRUE(Saved());
  EXPECT_EQ(apptest::ReadFile(Folder() / "slow.zip"), original);

  server_.SetFault("/slow.zip", HttpFault::kSlowBody);
  manager().DownloadFile(Info("/slow.zip"));
  ASSERT_TRUE(scene_.StepUntilRealtime([] { return Manager::currentSize > 0; }));
  engine::Object::Destroy(manager().Owner());
  scene_.GetWorld().Step();
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(fs::exists(Folder() / "slow.temp"));
}

TEST_F(FileDisposeManagerTest, PlainDownloadsWriteTheWholeBodyOrLogAndStaySilent) {
  const fs::path streaming = scene_.Persistent().parent_path() / "streaming";
  apptest::WriteFile(streaming / "ResourceMapping.txt", "[NamesTable]\n");
  fs::create_directories(scene_.Persistent());
  server_.Route("GET", "/empty", [](const RecordedRequest&) { return TestHttpResponse{200, ""}; });
  struct Case {
    std::string url;
    bool called;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"file://" + (streaming / "ResourceMapping.txt").string(), true, nullptr},
      {"file://" + (streaming / "VKNQ.zip").string(), false, "ERROR : "},
      {server_.Url("/missing"), false, "ERROR : "},
      {server_.Url("/empty"), false, "Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const fs::path save = scene_.Persistent() / "copy.txt";
    fs::remove(save);
    engine::LogCapture log;
    bool called = false;
    manager().BatchDownloads(BatchRequest(c.url, save.string()), [&] { called = true; });
    scene_.StepUntilRealtime([&] { return called; }, std::chrono::milliseconds(300));
    EXPECT_EQ(called, c.called);
    EXPECT_EQ(fs::exists(save), c.called);
    if (c.log != nullptr) {
      int starting = 0;
      for (const auto& line : log.Lines()) starting += line.text.rfind(c.log, 0) == 0 ? 1 : 0;
      EXPECT_EQ(starting, 1);
    }
  }
}

TEST_F(FileDisposeManagerTest, SizeQueryAnswersWithTheSizeTextOrNothing) {
  server_.ServeGenerated("/five.bin", 5242880);
  server_.SetFault("/broken.bin", HttpFault::kServerError);
  std::vector<std::string> sizes;
  manager().GetServerFileSizes(server_.Url("/broken.bin"),
                               [&](const std::string& text) { sizes.push_back(text); });
  manager().GetServerFileSizes(server_.Url("/five.bin"),
                               [&](const std::string& text) { sizes.push_back(text); });
  scene_.StepUntilRealtime([&] { return server_.Requests().size() == 2 && !sizes.empty(); });
  scene_.GetWorld().Step(5);
  EXPECT_EQ(sizes, std::vector<std::string>{"5.00 MB"});
}

TEST(FileDisposeManagerText, SizeTexts) {
  const std::vector<std::pair<std::uint64_t, std::string>> counts = {
      {0, "0.00 B"},        {512, "512.00 B"},    {1023, "1023.00 B"},
      {1024, "1.00 KB"},    {1152, "1.13 KB"},    {1048575, "1024.00 KB"},
      {1048576, "1.00 MB"}, {5242880, "5.00 MB"}, {1073741823, "1024.00 MB"},
      {1073741824, ""},
  };
  for (const auto& [bytes, text] : counts) EXPECT_EQ(Manager::CountSize(bytes), text) << bytes;
  const std::vector<std::pair<std::uint64_t, std::string>> speeds = {
      {0, "--"},           {512, "512B /s"},       {1023, "1023B /s"},
      {1024, "1KB /s"},    {1536, "1.5KB /s"},     {1100, "1.07KB /s"},
      {3145728, "3MB /s"}, {1073741824, "1GB /s"}, {1342177280, "1.25GB /s"},
  };
  for (const auto& [bytes, text] : speeds) EXPECT_EQ(Manager::ToSizeStr(bytes), text) << bytes;
}

TEST(FileDisposeManagerText, UrlFileNames) {
  EXPECT_EQ(Manager::UrlFileName("https://h/a/b/lesson.mp4"), "lesson.mp4");
  EXPECT_EQ(Manager::UrlFileName("https://h/a/p12.jpg?x=/y.png#frag"), "p12.jpg");
  EXPECT_EQ(Manager::UrlFileName("file:///data/StreamingAssets/VKNQ.zip"), "VKNQ.zip");
  EXPECT_EQ(Manager::UrlFileName("https://h"), "");
}

TEST(FileDisposeManagerChecksum, Md5OfFiles) {
  apptest::TempFolder folder;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& [content, digest] : cases) {
    apptest::WriteFile(folder.Path() / "f", content);
    EXPECT_EQ(Manager::GetFileMD5(folder.Path() / "f"), digest);
  }
  EXPECT_EQ(Manager::GetFileMD5(folder.Path() / "missing"), std::nullopt);
}

TEST_F(FileDisposeManagerTest, ChecksumWorkerKeepsTheFirst256Bytes) {
  const std::string checksum = Pattern(300);
  server_.ServeContent("/pkg.md5", checksum);
  server_.ServeContent("/pkg.zip", "zip");
  fs::create_directories(Folder());
  DownloadInfo info = Info("/pkg.zip");
  info.isVerifyMD5 = true;
  info.getUrlMD5 = server_.Url("/pkg.md5");
  Download(info);
  ASSERT_TRUE(scene_.StepUntilRealtime([&] { return manager().verifyMD5Info().has_value(); }));
  EXPECT_EQ(*manager().verifyMD5Info(), checksum.substr(0, 256));
  EXPECT_EQ(apptest::ReadFile(Folder() / "OutsideTransmitInformation"), checksum.substr(0, 256));
}

}  // namespace
