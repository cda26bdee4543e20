// The whole application driven headless, as its executable starts it: the real screens,
// HUD templates and teaching scenes (without subject runtimes), from a first start with an
// empty persistent-data folder through every session kind and back, then a restart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/framework/ChannelMain.h"
#include "app/framework/GameContext.h"
#include "app/framework/HomeScreens.h"
#include "app/services/FlowDataManager.h"
#include "app/services/PreferenceSetting.h"
#include "app/services/ResourceTools.h"
#include "app/services/StateController.h"
#include "app/services/SubjectInfo.h"
#include "app/services/VoiceInfo.h"
#include "hud/AccountsPanel.h"
#include "hud/ActualCombatPanel.h"
#include "hud/ErrorScore.h"
#include "hud/ExamView.h"
#include "hud/PopupPanel.h"
#include "hud/SettlementPanel.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scene/GameManager.h"
#include "scene/StartupTestScene.h"
#include "scene/TeachingScenes.h"
#include "screens/CommonDialog.h"
#include "screens/GuidePanel.h"
#include "screens/HomePanel.h"
#include "screens/LoadingPanel.h"
#include "screens/ScreensTestScene.h"
#include "screens/SettingPanel.h"
#include "screens/Subject2.h"
#include "screens/Subject3.h"
#include "screens/SubjectCardTypeA.h"
#include "screens/SubjectCardTypeB.h"
#include "screens/SubjectL.h"
#include "screens/SubjectPanel.h"

namespace {

namespace fs = std::filesystem;
using screenstest::Entry;
using screenstest::MakeEntry;
using screenstest::ScreensScene;

constexpr const char* kSchool = "远航驾校";

/// The application with the real teaching scenes in place of the fixture's light ones.
class AppRun : public ScreensScene {
 public:
  AppRun() {
    startuptest::ResetSceneStatics();
    engine::Settings::Set("persistence.asset_answer_timeout_s", "0.5");
    TeachingScenes::Register(GetWorld());
  }
  ~AppRun() {
    engine::Settings::Unset("persistence.asset_answer_timeout_s");
    startuptest::ResetSceneStatics();
  }

  [[nodiscard]] std::string ActiveScene() { return GetWorld().Scenes().ActiveSceneName(); }
  LoadingPanel& Loading() { return *Panel<LoadingPanel>(); }

  /// Starts the home scene and follows the bar frame by frame until the loading panel has
  /// gone, noting the bar's value when home opened and when the panel went.
  void Boot() {
    GetWorld().Scenes().LoadScene(ChannelMain::kSceneName);
    GetWorld().Step();
    ASSERT_TRUE(Shown<LoadingPanel>());
    home_at = -1.0f;
    gone_at = -1.0f;
    float last = 0.0f;
    ASSERT_TRUE(StepRealtime([&] {
      if (home_at < 0.0f && Shown<HomePanel>()) home_at = last;
      if (!Shown<LoadingPanel>()) {
        gone_at = last;
        return true;
      }
      last = Loading().Progress();
      return false;
    }));
  }

  /// Subject 2 and 3 configuration entries with one voice each, as a package lists them.
  static std::vector<Entry> Entries() {
    std::vector<Entry> entries = {
        MakeEntry(13, 2, 2, "曲线行驶-练习"), MakeEntry(19, 2, 2, "科目二模拟考试", 1),
        MakeEntry(17, 3, 2, "全程练习"),      MakeEntry(20, 3, 2, "科目三模拟考试", 1),
        MakeEntry(15, 4, 2, "灯光模拟", 1),
    };
    for (const Entry& entry : entries) {
      auto voice = std::make_shared<VoiceInfo>();
      voice->id = entry->id;
      voice->vp = "/voice" + std::to_string(entry->id) + ".mp3";
      entry->sv.push_back(voice);
    }
    return entries;
  }

  /// The signed-in user's details and the school's right, as the server answers them.
  void ServeAccount() {
    engine::TestHttpServer& server = Server();
    server.Route("POST", "/index/user/user", [](const engine::RecordedRequest&) {
      return engine::TestHttpResponse{
          200, R"({"msg":{"code":0},"data":{"user":{"school_id":7,"mobile":"1","avatar":""}}})"};
    });
    server.Route("POST", "/index/user/getlimit", [](const engine::RecordedRequest&) {
      return engine::TestHttpResponse{200, R"({"msg":{"code":0,"info":"ok"}})", "application/json"};
    });
  }

  /// Presses a card and waits for the guide its entry opens (after the server check).
  GuidePanel& OpenGuide(SubjectCard& card) {
    Click(card.enterPanelBit.Get());
    EXPECT_TRUE(StepRealtime([&] { return Shown<GuidePanel>(); })) << card.Owner().Name();
    GetWorld().Step();  // the guide's one-time set-up wires its buttons
    return *Panel<GuidePanel>();
  }

  /// The session start behind the loading panel: the scene activates once the bar passed 50,
  /// and the driving starts once the panel has gone.
  void AwaitSession(const std::string& scene) {
    ASSERT_TRUE(Shown<LoadingPanel>());
    float activated_at = -1.0f;
    float last = 0.0f;
    ASSERT_TRUE(StepUntil([&] {
      if (activated_at < 0.0f && ActiveScene() == scene) activated_at = last;
      if (!Shown<LoadingPanel>()) return true;
      last = Loading().Progress();
      return false;
    }));
    EXPECT_GE(activated_at, 50.0f) << scene;
    EXPECT_LT(activated_at, 60.0f) << scene;
    EXPECT_EQ(ActiveScene(), scene);
    EXPECT_EQ(State().CurrentStateSceneName(), scene);
    EXPECT_NE(GameManager::Instance.Get(), nullptr) << scene;
  }

  /// Waits until the home scene is back and the loading panel has gone.
  void AwaitMenuScene() {
    ASSERT_TRUE(
        StepUntil([&] { return ActiveScene() == ChannelMain::kSceneName && !Shown<LoadingPanel>(); }));
    GetWorld().Step();
  }

  /// Leaves through the pause menu's back-to-menu button.
  void LeaveByPauseMenu() {
    PopupPanel* pause = UIPanelManager::Instance().ShowActivateAnnularViewUI<PopupPanel>();
    ASSERT_NE(pause, nullptr);
    pause->Show();
    GetWorld().Step();
    Click(pause->quit.Get());
    EXPECT_FALSE(State().CurrentStateIsGamePause());
    EXPECT_TRUE(GameContext::configVoice.empty());
    EXPECT_FALSE(UIPanelManager::Instance().IsExistUIPanelPool<ActualCombatPanel>());
    AwaitMenuScene();
  }

  /// Shows the result screen as a subject runtime does at the session's end and leaves
  /// through its back-to-menu button.
  void LeaveByResultScreen(bool subject2) {
    SettlementPanel* result = UIPanelManager::Instance().ShowActivateAnnularViewUI<SettlementPanel>();
    ASSERT_NE(result, nullptr);
    const std::vector<ErrorScore> errors{{"压线", 100}};
    if (subject2) {
      result->SetSettlemenSingle("曲线行驶", &errors);
    } else {
      result->SetSettlemenGroup("起步未打灯 -- 扣 10 分  \n");
    }
    GetWorld().Step();
    Click(subject2 ? result->ac->quit.Get() : result->ex->quit.Get());
    EXPECT_FALSE(Shown<SettlementPanel>());
    EXPECT_TRUE(GameContext::configVoice.empty());
    AwaitMenuScene();
  }

  /// After a session: the subject menu it showed stays (the home scene's boot does not
  /// cover it with home), and its back button leads home.
  void ExpectBackOnTheMenu(const char* title) {
    ASSERT_TRUE(Shown<SubjectPanel>());
    EXPECT_FALSE(Shown<HomePanel>());
    SubjectPanel& menu = *Panel<SubjectPanel>();
    EXPECT_EQ(menu.titleText->GetText(), title);
    GetWorld().Step(200);  // well past the frames a boot takes to reach 70 and 100
    EXPECT_TRUE(Shown<SubjectPanel>());
    EXPECT_FALSE(Shown<HomePanel>());
    EXPECT_FALSE(Shown<LoadingPanel>());
    Click(menu.back.Get());
    EXPECT_TRUE(Shown<HomePanel>());
  }

  float home_at = -1.0f;
  float gone_at = -1.0f;
};

/// The default-layer panel on show, by its object's name (empty when none).
std::string ShownDefaultPanel() {
  std::string shown;
  for (const std::string& name :
       {ManagerTools::TypeFullName<HomePanel>(), ManagerTools::TypeFullName<SubjectPanel>(),
        ManagerTools::TypeFullName<GuidePanel>()}) {
    UIPanelBaseView* panel = UIPanelManager::Instance().Find(name);
    if (panel != nullptr && panel->Owner().ActiveInHierarchy()) shown += (shown.empty() ? "" : "+") + name;
  }
  return shown;
}

// What the start-up repaired is told once on the home screen, in the dialog: preferences that
// did not read (the copy of the last save kept) and a downloaded package whose subject list
// did not read (removed, the built-in school offered instead, the next binding downloads anew).
TEST(Application, StartUpRepairsAreToldOnceOnTheHomeScreen) {
  AppRun app;
  app.ShipArchive();
  app.InstallBuiltinPackage(AppRun::Entries());
  const std::string pkg_n = app.Hub().PathIndicate.PkgN;
  const std::string preferences = app.Hub().PathIndicate.Pref + "/" + FlowDataManager::kPreferenceFile;
  apptest::WriteFile(pkg_n + "/subjects.bs", "Version = 20220101; SaveTime = AAEAAAD/////AQ");
  apptest::WriteFile(pkg_n + "/subject2/scene.txt", "scene");
  auto kept = std::make_shared<PreferenceSetting>();
  kept->gearsType = 2;
  ResourceTools::WriteSerializeData<PreferenceSetting>(preferences + FlowDataManager::kPreferenceCopySuffix,
                                                       kept);
  apptest::WriteFile(preferences, "Version = 20220101; SaveTime = AAEAAAD/");

  app.Boot();
  ASSERT_TRUE(app.Shown<HomePanel>());
  CommonDialog* dialog = CommonDialog::Instance.Get();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IsShown());
  const std::string told = dialog->info_label->GetText();
  EXPECT_NE(told.find(FlowDataManager::kPreferenceKeptNotice), std::string::npos) << told;
  EXPECT_NE(told.find(FlowDataManager::kDownloadDamagedNotice), std::string::npos) << told;
  EXPECT_EQ(app.Hub().GetCurrentPreference()->gearsType, 2);
  EXPECT_TRUE(fs::is_empty(pkg_n));
  EXPECT_TRUE(app.State().CurrentFileDefaultLocal()) << "the built-in school is offered instead";
  EXPECT_FALSE(FlowDataManager::GetSubjectInformation2().empty());

  dialog->OnConfirm();
  EXPECT_FALSE(dialog->IsShown());
  app.Panel<HomePanel>()->InstallSubjectInformation();
  app.GetWorld().Step(5);
  EXPECT_FALSE(dialog->IsShown()) << "told once";
}

TEST(Application, FromAFirstStartThroughEverySessionAndBackThenARestartKeepsTheSettings) {
  fs::path kept;
  {
    AppRun app;
    app.ServeAccount();
    ASSERT_TRUE(!fs::exists(app.Persistent()) || fs::is_empty(app.Persistent()));
    app.ShipArchive();
    apptest::WriteFile(app.Streaming() / LoadingPanel::kResourceMapFile, "map");

    // First start: the built-in package is unpacked behind the bar; home opens at 70, once
    // the unpacking ended, and the panel goes at 100.
    app.Boot();
    EXPECT_GE(app.home_at, 70.0f);
    EXPECT_LT(app.home_at, 72.0f);
    EXPECT_GE(app.gone_at, 100.0f);
    const std::string pkg_l = app.Hub().PathIndicate.PkgL;
    EXPECT_EQ(apptest::ReadFile(pkg_l + "/a.txt").size(), 23u);
    EXPECT_EQ(fs::file_size(pkg_l + "/sub/deeper/long.txt"), 54000u);
    EXPECT_FALSE(fs::exists(pkg_l + "/" + LoadingPanel::kBuiltinArchive));
    EXPECT_TRUE(LoadingPanel::BuiltinPackagePresent(pkg_l));
    ASSERT_TRUE(app.Shown<HomePanel>());
    HomePanel& home = *app.Panel<HomePanel>();
    EXPECT_TRUE(app.State().CurrentStateStudyHelp());  // no resource map yet: the tutorial
    EXPECT_TRUE(home.noviceStudyMask->Owner().ActiveSelf());
    EXPECT_FALSE(home.subjectBit2->Interactable());

    // The fixture archive carries no subject configuration: the package's is put beside it
    // and home re-reads it, as it does after any package change.
    app.WriteConfig(pkg_l, FlowDataManager::BuiltinSchoolName(), AppRun::Entries());
    HomeScreens::Current().InstallSubjectInformation();
    EXPECT_EQ(home.titleText->GetText(), FlowDataManager::BuiltinSchoolName());

    // Signing in by host message.
    app.Host().InjectLine("2,learner,token,0");
    app.GetWorld().Step(2);
    ASSERT_TRUE(app.State().CurrentUserLoginStatus());
    EXPECT_EQ(home.userBit->GetTransform().Find("Text")->Owner().GetComponent<engine::Text>()->GetText(),
              HomePanel::kSignedInLabel);

    // The beginner lessons: the tutorial overlay goes, the guided menu is left, and each
    // lesson starts the basics scene.
    for (const char lesson : {'A', 'B', 'C'}) {
      ASSERT_TRUE(app.Shown<HomePanel>()) << ShownDefaultPanel();
      ScreensScene::Click(home.subjectLocalize.Get());
      EXPECT_FALSE(home.noviceStudyMask->Owner().ActiveSelf());
      ASSERT_TRUE(app.Shown<SubjectPanel>());
      SubjectPanel& menu = *app.Panel<SubjectPanel>();
      app.GetWorld().Step();
      EXPECT_EQ(menu.titleText->GetText(), SubjectPanel::kBasicsTitle);
      // The menu's first start asks for the user's school and its right; the answer must
      // arrive before a scene change takes the network service with it.
      ASSERT_TRUE(app.StepRealtime([&] { return app.State().CurrentAdministratorPermissionStatus(); }));
      SubjectL& lessons = *menu.subjectL;
      if (app.State().CurrentStateStudyHelp()) {
        EXPECT_FALSE(lessons.practiceB->Interactable());  // guided, step 0
        ScreensScene::Click(lessons.qut.Get());
      }
      ASSERT_TRUE(lessons.practiceC->Owner().ActiveSelf());  // a manual gearbox by default
      engine::Button* button = lesson == 'A'   ? lessons.practiceA.Get()
                               : lesson == 'B' ? lessons.practiceB.Get()
                                               : lessons.practiceC.Get();
      ASSERT_TRUE(button->Interactable()) << lesson;
      ScreensScene::Click(button);
      EXPECT_EQ(app.State().CurrentBasedOnPracticeType(), lesson);
      app.AwaitSession(SubjectL::kBasicsScene);
      app.LeaveByPauseMenu();
      app.ExpectBackOnTheMenu(SubjectPanel::kBasicsTitle);
    }
    EXPECT_FALSE(app.State().CurrentStateStudyHelp());
    EXPECT_TRUE(home.subjectBit2->Interactable());

    // With the built-in package: Subject 2 practice and Subject 3 practice.
    struct Session {
      std::uint8_t home_type;
      const char* card;
      std::int16_t id;
      std::uint8_t subject_type;
      bool exam;
      const char* scene;
      int leave;  // 0 pause menu, 2 Subject 2 result, 3 Subject 3 result
    };
    auto run = [&app, &home](const Session& s, const std::string& folder) {
      SCOPED_TRACE(s.card);
      ASSERT_TRUE(app.Shown<HomePanel>()) << ShownDefaultPanel();
      ScreensScene::Click(s.home_type == 2 ? home.subjectBit2.Get() : home.subjectBit3.Get());
      ASSERT_TRUE(app.StepRealtime([&] { return app.Shown<SubjectPanel>(); }));
      SubjectPanel& menu = *app.Panel<SubjectPanel>();
      EXPECT_TRUE(app.State().CurrentAdministratorPermissionStatus());
      app.GetWorld().Step();  // the card list fills at the end of the frame
      EXPECT_EQ(menu.titleText->GetText(),
                s.home_type == 2 ? SubjectPanel::kSubject2Title : SubjectPanel::kSubject3Title);
      SubjectCard* card = nullptr;
      for (SubjectCard* c : std::vector<SubjectCard*>{menu.subject2->mnks2.Get(), menu.subject2->qxxs.Get(),
                                                      menu.subject3->ztlx.Get(), menu.subject3->mnks3.Get(),
                                                      menu.subject3->mndg.Get()}) {
        if (c->Owner().Name() == s.card) card = c;
      }
      ASSERT_NE(card, nullptr);
      ASSERT_TRUE(card->Owner().ActiveInHierarchy());
      ASSERT_EQ(card->cardInformationList.size(), 1u);
      GuidePanel& guide = app.OpenGuide(*card);
      EXPECT_EQ(guide._myCardInformation->id, s.id);
      ScreensScene::Click(guide.enterBit.Get());
      EXPECT_EQ(static_cast<int>(SubjectInfo::current.subject_type), s.subject_type);
      EXPECT_EQ(SubjectInfo::current.isExam, s.exam);
      EXPECT_EQ(app.State().CurrentStateIsExam(), s.exam);
      EXPECT_EQ(GameContext::SceneFile, folder + "/scene" + std::to_string(s.id) + ".bs");
      EXPECT_EQ(GameContext::TeachFile, folder + "/teach" + std::to_string(s.id) + ".bs");
      EXPECT_EQ(GameContext::configVoice.at(s.id), folder + "/voice" + std::to_string(s.id) + ".mp3");
      app.AwaitSession(s.scene);
      if (s.leave == 0) {
        app.LeaveByPauseMenu();
      } else {
        app.LeaveByResultScreen(s.leave == 2);
      }
      app.ExpectBackOnTheMenu(s.home_type == 2 ? SubjectPanel::kSubject2Title : SubjectPanel::kSubject3Title);
    };
    run({2, "Qxxs", 13, 2, false, "LocalSubject2", 2}, pkg_l);
    run({3, "Ztlx", 17, 3, false, "LocalSubject3", 0}, pkg_l);

    // A school package (bound before): the exams and the light-use exam become available.
    const std::string pkg_n = app.Hub().PathIndicate.PkgN;
    app.WriteConfig(pkg_n, kSchool, AppRun::Entries());
    HomeScreens::Current().InstallSubjectInformation();
    EXPECT_EQ(home.titleText->GetText(), kSchool);
    run({2, "Mnks2", 19, 2, true, "LocalSubject2", 2}, pkg_n);
    run({3, "Mnks3", 20, 3, true, "LocalSubject3", 3}, pkg_n);
    run({3, "Mndg", 15, 3, true, "LocalSubjectLight", 0}, pkg_n);

    // Settings: an automatic gearbox and the turn signal, saved by the back button.
    ScreensScene::Click(home.settingBit.Get());
    ASSERT_TRUE(app.Shown<SettingPanel>());
    app.GetWorld().Step();
    SettingPanel& settings = *app.Panel<SettingPanel>();
    settings.aT->SetIsOn(true);
    settings.autoTurnSignal->SetIsOn(true);
    ScreensScene::Click(settings.backButton.Get());
    EXPECT_TRUE(app.Shown<HomePanel>());

    kept = fs::temp_directory_path() / ("screens-app-" + std::to_string(::getpid()));
    fs::remove_all(kept);
    fs::copy(app.Persistent(), kept, fs::copy_options::recursive);
  }

  // The restart: the same persistent data, nothing unpacked again, the settings read back.
  AppRun app;
  fs::create_directories(app.Persistent());
  fs::copy(kept, app.Persistent(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove_all(kept);
  app.Boot();
  EXPECT_FALSE(app.Panel<LoadingPanel>()->StatusText() == LoadingPanel::kUpdatingLocalText);
  EXPECT_GE(app.home_at, 70.0f);
  EXPECT_LT(app.home_at, 72.0f);
  ASSERT_TRUE(app.Shown<HomePanel>());
  EXPECT_EQ(app.Panel<HomePanel>()->titleText->GetText(), kSchool);
  EXPECT_FALSE(app.State().CurrentStateStudyHelp());
  EXPECT_FALSE(app.Panel<HomePanel>()->noviceStudyMask->Owner().ActiveSelf());
  ScreensScene::Click(app.Panel<HomePanel>()->settingBit.Get());
  app.GetWorld().Step();
  SettingPanel& settings = *app.Panel<SettingPanel>();
  EXPECT_TRUE(settings.aT->IsOn());
  EXPECT_FALSE(settings.mTx->IsOn());
  EXPECT_TRUE(settings.autoTurnSignal->IsOn());
  EXPECT_EQ(app.State().CurrentStateGearType(), 0);
}

}  // namespace
