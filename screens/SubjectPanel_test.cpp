/*
 * Drives the subject menu through a whole test scene: packages and preferences go in first, the
 * menu is shown, cards are clicked, and panels, texts and state are read back. Configure and
 * ShowMenu hold the shared set-up, and Cards turns the visible cards into a map that a table row
 * can be compared with. The gearbox and the packages have to be set before the menu opens, since
 * the expected cards depend on both. Where a reply or a scene change is awaited, the case steps
 * the scene until the expected panel or scene turns up.
 */
#include "screens/SubjectPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/services/StateController.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/GuidePanel.h"
#include "screens/LoadingPanel.h"
#include "screens/ScreensTestScene.h"
#include "screens/Subject2.h"
#include "screens/Subject3.h"
#include "screens/SubjectAssistant.h"
#include "screens/SubjectCardTypeA.h"
#include "screens/SubjectCardTypeB.h"
#include "screens/SubjectL.h"

namespace {

using screenstest::MakeEntry;
using screenstest::ScreensScene;

/// Shows the menu of type st and lets its card fill run.
SubjectPanel& ShowMenu(ScreensScene& scene, std::uint8_t st) {
  // Callers keep the returned reference across later calls: showing the menu again is expected to
  // bring back the same panel, and the first case reads its old reference after a second ShowMenu.
  SubjectPanel* menu = UIPanelManager::Instance().ShowActivateAnnularViewUI<SubjectPanel>();
  EXPECT_NE(menu, nullptr);
  menu->Show(st);
  scene.GetWorld().Step();
  return *menu;
}

/// Visible cards by name with their entry ids.
std::map<std::string, std::vector<int>> Cards(const SubjectCardCtrl& list, std::vector<SubjectCard*> cards) {
  (void)list;
  std::map<std::string, std::vector<int>> shown;
  for (SubjectCard* card : cards) {
    if (!card->Owner().ActiveSelf()) continue;
    // The lookup creates the key even when the card has no entries, so a visible empty card
    // appears with an empty list while a hidden one is absent. The tables below depend on that
    // difference.
    std::vector<int>& ids = shown[card->Owner().Name()];
    for (const auto& entry : card->cardInformationList) ids.push_back(entry->id);
  }
  return shown;
}

// Installs the entries as the built-in package, on request also as a school package, and saves the
// gearbox. The third number of an entry is its gearbox: 0 automatic, 1 manual, 2 either. So 11 is
// expected with gear type 0 alone, 10 with 1 and 2, and 13 with all three.
void Configure(ScreensScene& scene, bool school_package, std::uint8_t gear_type) {
  // Id 14 comes once per gearbox, so its card must pick one variant and not show both. Id 99
  // belongs to no card and must not turn up. Id 15 has type 4, yet is expected on the Subject 3
  // menu.
  const std::vector<screenstest::Entry> entries = {
      MakeEntry(10, 2, 1, "侧方停车"),      MakeEntry(11, 2, 0, "倒车入库"),
      MakeEntry(12, 2, 1, "坡道起步"),      MakeEntry(13, 2, 2, "曲线行驶"),
      MakeEntry(14, 2, 0, "直角转弯-自动"), MakeEntry(14, 2, 1, "直角转弯-手动"),
      MakeEntry(19, 2, 1, "模拟考试"),      MakeEntry(99, 2, 2, "未知"),
      MakeEntry(15, 4, 2, "灯光"),          MakeEntry(16, 3, 2, "基础"),
      MakeEntry(17, 3, 0, "全程"),          MakeEntry(20, 3, 1, "考试"),
  };
  scene.InstallBuiltinPackage(entries);
  if (school_package) scene.WriteConfig(scene.Hub().PathIndicate.PkgN, "远航驾校", entries);
  scene.Hub().PreheatSubjectsInfo();
  // Only gearsType is changed; the rest of the preference is saved back as it was read.
  auto preference = scene.Hub().GetCurrentPreference();
  preference->gearsType = gear_type;
  scene.Hub().SaveCurrentPreference(preference);
}

TEST(SubjectPanelCases, TheCardsFollowThePackageAndTheGearbox) {
  using Shown = std::map<std::string, std::vector<int>>;
  struct Case {
    bool school_package;
    std::uint8_t gear_type;
    Shown subject2;
    Shown subject3;
  };
  // Traced for gear type 1: 10, 12, 13, 19 and the manual 14 match, while 11 is automatic, so Dcrk
  // stays visible and empty. With gear type 0, 12 drops out and Pdqb is hidden instead of empty.
  // Without the school package only Qxxs and Zjzw remain for Subject 2, and an empty Ztlx for
  // Subject 3.
  const std::vector<Case> cases = {
      {true,
       1,
       {{"Mnks2", {19}}, {"Qxxs", {13}}, {"Zjzw", {14}}, {"Cftc", {10}}, {"Dcrk", {}}, {"Pdqb", {12}}},
       {{"Mndg", {15}}, {"Ztlx", {}}, {"Mnks3", {20}}}},
      // Gear type 2 is a manual gearbox like 1.
      {true,
       2,
       {{"Mnks2", {19}}, {"Qxxs", {13}}, {"Zjzw", {14}}, {"Cftc", {10}}, {"Dcrk", {}}, {"Pdqb", {12}}},
       {{"Mndg", {15}}, {"Ztlx", {}}, {"Mnks3", {20}}}},
      {true,
       0,
       {{"Mnks2", {}}, {"Qxxs", {13}}, {"Zjzw", {14}}, {"Cftc", {}}, {"Dcrk", {11}}},
       {{"Mndg", {15}}, {"Ztlx", {17}}, {"Mnks3", {}}}},
      {false, 1, {{"Qxxs", {13}}, {"Zjzw", {14}}}, {{"Ztlx", {}}}},
  };
  for (const Case& c : cases) {
    ScreensScene scene;
    Configure(scene, c.school_package, c.gear_type);
    SubjectPanel& menu = ShowMenu(scene, 2);
    EXPECT_EQ(menu.titleText->GetText(), SubjectPanel::kSubject2Title);
    EXPECT_FALSE(menu.subject3->Owner().ActiveSelf());
    const Subject2& s2 = *menu.subject2;
    EXPECT_EQ(Cards(s2, {s2.mnks2.Get(), s2.qxxs.Get(), s2.zjzw.Get(), s2.cftc.Get(), s2.dcrk.Get(),
                         s2.pdqb.Get()}),
              c.subject2)
        << c.school_package << int(c.gear_type);
    // A second visit does not add the entries again.
    menu.Show(2);
    // No step lies between the two calls, so a repeated request within one frame is covered as
    // well.
    menu.Show(2);
    scene.GetWorld().Step();
    EXPECT_EQ(Cards(s2, {s2.mnks2.Get(), s2.qxxs.Get(), s2.zjzw.Get(), s2.cftc.Get(), s2.dcrk.Get(),
                         s2.pdqb.Get()}),
              c.subject2);

    ShowMenu(scene, 3);
    EXPECT_EQ(menu.titleText->GetText(), SubjectPanel::kSubject3Title);
    const Subject3& s3 = *menu.subject3;
    // Jclx is passed in although no table row names it, so the comparison also checks that it is
    // hidden.
    EXPECT_EQ(Cards(s3, {s3.mndg.Get(), s3.jclx.Get(), s3.ztlx.Get(), s3.mnks3.Get()}), c.subject3)
        << c.school_package << int(c.gear_type);
    EXPECT_EQ(scene.State().CurrentStateSubjectType(), 3);
  }
}

TEST(SubjectPanelCases, ACardPressSaysComingSoonRefusesWithoutTheRightOrOpensTheGuide) {
  ScreensScene scene;
  scene.Server();
  Configure(scene, true, 1);
  SubjectPanel& menu = ShowMenu(scene, 2);
  // No entry.
  ScreensScene::Click(menu.subject2->dcrk->enterPanelBit.Get());
  EXPECT_EQ(scene.HelpText(), SubjectCard::kComingSoonText);
  // Signed in to a school package without the school's right.
  scene.State().SuccessfulUserLogin("learner", "token");
  ScreensScene::Click(menu.subject2->cftc->enterPanelBit.Get());
  EXPECT_EQ(scene.HelpText(), SubjectCard::kNoRightText);
  EXPECT_FALSE(scene.Shown<GuidePanel>());
  // An entry of type 1 needs no right.
  menu.subject2->cftc->cardInformationList.front()->st = 1;
  ScreensScene::Click(menu.subject2->cftc->enterPanelBit.Get());
  // The guide opens only after an answer, hence the stepping in real time. ASSERT ends the case on
  // failure, because the next line dereferences the panel.
  ASSERT_TRUE(scene.StepRealtime([&] { return scene.Shown<GuidePanel>(); }));
  EXPECT_EQ(scene.Panel<GuidePanel>()->_myCardInformation->id, 10);
  // Signed out: no right needed, the guide opens after the server check.
  scene.State().InitialConfigurationIsStarted();
  ShowMenu(scene, 2);
  // Pdqb holds entry 12, whose type is still 2, so it is the sign-out and not the entry's type
  // that lets this press through.
  ScreensScene::Click(menu.subject2->pdqb->enterPanelBit.Get());
  ASSERT_TRUE(scene.StepRealtime([&] { return scene.Shown<GuidePanel>(); }));
  EXPECT_EQ(scene.Panel<GuidePanel>()->titleText->GetText(), "坡道起步");
}

TEST(SubjectPanelCases, ACardWithTwoEntriesListsThemAndARowOpensItsGuide) {
  ScreensScene scene;
  scene.Server();
  // Both entries have id 13 and so land on the one card Qxxs; with two of them a press opens the
  // list and not the guide.
  scene.InstallBuiltinPackage(
      {MakeEntry(13, 2, 2, "曲线-甲", 0, "甲场地"), MakeEntry(13, 2, 2, "曲线-乙", 0, "乙场地")});
  scene.Hub().PreheatSubjectsInfo();
  SubjectPanel& menu = ShowMenu(scene, 2);
  // The list is expected to take its title from the card's label, so the text set here must come
  // back there, not an entry's name.
  menu.subject2->qxxs->CardName->SetText("曲线行驶");
  ScreensScene::Click(menu.subject2->qxxs->enterPanelBit.Get());
  ASSERT_TRUE(scene.Shown<SubjectAssistant>());
  SubjectAssistant& list = *scene.Panel<SubjectAssistant>();
  EXPECT_EQ(list.titleText->GetText(), "曲线行驶");
  std::vector<std::string> rows;
  SubjectCardTypeB* second = nullptr;
  for (int i = 0; i < list.subjectsTab->GetTransform().ChildCount(); ++i) {
    engine::SceneObject& row = list.subjectsTab->GetTransform().GetChild(i)->Owner();
    // Inactive children do not count as rows. After the loop, second is the last visible row, the
    // one for 乙场地.
    if (!row.ActiveSelf()) continue;
    auto* card = row.GetComponent<SubjectCardTypeB>();
    ASSERT_NE(card, nullptr);
    rows.push_back(card->CardName->GetText());
    second = card;
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"甲场地", "乙场地"}));
  ScreensScene::Click(second->enterPanelBit.Get());
  ASSERT_TRUE(scene.StepRealtime([&] { return scene.Shown<GuidePanel>(); }));
  // The entry is named 曲线-乙; the guide's title is expected to hold only the part before the dash.
  EXPECT_EQ(scene.Panel<GuidePanel>()->titleText->GetText(), "曲线");
  // Back to the subject menu of the current subject.
  scene.GetWorld().Step();
  ScreensScene::Click(scene.Panel<GuidePanel>()->backBit.Get());
  EXPECT_TRUE(scene.Shown<SubjectPanel>());
  EXPECT_EQ(menu.titleText->GetText(), SubjectPanel::kSubject2Title);
}

TEST(SubjectPanelCases, TheBeginnerLessonsFollowTheTutorialItsStepAndTheGearbox) {
  struct Case {
    const char* what;
    bool tutorial;
    bool one_shot;
    int step;
    std::uint8_t gear_type;
    // Tutorial state expected after the menu has opened, which can differ from the tutorial input:
    // the one-shot row starts with false and ends with true.
    bool guided;
    bool b_usable;
    bool c_shown;
    // Checked only when c_shown is true; in the automatic row it has no effect.
    bool c_usable;
  };
  const std::vector<Case> cases = {
      {"free, manual", false, false, 0, 1, false, true, true, true},
      {"free, automatic", false, false, 0, 0, false, true, false, false},
      {"guided, step 0", true, false, 0, 1, true, false, true, false},
      {"guided, step 1", true, false, 1, 2, true, true, true, false},
      {"one-shot after a finished lesson", false, true, 1, 1, true, true, true, false},
  };
  for (const Case& c : cases) {
    ScreensScene scene;
    scene.InstallBuiltinPackage();
    auto preference = scene.Hub().GetCurrentPreference();
    preference->gearsType = c.gear_type;
    preference->study = c.step;
    scene.Hub().SaveCurrentPreference(preference);
    scene.State().SettingStudyHelp(c.tutorial);
    scene.State().isTest20220525 = c.one_shot;
    SubjectPanel& menu = ShowMenu(scene, 1);
    const SubjectL& lessons = *menu.subjectL;
    EXPECT_EQ(menu.titleText->GetText(), SubjectPanel::kBasicsTitle) << c.what;
    EXPECT_TRUE(menu.auxiliaryMenu->ActiveSelf()) << c.what;
    EXPECT_EQ(scene.State().CurrentStateStudyHelp(), c.guided) << c.what;
    // Opening the menu uses the one-shot flag up: it must be off even in the row that set it.
    EXPECT_FALSE(scene.State().isTest20220525) << c.what;
    EXPECT_EQ(lessons.mes->ActiveSelf(), c.guided) << c.what;
    EXPECT_EQ(lessons.practiceB->Interactable(), c.b_usable) << c.what;
    // Expected only while a guided learner cannot use B yet, which is the step 0 row; at step 1 B
    // is usable and this object is off.
    EXPECT_EQ(lessons.practiceBM->ActiveSelf(), c.guided && !c.b_usable) << c.what;
    EXPECT_EQ(lessons.practiceC->Owner().ActiveSelf(), c.c_shown) << c.what;
    if (c.c_shown) {
      EXPECT_EQ(lessons.practiceC->Interactable(), c.c_usable) << c.what;
    }
  }
}

TEST(SubjectPanelCases, ALessonStartsTheBasicsSceneBehindTheLoadingPanel) {
  ScreensScene scene;
  scene.InstallBuiltinPackage();
  SubjectPanel& menu = ShowMenu(scene, 1);
  ScreensScene::Click(menu.subjectL->practiceB.Get());
  // The practice type and the loading panel are checked straight after the click, without a step;
  // the scene change itself takes steps, so it is waited for below.
  EXPECT_EQ(scene.State().CurrentBasedOnPracticeType(), 'B');
  EXPECT_TRUE(scene.Shown<LoadingPanel>());
  ASSERT_TRUE(
      scene.StepUntil([&] { return scene.GetWorld().Scenes().ActiveSceneName() == "LocalSubjectBasics"; }));
  EXPECT_EQ(scene.State().CurrentStateSceneName(), "LocalSubjectBasics");
}

}  // namespace
