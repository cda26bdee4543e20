/*
 * Drives a real LoadingPanel inside a stepped scene and checks what the learner would see: bar
 * value, status line, way out, pictures and fade-out. A test prepares files, an archive or a
 * server, starts one request on the panel, then steps frames until a condition holds. The requests
 * hand over through callbacks that write into locals or fixture members, so a test can tell both
 * whether and at what bar value the hand-over came. Files and servers have to be in place before
 * the request starts, because the panel begins its work from them. Waits that depend on files or
 * sockets use StepRealtime, while waits on the bar alone count frames.
 */
#include "screens/LoadingPanel.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/services/DecompressZIP.h"
#include "app/services/StateController.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LoopImages.h"
#include "screens/ScreensTestScene.h"

namespace {

namespace fs = std::filesystem;

/// A loopback port that accepts connections and never answers.
class SilentPort {
 public:
  // Listening is enough to look alive: the system completes connections into the backlog of 8
  // although accept is never called. A client therefore connects, sends its request and waits for
  // bytes that never come, which a refused connection could not imitate.
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves sin_port at 0, which asks the system for a free port, so parallel
    // test runs do not collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 8);
    // Goes in as the buffer size and comes back as the size written. The query has to follow bind,
    // because the port is not chosen before that.
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    // The port arrives in network byte order and must be converted before it is printed into a
    // URL.
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(fd_); }
  // The object owns its descriptor. A copy would close the same number a second time, perhaps
  // after the system had given it to another socket.
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  [[nodiscard]] std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Describes a zip that is to be downloaded and then extracted. The archive and its contents share
// one folder, and the extraction flag is what lets a test reach the extraction failure as well as
// the download failures.
DownloadInfo PackageInfo(const std::string& url, const std::string& folder) {
  DownloadInfo info;
  info.getUrlPath = url;
  info.suffix = ".zip";
  info.savePath = folder;
  info.targetZip = folder;
  info.isDecompressions = true;
  return info;
}

class LoadingPanelTest : public ::testing::Test {
 protected:
  // Brings the panel up through the manager, as a request needs an active panel. Tests call it
  // again before a further request, including after the panel has closed itself.
  LoadingPanel& Loading() {
    LoadingPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<LoadingPanel>();
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  /// Starts a cold boot whose callback records the bar's value when it runs.
  LoadingPanel& Boot() {
    LoadingPanel& panel = Loading();
    // The bar is read inside the callback, since it keeps growing afterwards. The list gets one
    // entry per call, so its size also counts the hand-overs.
    panel.ColdBootApplication([this, &panel](const std::vector<std::any>& args) {
      EXPECT_TRUE(args.empty());
      handed_over_at.push_back(panel.Progress());
    });
    return panel;
  }
  // Reads the text on the screen, not StatusText(), which already holds what the next frame will
  // show. That is why tests step once before they check a new status.
  std::string Status(LoadingPanel& panel) {
    return panel.articleText ? panel.articleText->GetText() : std::string();
  }

  // GoogleTest builds a new fixture for each TEST_F, so these tests do not share a scene or
  // recorded values.
  screenstest::ScreensScene scene;
  std::vector<float> handed_over_at;
};

TEST_F(LoadingPanelTest, AnUnpackedStartHandsOverAt70AndFadesOutAt100WithoutStatus) {
  scene.InstallBuiltinPackage();
  LoadingPanel& panel = Boot();
  ASSERT_TRUE(scene.StepUntil([&] { return !handed_over_at.empty(); }, 200));
  EXPECT_GE(handed_over_at.front(), 70.0f);
  EXPECT_LT(handed_over_at.front(), 70.7f);  // the first frame at 70, not later
  EXPECT_EQ(Status(panel), "");
  EXPECT_TRUE(panel.Owner().ActiveSelf());
  ASSERT_TRUE(scene.StepUntil([&] { return !panel.Owner().ActiveSelf(); }, 100));
  // The bar stays above 70 during the whole fade-out, so a single entry proves that the callback
  // is not repeated on later frames.
  EXPECT_EQ(handed_over_at.size(), 1u);
  // The bar is not clamped: it comes to rest at 100.7. Code that reads Progress() must not take
  // 100 as its upper limit.
  EXPECT_FLOAT_EQ(panel.Progress(), 100.0f + 0.7f);
  ASSERT_NE(panel.GetComponent<engine::CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(panel.GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);  // ready for the next use
  // The tutorial stays off here; the next test differs in its setup by removing
  // ResourceMapping.txt and expects it on.
  EXPECT_FALSE(scene.State().CurrentStateStudyHelp());
}

TEST_F(LoadingPanelTest, AStartWithoutTheResourceMapSwitchesTheTutorialOnBeforeTheHandOver) {
  scene.InstallBuiltinPackage();
  fs::remove(scene.Persistent() / "ResourceMapping.txt");
  bool tutorial_at_hand_over = false;
  // The flag is sampled inside the callback. Reading it after the wait would also pass if the
  // tutorial were switched on too late for the home panel.
  Loading().ColdBootApplication(
      [&](const std::vector<std::any>&) { tutorial_at_hand_over = scene.State().CurrentStateStudyHelp(); });
  ASSERT_TRUE(scene.StepUntil([&] { return tutorial_at_hand_over; }, 200));
}

TEST_F(LoadingPanelTest, TheFirstRunUnpacksTheBuiltInPackageBeforeTheHomePanelOpens) {
  // The archive is shipped but no package is installed, so the cold boot has to unpack.
  scene.ShipArchive();
  LoadingPanel& panel = Boot();
  scene.GetWorld().Step();
  EXPECT_EQ(Status(panel), LoadingPanel::kUpdatingLocalText);
  const std::string pkg_l = scene.Hub().PathIndicate.PkgL;
  ASSERT_TRUE(scene.StepRealtime([&] { return !handed_over_at.empty(); }));
  // The bar waited below 70 for the work: the package is there when home opens.
  EXPECT_TRUE(LoadingPanel::BuiltinPackagePresent(pkg_l));
  // The copied archive and the marker must both be gone. A marker left behind would make the next
  // start treat the package as unfinished.
  EXPECT_FALSE(fs::exists(pkg_l + "/VKNQ.zip"));
  EXPECT_FALSE(DecompressZIP::IsExtractionPending(pkg_l));
  EXPECT_TRUE(scene.State().CurrentStateStudyHelp());  // first run: no resource map yet
}

TEST_F(LoadingPanelTest, OnlyAFinishedUnpackingCountsAsTheBuiltInPackage) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    bool present;
  };
  // The marker outweighs any unpacked file: subjects.bs alone counts as present, subjects.bs with
  // the marker does not. The sub-folder case fixes that the search looks at the top level and does
  // not descend.
  const std::vector<Case> cases = {
      {"empty", {}, false},
      {"archive copied, not unpacked", {"VKNQ.zip"}, false},
      {"unpacking cut off", {"subjects.bs", DecompressZIP::kPendingMarker}, false},
      {"only in a sub-folder", {"sub/subjects.bs"}, false},
      {"unpacked", {"subjects.bs"}, true},
  };
  for (const Case& c : cases) {
    apptest::TempFolder folder;
    // The content "x" is no readable subject list, yet the last case counts as present. Presence
    // goes by file names; whether the list reads is the question BuiltinPackageDamage answers.
    for (const std::string& file : c.files) apptest::WriteFile(folder.Path() / file, "x");
    EXPECT_EQ(LoadingPanel::BuiltinPackagePresent(folder.Path().string()), c.present) << c.what;
  }
}

TEST_F(LoadingPanelTest, AnInterruptedFirstRunIsDoneAgain) {
  scene.InstallBuiltinPackage();
  const std::string pkg_l = scene.Hub().PathIndicate.PkgL;
  // What a start cut off during the extraction leaves behind.
  apptest::WriteFile(fs::path(pkg_l) / DecompressZIP::kPendingMarker, "");
  // The package files are complete and only the marker disqualifies them, so the boot needs an
  // archive to unpack from again.
  scene.ShipArchive();
  LoadingPanel& panel = Boot();
  scene.GetWorld().Step();
  EXPECT_EQ(Status(panel), LoadingPanel::kUpdatingLocalText);
  ASSERT_TRUE(scene.StepRealtime([&] { return !handed_over_at.empty(); }));
  EXPECT_FALSE(DecompressZIP::IsExtractionPending(pkg_l));
}

// A subject list cut short (a full disk, a start killed while writing) would leave home
// without subjects: the copy is unpacked again from the built-in archive.
TEST_F(LoadingPanelTest, ADamagedUnpackedPackageIsUnpackedAgain) {
  scene.InstallBuiltinPackage();
  const std::string pkg_l = scene.Hub().PathIndicate.PkgL;
  const fs::path subjects = fs::path(pkg_l) / "subjects.bs";
  // Checked before the file is cut, so that the damage found below can come from nothing but the
  // halving.
  ASSERT_FALSE(LoadingPanel::BuiltinPackageDamage(pkg_l));
  // The shortened file is still there and no marker exists, so the presence check would accept
  // this package. Reading the subject list is what reveals the damage.
  fs::resize_file(subjects, fs::file_size(subjects) / 2);
  const std::optional<std::string> damage = LoadingPanel::BuiltinPackageDamage(pkg_l);
  ASSERT_TRUE(damage);
  EXPECT_NE(damage->find("subjects.bs cannot be read"), std::string::npos) << *damage;
  apptest::WriteFile(fs::path(pkg_l) / "stale.txt", "left from the damaged copy");
  scene.ShipArchive();
  LoadingPanel& panel = Boot();
  scene.GetWorld().Step();
  EXPECT_EQ(Status(panel), LoadingPanel::kUpdatingLocalText);
  ASSERT_TRUE(scene.StepRealtime([&] { return !handed_over_at.empty(); }));
  // The fixture archive's files, none of the damaged copy's.
  EXPECT_TRUE(fs::exists(fs::path(pkg_l) / "a.txt"));
  // The fixture archive holds no subjects.bs. Its absence shows that the folder was emptied before
  // unpacking; extracting over the old files would have left both it and stale.txt.
  EXPECT_FALSE(fs::exists(subjects));
  EXPECT_FALSE(fs::exists(fs::path(pkg_l) / "stale.txt"));
  EXPECT_EQ(scene.State().TakeLearnerNotices(),
            std::vector<std::string>{LoadingPanel::kBuiltinRepairedNotice});
}

// Builds a scene inside the loop instead of using the fixture, so the second case starts without
// the package that the first case's retry unpacked.
TEST(LoadingPanelCases, AFailedFirstRunShowsItsFailureAndItsRetryDoesItAgain) {
  struct Case {
    const char* what;
    bool ship_bad_archive;
    const char* hint;
  };
  for (const Case& c : {Case{"archive missing", false, LoadingPanel::kMissingArchiveHint},
                        Case{"archive unreadable", true, LoadingPanel::kUnpackFailedHint}}) {
    screenstest::ScreensScene local;
    if (c.ship_bad_archive) {
      fs::create_directories(local.Streaming());
      apptest::WriteFile(local.Streaming() / "VKNQ.zip", "not a zip archive at all");
    }
    auto* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<LoadingPanel>();
    ASSERT_NE(panel, nullptr);
    int handed_over = 0;
    panel->ColdBootApplication([&](const std::vector<std::any>&) { ++handed_over; });
    ASSERT_TRUE(local.StepRealtime([&] { return panel->Failed(); })) << c.what;
    // An undisturbed boot hands over within 200 frames, so this many frames without a callback
    // shows that the failure really holds the bar.
    local.GetWorld().Step(200);
    EXPECT_EQ(handed_over, 0) << c.what;
    EXPECT_TRUE(panel->Owner().ActiveSelf()) << c.what;
    // What failed, why and how to repair it.
    EXPECT_EQ(panel->articleText->GetText(), std::string(LoadingPanel::kLocalFailedText) + c.hint) << c.what;
    EXPECT_LT(panel->Progress(), 70.0f) << c.what;
    ASSERT_TRUE(panel->wayOutBit && panel->wayOutBit->Owner().ActiveSelf()) << c.what;

    // A good archive is put in place before the click, so the retry can succeed. The callback
    // given to the first attempt must still run, exactly once.
    local.ShipArchive();
    screenstest::ScreensScene::Click(panel->wayOutBit.Get());
    ASSERT_TRUE(local.StepRealtime([&] { return handed_over == 1; })) << c.what;
    EXPECT_TRUE(LoadingPanel::BuiltinPackagePresent(local.Hub().PathIndicate.PkgL)) << c.what;
  }
}

TEST_F(LoadingPanelTest, ASceneLoadWaitsFor50BeforeItActivates) {
  LoadingPanel& panel = Loading();
  // Minus one stands for "not yet", as the bar's values start at 0.
  float callback_at = -1.0f;
  panel.LoadAsyncScene("LocalSubject3",
                       [&](const std::vector<std::any>&) { callback_at = panel.Progress(); });
  // The name is recorded by the call itself, before any frame has run.
  EXPECT_EQ(scene.State().CurrentStateSceneName(), "LocalSubject3");
  float activated_at = -1.0f;
  ASSERT_TRUE(scene.StepUntil(
      [&] {
        // The condition doubles as a probe: it notes the bar at the first frame that finds the
        // scene active, and the sign test keeps later frames from overwriting it.
        if (activated_at < 0.0f && scene.GetWorld().Scenes().ActiveSceneName() == "LocalSubject3") {
          activated_at = panel.Progress();
        }
        return callback_at >= 0.0f;
      },
      200));
  // Loaded after 3 frames, the scene still waited for the bar's 50.
  EXPECT_GE(activated_at, 50.0f);
  EXPECT_GE(callback_at, 70.0f);
  EXPECT_EQ(Status(panel), LoadingPanel::kLoadingText);
  ASSERT_TRUE(scene.StepUntil([&] { return !panel.Owner().ActiveSelf(); }, 100));
}

TEST_F(LoadingPanelTest, TheWayHomeLoadsWithoutTheProgressViewAndCloses) {
  LoadingPanel& panel = Loading();
  int called = 0;
  panel.HideLoadAsyncScene("LocalSubject2", [&](const std::vector<std::any>&) { ++called; });
  EXPECT_FALSE(panel.showLoading->ActiveSelf());
  ASSERT_TRUE(scene.StepUntil([&] { return !panel.Owner().ActiveSelf(); }, 100));
  EXPECT_EQ(called, 1);
  // The active scene is checked one frame after the panel has closed, because activation may
  // complete a frame after it was allowed.
  scene.GetWorld().Step();
  EXPECT_EQ(scene.GetWorld().Scenes().ActiveSceneName(), "LocalSubject2");
  EXPECT_NE(scene.State().CurrentStateSceneName(), "LocalSubject2");  // the state's name stays
  EXPECT_FALSE(scene.State().WhetherItIsInTheLoadedState());
}

TEST_F(LoadingPanelTest, SchoolPicturesShowAloneAsADefaultOrAsACarouselOfTheLatestSchoolOnly) {
  const std::string ad = scene.Hub().PathIndicate.ImgAD;
  LoadingPanel& panel = Loading();
  // A texture object of its own lets the checks below tell the default cover from a loaded picture
  // by pointer.
  panel.defaultCover = std::make_shared<engine::Texture2D>();
  // A download that never answers keeps the panel up while the carousel turns.
  SilentPort silent;
  // Repeating the request makes the panel look at the picture folder again. The callback may be
  // null because this download never gets far enough to call it.
  const auto download = [&] {
    panel.DownloadAsset(PackageInfo(silent.Url("/pkg.zip"), (scene.Persistent() / "staging").string()),
                        nullptr);
  };

  download();
  EXPECT_EQ(panel.loadingInfo->GetTexture(), panel.defaultCover);

  apptest::WriteFile(fs::path(ad) / "a.png", apptest::TinyPng());
  download();
  ASSERT_TRUE(scene.StepUntil([&] { return panel.loadingInfo->GetTexture() != panel.defaultCover; }, 50));
  EXPECT_NE(panel.loadingInfo->GetTexture(), nullptr);

  for (const char* name : {"b.png", "c.png"}) apptest::WriteFile(fs::path(ad) / name, apptest::TinyPng());
  apptest::WriteFile(fs::path(ad) / "broken.png", "not a picture");
  download();
  LoopImages& carousel = *panel.loadingBg;
  // One unreadable file does not hold the carousel back.
  ASSERT_TRUE(scene.StepUntil([&] { return carousel.isFup; }, 50));
  // Four files are in the folder and three are counted: a, b and c load, broken.png is left out.
  EXPECT_EQ(carousel.urlBgGroup.size(), 3u);
  std::vector<std::shared_ptr<engine::Texture>> shown = {carousel.SlotPicture(0)};
  for (int slide = 0; slide < 3; ++slide) {
    scene.GetWorld().Step(101);  // a little over 2 s
    // The three slots take turns. For slide 2, slot 0 enters and ends on B, slot 2 leaves to A,
    // and slot (2 + 2) % 3 = 1 waits on C.
    const int entering = (slide + 1) % 3;
    shown.push_back(carousel.SlotPicture(entering));
    // Once the 0.2 s slide is over the slot that left sits on A, the one that entered on B,
    // the next on C. The slides come every 101 frames, so each 116-frame turn holds one.
    scene.GetWorld().Step(15);
    const auto at = [&](int slot) {
      engine::SceneObject* objects[3] = {carousel.tempObj0.Get(), carousel.tempObj1.Get(),
                                         carousel.tempObj2.Get()};
      return objects[slot]->GetComponent<engine::RectTransform>()->AnchoredPosition();
    };
    EXPECT_EQ(at(slide), carousel.elementA->GetRectTransform().AnchoredPosition()) << slide;
    EXPECT_EQ(at(entering), carousel.elementB->GetRectTransform().AnchoredPosition()) << slide;
    EXPECT_EQ(at((slide + 2) % 3), carousel.elementC->GetRectTransform().AnchoredPosition()) << slide;
  }
  EXPECT_EQ(shown[0], carousel.urlBgGroup[0]);
  EXPECT_EQ(shown[1], carousel.urlBgGroup[1]);
  EXPECT_EQ(shown[2], carousel.urlBgGroup[2]);
  // The third slide brings slot 0 back with the first picture, so the sequence wraps round after
  // three.
  EXPECT_EQ(shown[3], carousel.urlBgGroup[0]);

  // The next school's pictures replace this school's.
  fs::remove(fs::path(ad) / "c.png");
  fs::remove(fs::path(ad) / "broken.png");
  download();
  ASSERT_TRUE(scene.StepUntil([&] { return carousel.isFup; }, 50));
  // Two pictures, not five: the list is rebuilt from a.png and b.png rather than extended.
  EXPECT_EQ(carousel.urlBgGroup.size(), 2u);
}

TEST_F(LoadingPanelTest, WithoutADownloadTheBarFillsByFramesAndClosesWithoutCallback) {
  LoadingPanel& panel = Loading();
  int called = 0;
  // With no description there is no package to put in place, so the callback stays uncalled even
  // though the bar passes 70 on its way to closing.
  panel.DownloadAsset(std::nullopt, [&](const std::vector<std::any>&) { ++called; });
  ASSERT_TRUE(scene.StepUntil([&] { return !panel.Owner().ActiveSelf(); }, 200));
  EXPECT_EQ(called, 0);
}

TEST_F(LoadingPanelTest, TheSchoolCoverShowsOnlyWhenThereIsExactlyOne) {
  const std::string cover = scene.Hub().PathIndicate.ImgCover;
  LoadingPanel& panel = Loading();
  apptest::WriteFile(fs::path(cover) / "one.png", apptest::TinyPng());
  apptest::WriteFile(fs::path(cover) / "two.png", apptest::TinyPng());
  panel.LoadAsyncScene("LocalSubject2", nullptr);
  // Gives a wrongly started picture load a few frames to arrive before the slot is checked for
  // being empty.
  scene.GetWorld().Step(5);
  EXPECT_EQ(panel.loadingBg->SlotPicture(0), nullptr);

  fs::remove(fs::path(cover) / "two.png");
  LoadingPanel& again = Loading();
  again.LoadAsyncScene("LocalSubject3", nullptr);
  // Waits on the last slot, then compares the other two, so that the one cover is shown wherever
  // the carousel stands.
  ASSERT_TRUE(scene.StepUntil([&] { return again.loadingBg->SlotPicture(2) != nullptr; }, 20));
  EXPECT_EQ(again.loadingBg->SlotPicture(0), again.loadingBg->SlotPicture(1));
}

TEST_F(LoadingPanelTest, ADownloadShowsItsProgressAndHandsOverOnceExtracted) {
  engine::TestHttpServer& server = scene.Server();
  server.ServeContent("/pkg/school.zip", apptest::ReadFile(screenstest::FixtureArchive()));
  const std::string target = (scene.Persistent() / "staging").string();
  LoadingPanel& panel = Loading();
  int called = 0;
  std::vector<std::string> statuses;
  panel.DownloadAsset(PackageInfo(server.Url("/pkg/school.zip"), target),
                      [&](const std::vector<std::any>&) { ++called; });
  ASSERT_TRUE(scene.StepRealtime([&] {
    const std::string status = Status(panel);
    // Stores a status when it differs from the previous one, giving the sequence of texts instead
    // of one entry per frame.
    if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
    return called > 0;
  }));
  EXPECT_EQ(statuses.front(), "");  // before the first frame
  // Searched for anywhere in the sequence, since how many progress texts follow it depends on the
  // timing of the transfer.
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), LoadingPanel::kWaitingServerText), statuses.end());
  EXPECT_EQ(statuses.back(), LoadingPanel::kUpdatingText);
  EXPECT_TRUE(fs::exists(fs::path(target) / "school.zip"));
  ASSERT_TRUE(scene.StepUntil([&] { return !panel.Owner().ActiveSelf(); }, 50));
}

TEST_F(LoadingPanelTest, AFailedOrSilentDownloadSaysWhyAndOffersAWayOut) {
  engine::TestHttpServer& server = scene.Server();
  server.ServeContent("/pkg/bad.zip", "this is no archive");
  server.ServeContent("/pkg/cut.zip", std::string(64 * 1024, 'z'));
  server.SetFault("/pkg/cut.zip", engine::HttpFault::kCutMidBody);
  SilentPort silent;
  // Shortens the wait for the silent server from the default 30 seconds to 2.
  engine::Settings::Set(LoadingPanel::kDownloadTimeoutSetting, "2");
  struct Case {
    std::string url;
    const char* status;
  };
  // Each case stops at another stage: no connection, a body cut short, a complete body that is no
  // archive, and a connection without an answer. The first two share one text.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:1/pkg/school.zip", LoadingPanel::kDownloadFailedText},  // server down
      {server.Url("/pkg/cut.zip"), LoadingPanel::kDownloadFailedText},
      {server.Url("/pkg/bad.zip"), LoadingPanel::kExtractFailedText},
      {silent.Url("/pkg/school.zip"), LoadingPanel::kDownloadTimeoutText},
  };
  const std::string target = (scene.Persistent() / "staging").string();
  for (const Case& c : cases) {
    LoadingPanel& panel = Loading();
    int done = 0;
    std::vector<std::string> failures;
    panel.DownloadAsset(
        PackageInfo(c.url, target), [&](const std::vector<std::any>&) { ++done; }, {},
        [&](const std::string& reason) { failures.push_back(reason); });
    ASSERT_TRUE(scene.StepRealtime([&] { return panel.Failed(); })) << c.url;
    EXPECT_EQ(Status(panel), c.status) << c.url;
    ASSERT_TRUE(panel.wayOutBit->Owner().ActiveSelf()) << c.url;
    screenstest::ScreensScene::Click(panel.wayOutBit.Get());
    // No frame is stepped between the click and these checks, so closing the panel and reporting
    // the reason both happen within the click.
    EXPECT_FALSE(panel.Owner().ActiveSelf()) << c.url;
    // Comparing the whole list checks two things at once: the reason is the text on the status
    // line, and it is reported a single time.
    EXPECT_EQ(failures, std::vector<std::string>{c.status}) << c.url;
    EXPECT_EQ(done, 0) << c.url;
  }
  // Settings are set through a static call and not through the scene, so the short limit is taken
  // back here.
  engine::Settings::Unset(LoadingPanel::kDownloadTimeoutSetting);
}

}  // namespace
