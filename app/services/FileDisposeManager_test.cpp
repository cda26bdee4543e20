/*
 * Drives the download service against a local HTTP server and a stepped scene, then checks the
 * files on disk, the requests the server recorded and the shared state. A typical test serves some
 * content, sets a fault, prepares a partial file with its record, runs a download to its end and
 * compares the outcome. The server's content must be in place before a record is written, because
 * the record takes its ETag from the server. The shared state is static, so the checks describe
 * the most recent download only. Plain tests without the fixture cover the size texts, URL names
 * and file digests.
 */
#include "app/services/FileDisposeManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/services/AppTestScene.h"
#include "app/services/PartialDownloadRecord.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestTree.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpFault;
using engine::HttpField;
using engine::RecordedRequest;
using engine::TestHttpResponse;
using Manager = FileDisposeManager;

const fs::path kFixtures = testtree::Fixture("zip");

/// `size` bytes that differ from one offset to the next.
std::string Pattern(std::size_t size) {
  // The i / 251 term keeps the bytes from simply repeating every 256: offset 0 gives 0, offset 256
  // gives (1792 + 1) & 0xff = 1. A piece written at the wrong offset therefore shows up in a
  // comparison.
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return bytes;
}

class FileDisposeManagerTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
  // server.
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
    // DownloadFile sets the static handle that the loop below polls, so it has to come first. The
    // extraction is not waited for: it may still be running when this helper returns.
    manager().DownloadFile(info, std::move(on_saved));
    ASSERT_TRUE(scene_.StepUntilRealtime([&] {
      // Only changes are stored, so progress[0] is the starting value and progress[1] the first
      // one after it, however many frames lie between them.
      if (progress && (progress->empty() || progress->back() != Manager::viewProgress))
        progress->push_back(Manager::viewProgress);
      return !manager().IsRoutineRunning(Manager::download);
    }));
  }

  /// Writes the record that says `temp` holds the start of what `path` serves now.
  void RecordServed(const fs::path& temp, const std::string& path, std::uint64_t size) const {
    // The ETag is the one served at this moment, so the content must already be served under
    // `path`. The date field stays empty, which leaves the ETag as the only version.
    PartialDownloadRecord record{server_.Url(path), size, server_.ETagOf(path), ""};
    ASSERT_TRUE(record.Save(temp));
  }

  /// The If-Range header of each GET request, "(none)" when absent.
  std::vector<std::string> GetIfRanges(const std::string& path) const {
    std::vector<std::string> values;
    for (const RecordedRequest& request : server_.RequestsTo(path)) {
      if (request.method == "GET") values.push_back(request.Header("If-Range").value_or("(none)"));
    }
    return values;
  }

  // The Range header of each GET request, "(none)" when absent. HEAD requests are left out, so an
  // empty list means that no transfer was made at all.
  std::vector<std::string> GetRanges(const std::string& path) const {
    std::vector<std::string> ranges;
    for (const RecordedRequest& request : server_.RequestsTo(path)) {
      if (request.method == "GET") ranges.push_back(request.Header("Range").value_or("(none)"));
    }
    return ranges;
  }

  // Saved() and Failed() each look at all four flags, so a contradictory state, such as saved and
  // failed at once, satisfies neither of them.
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
  // The first run has to end early with part of the body on disk; the fault is lifted before the
  // second run.
  server_.SetFault("/pkg.zip", HttpFault::kCutMidBody);
  Download(Info("/pkg.zip"));
  EXPECT_TRUE(Failed());
  const fs::path temp = Folder() / "pkg.temp";
  const std::string kept = apptest::ReadFile(temp);
  // Both bounds are needed for a real resume: with nothing kept the second run would begin at byte
  // 0, and with everything kept it would need no GET.
  ASSERT_GT(kept.size(), 0u);
  ASSERT_LT(kept.size(), original.size());
  EXPECT_EQ(kept, original.substr(0, kept.size()));
  EXPECT_FALSE(fs::exists(Folder() / "pkg.zip"));

  server_.SetFault("/pkg.zip", HttpFault::kNone);
  std::vector<double> progress;
  Download(Info("/pkg.zip"), &progress);
  EXPECT_TRUE(Saved());
  // The first run has nothing to continue and asks from byte 0. The second asks from the length of
  // the kept part: 1000 kept bytes, for example, would give "bytes=1000-".
  EXPECT_EQ(GetRanges("/pkg.zip"),
            (std::vector<std::string>{"bytes=0-", "bytes=" + std::to_string(kept.size()) + "-"}));
  // If-Range goes out with the resume alone, carrying the ETag the kept bytes belong to.
  EXPECT_EQ(GetIfRanges("/pkg.zip"), (std::vector<std::string>{"(none)", server_.ETagOf("/pkg.zip")}));
  EXPECT_EQ(apptest::ReadFile(Folder() / "pkg.zip"), original);
  EXPECT_FALSE(fs::exists(temp));
  // The record has to go together with the partial file, as it would otherwise describe bytes that
  // are no longer there.
  EXPECT_FALSE(fs::exists(PartialDownloadRecord::PathFor(temp)));
  EXPECT_EQ(Manager::rootPaths, (Folder() / "pkg.zip").string());
  ASSERT_GE(progress.size(), 2u);
  // The resumed part counts from the first measurement on, so progress begins at the kept share
  // plus 0.01 and not near zero.
  EXPECT_NEAR(progress[1], 0.01 + 100.0 * static_cast<double>(kept.size()) / original.size(), 1e-9);
  EXPECT_EQ(progress.back(), 100.0);
  // 300000 / 1024 is 292.96875, rounded to two decimals.
  EXPECT_EQ(Manager::fileZize, "292.97 KB");
}

// Each case prepares a partial file, a record and a server fault, and then checks which range was
// asked for and what ended up on disk. Together they show that a resume needs a record whose URL,
// size and version all still hold.
TEST_F(FileDisposeManagerTest, OnlyAnAnswerThatContinuesTheFileIsAppended) {
  const std::string original = Pattern(1000);
  enum class Kept { kRecord, kNoRecord, kOtherUrl, kOldVersion };
  struct Case {
    const char* name;
    std::string temp;  // the ".temp" file before the download
    Kept kept;         // what the record beside it says
    HttpFault fault;
    bool saved;
    std::vector<std::string> ranges;  // Range headers of the GET requests
  };
  // The partial files made of one repeated letter do not match the start of the content, so a
  // single byte kept from them by mistake would spoil the saved file. An empty range list means
  // that the file was complete and no GET was sent.
  const std::vector<Case> cases = {
      {"resume", original.substr(0, 400), Kept::kRecord, HttpFault::kNone, true, {"bytes=400-"}},
      {"whole file instead of the rest",
       std::string(400, 'x'),
       Kept::kRecord,
       HttpFault::kFullInsteadOfPartial,
       true,
       {"bytes=400-"}},
      {"range that does not continue the file",
       original.substr(0, 400),
       Kept::kRecord,
       HttpFault::kWrongContentRange,
       false,
       {"bytes=400-"}},
      {"stale file longer than the remote one",
       std::string(1500, 'y'),
       Kept::kRecord,
       HttpFault::kNone,
       true,
       {"bytes=0-"}},
      {"file already complete", original, Kept::kRecord, HttpFault::kNone, true, {}},
      {"nothing says what the file is",
       original.substr(0, 400),
       Kept::kNoRecord,
       HttpFault::kNone,
       true,
       {"bytes=0-"}},
      {"begun for another URL", std::string(400, 'o'), Kept::kOtherUrl, HttpFault::kNone, true, {"bytes=0-"}},
      {"begun for an older version",
       std::string(400, 'v'),
       Kept::kOldVersion,
       HttpFault::kNone,
       true,
       {"bytes=0-"}},
      {"a server that names no version",
       original.substr(0, 400),
       Kept::kRecord,
       HttpFault::kNoValidators,
       true,
       {"bytes=0-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A pkg.zip left by the case before would push the new file to "pkg(1).zip", and the checks
    // below would read the old one.
    fs::remove_all(Folder());
    const fs::path temp = Folder() / "pkg.temp";
    apptest::WriteFile(temp, c.temp);
    server_.ClearRequests();
    // Content comes before the switch because RecordServed asks the server for the current ETag.
    server_.ServeContent("/pkg.zip", original);
    switch (c.kept) {
      case Kept::kRecord:
        RecordServed(temp, "/pkg.zip", original.size());
        break;
      case Kept::kNoRecord:
        break;
      case Kept::kOtherUrl:
        // The other URL serves the same bytes at the same size, so the record differs from the
        // download in its URL and in what the server names as version, not in length.
        server_.ServeContent("/other/pkg.zip", original);
        RecordServed(temp, "/other/pkg.zip", original.size());
        break;
      case Kept::kOldVersion:
        RecordServed(temp, "/pkg.zip", original.size());
        // Serving again after the record was written makes the record's ETag an old one. URL and
        // size still match, so the version alone has to force the restart.
        server_.ServeContent("/pkg.zip", original);
        break;
    }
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
      // A refused answer must leave the partial file byte for byte as it was, or a later resume
      // would build on damaged data.
      EXPECT_EQ(apptest::ReadFile(Folder() / "pkg.temp"), c.temp);
      EXPECT_FALSE(fs::exists(Folder() / "pkg.zip"));
    }
    if (std::string(c.name) == "resume") {
      ASSERT_GE(progress.size(), 2u);
      // 400 of 1000 bytes are 40 percent, plus the 0.01 that progress starts with.
      EXPECT_DOUBLE_EQ(progress[1], 40.01);
    }
  }
}

TEST_F(FileDisposeManagerTest, ErrorAnswersAreReportedAsFailuresAndNeverWritten) {
  apptest::WriteFile(Folder() / "pkg.temp", "0123");
  // The record agrees with the HEAD answer below in size and ETag, so the download is a genuine
  // resume after 4 bytes and the error page arrives where the rest of the file is expected.
  ASSERT_TRUE(
      (PartialDownloadRecord{server_.Url("/pkg.zip"), 1000, "\"e1\"", ""}.Save(Folder() / "pkg.temp")));
  // The size request succeeds, the transfer answers with an error page.
  server_.Route("HEAD", "/pkg.zip", [](const RecordedRequest&) {
    // The body of 1000 bytes is there to make the announced length equal to the size in the
    // record.
    return TestHttpResponse{200, std::string(1000, 'h'), "text/plain", {{"ETag", "\"e1\""}}};
  });
  server_.Route("GET", "/pkg.zip", [](const RecordedRequest&) {
    return TestHttpResponse{500, "<html>error</html>"};
  });
  Download(Info("/pkg.zip"));
  EXPECT_TRUE(Failed());
  // The text of the error page must not have been appended to the four bytes.
  EXPECT_EQ(apptest::ReadFile(Folder() / "pkg.temp"), "0123");

  // A failed size request and an answer without a usable size end the same way, not as waiting.
  server_.SetFault("/gone.zip", HttpFault::kServerError);
  Download(Info("/gone.zip"));
  EXPECT_TRUE(Failed());
  server_.Route("HEAD", "/nosize.zip", [](const RecordedRequest&) { return TestHttpResponse{200, ""}; });
  Download(Info("/nosize.zip"));
  EXPECT_TRUE(Failed());
  // Starts at a value the call is not expected to give, so the 1 checked below has to come from
  // the call.
  int code = -1;
  (void)Manager::GetProgressResults(code);
  EXPECT_EQ(code, 1);  // nothing to extract
}

TEST_F(FileDisposeManagerTest, ATakenNameGetsTheFirstFreeNumber) {
  server_.ServeContent("/pkg.zip", "new");
  apptest::WriteFile(Folder() / "pkg.zip", "old");
  std::vector<std::string> saved_as;
  const auto on_saved = [&] {
    // Notes the name and the flag at the moment of the callback: rootPaths already holds the final
    // name while isSave is still false, hence "moving" in the expected texts.
    saved_as.push_back(fs::path(Manager::rootPaths).filename().string() +
                       (Manager::isSave ? " saved" : " moving"));
  };
  Download(Info("/pkg.zip"), nullptr, on_saved);
  // The second run finds both pkg.zip and pkg(1).zip taken and so moves on to 2.
  Download(Info("/pkg.zip"), nullptr, on_saved);
  EXPECT_EQ(saved_as, (std::vector<std::string>{"pkg(1).zip moving", "pkg(2).zip moving"}));
  EXPECT_EQ(apptest::ReadFile(Folder() / "pkg.zip"), "old");
  EXPECT_EQ(apptest::ReadFile(Folder() / "pkg(2).zip"), "new");

  const fs::path vid = scene_.Persistent() / "VID";
  // The query must reach the server but not the file name, which is why the URL is set by hand
  // below.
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
  // The download routine has ended by now, but extraction goes on by itself. The code stays 0
  // until it finishes, so the loop waits for another value.
  ASSERT_TRUE(scene_.StepUntilRealtime([&] {
    percent = Manager::GetProgressResults(code);
    return code != 0;
  }));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(percent, 100.0f);
  // The size of a nested file shows that the archive was really unpacked with its folders, not
  // just reported as done.
  EXPECT_EQ(fs::file_size(Folder() / "sub/deeper/long.txt"), 54000u);

  engine::Settings::Set(DecompressZIP::kPasswordSetting, "wrong-pw00");
  // Frees the name, so that the second save is school.zip again and not "school(1).zip".
  fs::remove(Folder() / "school.zip");
  {
    engine::LogCapture log;
    Download(info);
    ASSERT_TRUE(scene_.StepUntilRealtime([&] {
      (void)Manager::GetProgressResults(code);
      return code != 0;
    }));
  }
  // A wrong password reaches the poller as the extraction's own result code; the download itself
  // has still been saved.
  EXPECT_EQ(code, static_cast<int>(engine::ZipResult::kWrongPassword));
  engine::Settings::Unset(DecompressZIP::kPasswordSetting);
}

// Cuts a transfer, replaces the remote file and downloads again. The old part must not survive in
// the result, whichever sign of the change the server gives.
TEST_F(FileDisposeManagerTest, ARemoteFileReplacedSinceTheCutIsDownloadedAfresh) {
  const std::string before = Pattern(200000);
  std::string after = Pattern(200000);
  after[150000] ^= 0x5a;  // same size, one byte differs beyond the cut
  // Its 120000 bytes end before the changed byte, so they equal the start of the old file as well;
  // content alone could not reveal this replacement.
  const std::string shorter = after.substr(0, 120000);
  struct Case {
    const char* name;
    std::string replacement;
    HttpFault fault;  // once replaced
  };
  const std::vector<Case> cases = {
      {"same size, new ETag", after, HttpFault::kNone},
      {"other size", shorter, HttpFault::kNone},
      {"same size, no validators any more", after, HttpFault::kNoValidators},
      {"the server ignores If-Range", after, HttpFault::kIgnoresIfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder());
    server_.ClearRequests();
    server_.ServeContent("/pkg.zip", before);
    server_.SetFault("/pkg.zip", HttpFault::kCutMidBody);
    Download(Info("/pkg.zip"));
    ASSERT_TRUE(Failed());
    // The partial file and its record still describe the old content when the second download
    // begins.
    server_.ServeContent("/pkg.zip", c.replacement);
    server_.SetFault("/pkg.zip", c.fault);
    Download(Info("/pkg.zip"));
    EXPECT_TRUE(Saved());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two large binary strings.
    EXPECT_TRUE(apptest::ReadFile(Folder() / "pkg.zip") == c.replacement);
    // The size request already shows that the record no longer holds, so the restart does not
    // depend on the server honouring If-Range.
    EXPECT_EQ(GetRanges("/pkg.zip").back(), "bytes=0-");
  }
}

TEST_F(FileDisposeManagerTest, ARangeOfAnotherVersionIsNeverAppended) {
  // The file changes between the size request and the transfer, and the server answers the
  // range of the new version anyway.
  const std::string original = Pattern(1000);
  const fs::path temp = Folder() / "pkg.temp";
  struct Case {
    const char* name;
    std::vector<HttpField> headers;  // of the 206 answer
  };
  // Each answer has one thing wrong. The first has the right range and total but another ETag; the
  // second has the right ETag and start but a total of 1100 where the size request said 1000.
  const std::vector<Case> cases = {
      {"another ETag", {{"ETag", "\"e2\""}, {"Content-Range", "bytes 400-999/1000"}}},
      {"another total", {{"ETag", "\"e1\""}, {"Content-Range", "bytes 400-1099/1100"}}},
  };
  server_.Route("HEAD", "/pkg.zip", [&](const RecordedRequest&) {
    return TestHttpResponse{200, original, "application/octet-stream", {{"ETag", "\"e1\""}}};
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so that both start from the same 400 bytes and a matching
    // record.
    apptest::WriteFile(temp, original.substr(0, 400));
    ASSERT_TRUE((PartialDownloadRecord{server_.Url("/pkg.zip"), 1000, "\"e1\"", ""}.Save(temp)));
    server_.Route("GET", "/pkg.zip", [&](const RecordedRequest&) {
      // The letters differ from the real content, so appending them would change the partial file
      // checked below.
      return TestHttpResponse{206, std::string(600, 'n'), "application/octet-stream", c.headers};
    });
    engine::LogCapture log;
    Download(Info("/pkg.zip"));
    EXPECT_TRUE(Failed());
    EXPECT_EQ(apptest::ReadFile(temp), original.substr(0, 400));
    EXPECT_FALSE(fs::exists(Folder() / "pkg.zip"));
  }
  // Both requests did carry the recorded ETag, so the refusal came from checking the answer, not
  // from skipping the resume.
  EXPECT_EQ(GetIfRanges("/pkg.zip"), (std::vector<std::string>{"\"e1\"", "\"e1\""}));

  // Without a strong ETag the date stands in for the version.
  server_.Route("HEAD", "/dated.zip", [&](const RecordedRequest&) {
    // HTTP asks for a strong ETag in If-Range, so a weak one, marked W/, cannot be sent there and
    // Last-Modified takes its place.
    return TestHttpResponse{200,
                            original,
                            "application/octet-stream",
                            {{"ETag", "W/\"weak\""}, {"Last-Modified", "Mon, 01 Jan 2024 00:00:01 GMT"}}};
  });
  server_.Route("GET", "/dated.zip", [&](const RecordedRequest&) {
    // This answer names no version of its own. Its range starts at 400 and its total is 1000,
    // which is enough for the 600 bytes to be appended.
    return TestHttpResponse{
        206, original.substr(400), "application/octet-stream", {{"Content-Range", "bytes 400-999/1000"}}};
  });
  const fs::path dated = Folder() / "dated.temp";
  apptest::WriteFile(dated, original.substr(0, 400));
  ASSERT_TRUE(
      (PartialDownloadRecord{server_.Url("/dated.zip"), 1000, "W/\"weak\"", "Mon, 01 Jan 2024 00:00:01 GMT"}
           .Save(dated)));
  Download(Info("/dated.zip"));
  EXPECT_TRUE(Saved());
  EXPECT_EQ(GetIfRanges("/dated.zip"), std::vector<std::string>{"Mon, 01 Jan 2024 00:00:01 GMT"});
  EXPECT_TRUE(apptest::ReadFile(Folder() / "dated.zip") == original);
}

// Both URLs end in pkg.zip and therefore share the one path pkg.temp. The URL in the record is
// what keeps the part left by the first from being continued with bytes of the second.
TEST_F(FileDisposeManagerTest, TwoUrlsWithOneFileNameAreEachSavedWhole) {
  const std::string a = Pattern(120000);
  const std::string b = std::string(90000, 'b');
  server_.ServeContent("/a/pkg.zip", a);
  server_.ServeContent("/b/pkg.zip", b);
  server_.SetFault("/a/pkg.zip", HttpFault::kCutMidBody);
  Download(Info("/a/pkg.zip"));
  ASSERT_TRUE(Failed());
  Download(Info("/b/pkg.zip"));
  EXPECT_TRUE(Saved());
  // The part of /a is on disk at this point, yet the request begins at byte 0.
  EXPECT_EQ(GetRanges("/b/pkg.zip"), std::vector<std::string>{"bytes=0-"});
  server_.SetFault("/a/pkg.zip", HttpFault::kNone);
  // The second download has used up pkg.temp, so this one starts from nothing, and it takes the
  // next number because pkg.zip belongs to the other URL.
  Download(Info("/a/pkg.zip"));
  EXPECT_TRUE(Saved());
  EXPECT_TRUE(apptest::ReadFile(Folder() / "pkg.zip") == b);
  EXPECT_TRUE(apptest::ReadFile(Folder() / "pkg(1).zip") == a);
}

TEST_F(FileDisposeManagerTest, TwoCallsForOneNameNeverMixTwoTransfers) {
  const std::string a = Pattern(48 * 1024);
  const std::string b = std::string(40 * 1024, 'b');
  server_.ServeContent("/a/pkg.zip", a);
  server_.ServeContent("/b/pkg.zip", b);
  // A slow body keeps the transfer running over many frames, which leaves time for a second call
  // to arrive in the middle of it.
  server_.SetFault("/a/pkg.zip", HttpFault::kSlowBody);
  server_.SetSlowBodyDelay(std::chrono::milliseconds(2));
  std::vector<std::string> saved;
  const auto on_saved = [&](const char* who) {
    // `who` is a parameter that ends when the outer lambda returns, so it is copied, while `saved`
    // lives as long as the test.
    return [&saved, who] {
      saved.push_back(std::string(who) + " " + fs::path(Manager::rootPaths).filename().string());
    };
  };

  // The same file asked again 20 frames later joins the transfer under way.
  manager().DownloadFile(Info("/a/pkg.zip"), on_saved("first"));
  scene_.GetWorld().Step(20);
  Download(Info("/a/pkg.zip"), nullptr, on_saved("second"));
  EXPECT_TRUE(Saved());
  // A single GET for two calls shows that the second joined the first and did not start a transfer
  // of its own.
  EXPECT_EQ(GetRanges("/a/pkg.zip"), std::vector<std::string>{"bytes=0-"});
  // Joining replaces the callback, so "first" is not reported.
  EXPECT_EQ(saved, std::vector<std::string>{"second pkg.zip"});
  EXPECT_TRUE(apptest::ReadFile(Folder() / "pkg.zip") == a);

  // Another URL for the same name 20 frames later stops the first before writing.
  saved.clear();
  server_.ClearRequests();
  manager().DownloadFile(Info("/a/pkg.zip"), on_saved("a"));
  // Waits until bytes have been counted, so that the first transfer is really under way when the
  // other URL takes over.
  ASSERT_TRUE(scene_.StepUntilRealtime([] { return Manager::currentSize > 0; }));
  scene_.GetWorld().Step(20);
  Download(Info("/b/pkg.zip"), nullptr, on_saved("b"));
  EXPECT_TRUE(Saved());
  // pkg.zip is still there from the first half, so this file gets number 1. No entry for "a"
  // appears, because its transfer was stopped before it could save.
  EXPECT_EQ(saved, std::vector<std::string>{"b pkg(1).zip"});
  EXPECT_TRUE(apptest::ReadFile(Folder() / "pkg(1).zip") == b);
  EXPECT_EQ(GetRanges("/b/pkg.zip"), std::vector<std::string>{"bytes=0-"});
  // What the stopped transfer left is not the start of anything now, and resuming it
  // starts over.
  server_.SetFault("/a/pkg.zip", HttpFault::kNone);
  Download(Info("/a/pkg.zip"));
  // Names 0 and 1 are taken by now, and the content must be whole although an earlier transfer of
  // the same URL was broken off.
  EXPECT_TRUE(apptest::ReadFile(Folder() / "pkg(2).zip") == a);
}

TEST_F(FileDisposeManagerTest, TheEndOfTheSceneStopsTheRunningDownload) {
  const std::string original = Pattern(64 * 1024);
  server_.ServeContent("/slow.zip", original);
  server_.SetFault("/slow.zip", HttpFault::kSlowBody);
  server_.SetSlowBodyDelay(std::chrono::milliseconds(20));
  manager().DownloadFile(Info("/slow.zip"));
  // Destroying the object before any byte arrived would not show that the received part is kept.
  ASSERT_TRUE(scene_.StepUntilRealtime([] { return Manager::currentSize > 0; }));
  // This object carries the routine. After one more step a poller must see the failed state and
  // not a transfer that never ends.
  engine::Object::Destroy(manager().Owner());
  scene_.GetWorld().Step();
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(fs::exists(Folder() / "slow.temp"));
  // The record has to stay beside the partial file: without it the next download could not tell
  // what the bytes are and would start over.
  EXPECT_TRUE(fs::exists(Folder() / "slow.temp.info"));
}

// Covers file URLs as well as HTTP: one success, a missing file, an error status and an empty
// body. An empty body counts as a failure too and writes nothing.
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
    // Removed first, so that a file found afterwards must come from this case.
    fs::remove(save);
    engine::LogCapture log;
    bool called = false;
    // Counts the log lines that begin with the expected text; rfind with position 0 matches at the
    // start only. It must not be called when c.log is null, which is why the callers test that
    // first.
    const auto starting = [&] {
      int count = 0;
      for (const auto& line : log.Lines()) count += line.text.rfind(c.log, 0) == 0 ? 1 : 0;
      return count;
    };
    manager().BatchDownloads(BatchRequest(c.url, save.string()), [&] { called = true; });
    // Either outcome ends the download: the callback, or its error logged.
    EXPECT_TRUE(scene_.StepUntilRealtime([&] { return called || (c.log != nullptr && starting() > 0); }));
    EXPECT_EQ(called, c.called);
    EXPECT_EQ(fs::exists(save), c.called);
    if (c.log != nullptr) {
      // One failure must give one line, not several.
      EXPECT_EQ(starting(), 1);
    }
  }
}

TEST_F(FileDisposeManagerTest, SizeQueryAnswersWithTheSizeTextOrNothing) {
  server_.ServeGenerated("/five.bin", 5242880);
  server_.SetFault("/broken.bin", HttpFault::kServerError);
  std::vector<std::string> sizes;
  // The failing query is started first and runs beside the good one, so its failure must neither
  // call back nor hold up the other.
  manager().GetServerFileSizes(server_.Url("/broken.bin"),
                               [&](const std::string& text) { sizes.push_back(text); });
  manager().GetServerFileSizes(server_.Url("/five.bin"),
                               [&](const std::string& text) { sizes.push_back(text); });
  // Both requests have to reach the server before the count means anything; five further frames
  // then give a wrong second callback time to appear.
  ASSERT_TRUE(scene_.StepUntilRealtime([&] { return server_.Requests().size() == 2 && !sizes.empty(); }));
  scene_.GetWorld().Step(5);
  EXPECT_EQ(sizes, std::vector<std::string>{"5.00 MB"});
}

TEST(FileDisposeManagerText, SizeTexts) {
  // The values sit on both sides of each unit limit. 1152 is an exact tie at 1.125 KB and must go
  // up, and from 1 GiB on the text is empty.
  const std::vector<std::pair<std::uint64_t, std::string>> counts = {
      {0, "0.00 B"},        {512, "512.00 B"},    {1023, "1023.00 B"},
      {1024, "1.00 KB"},    {1152, "1.13 KB"},    {1048575, "1024.00 KB"},
      {1048576, "1.00 MB"}, {5242880, "5.00 MB"}, {1073741823, "1024.00 MB"},
      {1073741824, ""},
  };
  for (const auto& [bytes, text] : counts) EXPECT_EQ(Manager::CountSize(bytes), text) << bytes;
  // Whole results print without decimals here, unlike CountSize, and 1100 shows that the value is
  // cut and not rounded up: 1.074 gives 1.07.
  const std::vector<std::pair<std::uint64_t, std::string>> speeds = {
      {0, "--"},           {512, "512B /s"},       {1023, "1023B /s"},
      {1024, "1KB /s"},    {1536, "1.5KB /s"},     {1100, "1.07KB /s"},
      {3145728, "3MB /s"}, {1073741824, "1GB /s"}, {1342177280, "1.25GB /s"},
  };
  for (const auto& [bytes, text] : speeds) EXPECT_EQ(Manager::ToSizeStr(bytes), text) << bytes;
}

TEST(FileDisposeManagerText, UrlFileNames) {
  EXPECT_EQ(Manager::UrlFileName("https://h/a/b/lesson.mp4"), "lesson.mp4");
  // The query holds a slash and another file name, so it has to be cut off before the last slash
  // is looked for.
  EXPECT_EQ(Manager::UrlFileName("https://h/a/p12.jpg?x=/y.png#frag"), "p12.jpg");
  // A file URL has an empty host, so the path begins directly after "://".
  EXPECT_EQ(Manager::UrlFileName("file:///data/StreamingAssets/VKNQ.zip"), "VKNQ.zip");
  EXPECT_EQ(Manager::UrlFileName("https://h"), "");
}

TEST(FileDisposeManagerChecksum, Md5OfFiles) {
  apptest::TempFolder folder;
  // Known MD5 results for the empty input, a short text and a million letters, the last one
  // spanning many of MD5's 64-byte blocks.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& [content, digest] : cases) {
    apptest::WriteFile(folder.Path() / "f", content);
    EXPECT_EQ(Manager::GetFileMD5(folder.Path() / "f"), digest);
  }
  // An empty file has a digest, whereas a file that cannot be read gives none; callers can tell
  // the two apart.
  EXPECT_EQ(Manager::GetFileMD5(folder.Path() / "missing"), std::nullopt);
}

// 300 bytes are served and the last 44 are dropped, both in the value handed out and in the file
// written to the folder. The outcome of the download is not checked, as the served bytes are no
// digest.
TEST_F(FileDisposeManagerTest, ChecksumWorkerKeepsTheFirst256Bytes) {
  const std::string checksum = Pattern(300);
  server_.ServeContent("/pkg.md5", checksum);
  server_.ServeContent("/pkg.zip", "zip");
  fs::create_directories(Folder());
  DownloadInfo info = Info("/pkg.zip");
  info.isVerifyMD5 = true;
  info.getUrlMD5 = server_.Url("/pkg.md5");
  Download(info);
  // The worker's result is waited for separately, since it is empty until the worker has finished.
  ASSERT_TRUE(scene_.StepUntilRealtime([&] { return manager().verifyMD5Info().has_value(); }));
  EXPECT_EQ(*manager().verifyMD5Info(), checksum.substr(0, 256));
  EXPECT_EQ(apptest::ReadFile(Folder() / "OutsideTransmitInformation"), checksum.substr(0, 256));
}

TEST_F(FileDisposeManagerTest, AFileThatMissesTheServerChecksumIsNotKept) {
  const std::string body = "package bytes";
  fs::create_directories(Folder());
  apptest::WriteFile(Folder() / "digest-source", body);
  // The digest comes in lower case. Upper-casing it, with spaces before and a file name after it,
  // shows that the comparison ignores case and takes just the digest from the reply.
  std::string upper = Manager::GetFileMD5(Folder() / "digest-source").value_or("");
  // The cast is needed because toupper is undefined for negative char values.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  server_.ServeContent("/pkg.zip", body);
  const std::vector<std::pair<std::string, bool>> cases = {
      {"  " + upper + "  pkg.zip\n", true},
      {"0123456789abcdef0123456789abcdef pkg.zip\n", false},
  };
  for (const auto& [checksum, saved] : cases) {
    SCOPED_TRACE(checksum);
    fs::remove(Folder() / "pkg.zip");
    server_.ServeContent("/pkg.md5", checksum);
    DownloadInfo info = Info("/pkg.zip");
    info.isVerifyMD5 = true;
    info.getUrlMD5 = server_.Url("/pkg.md5");
    engine::LogCapture log;
    Download(info);
    EXPECT_EQ(Saved(), saved);
    EXPECT_EQ(fs::exists(Folder() / "pkg.zip"), saved);
    // The partial file is gone either way: moved to its final name on a match, discarded on a
    // mismatch.
    EXPECT_FALSE(fs::exists(Folder() / "pkg.temp"));
  }
}

// Where a checksum is asked for, only a file that matches a checksum actually read is saved;
// a reply that is no checksum fails the download, which a later try completes.
TEST_F(FileDisposeManagerTest, AChecksumThatCannotBeReadFailsTheDownload) {
  const std::string body = "package bytes";
  fs::create_directories(Folder());
  apptest::WriteFile(Folder() / "digest-source", body);
  const std::string digest = Manager::GetFileMD5(Folder() / "digest-source").value_or("");
  server_.ServeContent("/pkg.zip", body);
  // A sign-in page arrives as an ordinary successful answer, so only its content shows that it is
  // no checksum.
  server_.ServeContent("/page.md5", "<!DOCTYPE html><html><body>Sign in</body></html>", "text/html");
  server_.ServeContent("/wrong.md5", "0123456789abcdef0123456789abcdef pkg.zip\n");
  server_.ServeContent("/good.md5", digest + "  pkg.zip\n");
  struct Case {
    const char* checksum_path;
    bool cache_writable;
    bool saved;
    const char* log;
  };
  // Writing the cache and checking the file are independent: with an unwritable cache a wrong
  // checksum still fails the download, and a right one still lets it be saved, with a log line
  // about the cache.
  const Case cases[] = {
      {"/missing.md5", true, false, "HTTP status 404"},
      {"/page.md5", true, false, "is not a checksum"},
      {"/wrong.md5", false, false, "does not match"},
      {"/good.md5", false, true, "could not be cached"},
      {"/good.md5", true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.checksum_path) + (c.cache_writable ? "" : ", cache not writable"));
    fs::remove_all(Folder() / "pkg.zip");
    // remove_all is used because an earlier case may have left a directory under this name.
    fs::remove_all(Folder() / "OutsideTransmitInformation");
    // A directory in the place of the cache file makes writing that file fail.
    if (!c.cache_writable) fs::create_directories(Folder() / "OutsideTransmitInformation");
    DownloadInfo info = Info("/pkg.zip");
    info.isVerifyMD5 = true;
    info.getUrlMD5 = server_.Url(c.checksum_path);
    engine::LogCapture log;
    // A body whose checksum could not be read stays as the partial file, so the case after it can
    // start from a complete file and must still pass the check.
    Download(info);
    EXPECT_EQ(Saved(), c.saved);
    // Checked as well as Saved(), so that a download that ends in neither state is noticed.
    EXPECT_EQ(Failed(), !c.saved);
    EXPECT_EQ(fs::exists(Folder() / "pkg.zip"), c.saved);
    if (*c.log != '\0') {
      EXPECT_TRUE(log.Contains(c.log)) << c.log;
    }
    EXPECT_FALSE(log.Contains("unverified"));
  }
}

}  // namespace
