/*
 * Tests the small popups, text effects and description views that the larger screens share. Most
 * tests build a scene, open one panel, press its controls through their click events and step time
 * to watch slides, fades and countdowns. The dialog tests also follow two static values,
 * CommonDialog::Instance and RuntimeContext::ShowDialog, which outlive a scene and therefore need
 * care between tests. Layout constants are checked where behaviour depends on them, such as the
 * centred confirm button or the overlap of a popup with a button below it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/framework/ChannelMain.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/Descrs.h"
#include "app/startup/ApplicationScenes.h"
#include "hud/ActualCombatPanel.h"
#include "hud/HudTestScene.h"
#include "hud/SafetyButton.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AccountTestScene.h"
#include "screens/CLPanel.h"
#include "screens/CommonDialog.h"
#include "screens/DecPanel.h"
#include "screens/HelpPanel.h"
#include "screens/PasswordText.h"
#include "screens/Screens.h"
#include "screens/SubjectTextInfo.h"
#include "vehicle/CarController.h"

namespace {

// The dialog's button fields refer to the labels, so the clickable object is found one level up,
// as the label's parent.
engine::SceneObject& ButtonObject(const engine::Ref<engine::Text>& label) {
  return label->Owner().GetTransform().Parent()->Owner();
}

engine::Vector2 AnchoredOf(const engine::Ref<engine::Text>& label) {
  return ButtonObject(label).GetComponent<engine::RectTransform>()->AnchoredPosition();
}

class CommonDialogTest : public ::testing::Test {
 protected:
  // The initialiser uses scene_, so scene_ has to stay declared before dialog_: members are built
  // in the order of declaration.
  CommonDialogTest() : dialog_(CommonDialog::Create(&scene_.GetCanvas().Owner())) {}

  screenstest::AccountScene scene_;
  CommonDialog& dialog_;
};

TEST_F(CommonDialogTest, WakesHiddenAndBindsTheScenesDialogOperation) {
  EXPECT_EQ(CommonDialog::Instance.Get(), &dialog_);
  EXPECT_FALSE(dialog_.Owner().ActiveSelf());
  ASSERT_TRUE(RuntimeContext::ShowDialog);

  std::vector<std::string> answers;
  // The number has no meaning; its address is compared in the callback to show that the parameter
  // comes back untouched.
  int data = 7;
  RuntimeContext::ShowDialog("换车？", &data, true, [&answers, &data](void* param, bool flag) {
    answers.push_back(std::string(param == &data ? "param " : "other ") + (flag ? "yes" : "no"));
  });
  EXPECT_TRUE(dialog_.IsShown());
  EXPECT_EQ(dialog_.info_label->GetText(), "换车？");
  // Through the layout's buttons.
  ButtonObject(dialog_.cancel_button).GetComponent<engine::Button>()->OnClick().Invoke();
  EXPECT_EQ(answers, std::vector<std::string>{"param no"});
  EXPECT_FALSE(dialog_.IsShown());

  // Destroying the dialog must also unbind the operation, or a later call would reach a dead
  // object.
  engine::Object::DestroyImmediate(dialog_.Owner());
  EXPECT_FALSE(RuntimeContext::ShowDialog);
  EXPECT_EQ(CommonDialog::Instance.Get(), nullptr);
}

TEST_F(CommonDialogTest, ASecondDialogDestroysItself) {
  CommonDialog& second = CommonDialog::Create(&scene_.GetCanvas().Owner());
  // The Ref turns empty once the object is gone, whereas the plain reference must not be used
  // after the step.
  engine::Ref<CommonDialog> second_ref(&second);
  scene_.GetWorld().Step();
  EXPECT_FALSE(second_ref);
  EXPECT_EQ(CommonDialog::Instance.Get(), &dialog_);
  // The second dialog's end must leave the first one's binding in place.
  EXPECT_TRUE(RuntimeContext::ShowDialog);
}

TEST_F(CommonDialogTest, LabelsFollowTheKindOfQuestion) {
  struct Case {
    bool yes_no;
    const char* confirm;
    const char* cancel;
  };
  for (const Case& c : {Case{true, "是", "否"}, Case{false, "确定", "取消"}}) {
    // A callback is passed although its answer is ignored, because without one the cancel button
    // would be hidden.
    dialog_.Show("?", nullptr, c.yes_no, [](void*, bool) {});
    EXPECT_EQ(dialog_.confirm_button->GetText(), c.confirm);
    EXPECT_EQ(dialog_.cancel_button->GetText(), c.cancel);
    // Answers the question, so that the next case starts from a closed dialog.
    dialog_.OnCancel();
  }
}

TEST_F(CommonDialogTest, WithoutCallbackOnlyConfirmShowsCentredAndConfirmRestoresBoth) {
  dialog_.Show("提示", nullptr, false, nullptr);
  EXPECT_FALSE(ButtonObject(dialog_.cancel_button).ActiveSelf());
  // With a single button the confirm button moves to x 0; answering puts it back at -100, beside
  // the cancel button.
  EXPECT_EQ(AnchoredOf(dialog_.confirm_button).x, 0.0f);
  EXPECT_EQ(AnchoredOf(dialog_.confirm_button).y, 26.0f);

  dialog_.OnConfirm();
  EXPECT_FALSE(dialog_.IsShown());
  // The dialog is hidden by now, so the button's own flag is checked. After the next Show the
  // whole chain has to be active.
  EXPECT_TRUE(ButtonObject(dialog_.cancel_button).ActiveSelf());
  EXPECT_EQ(AnchoredOf(dialog_.confirm_button).x, -100.0f);

  dialog_.Show("再问", nullptr, false, [](void*, bool) {});
  EXPECT_TRUE(ButtonObject(dialog_.cancel_button).ActiveInHierarchy());
}

// If the dialog hid itself after calling back, it would close the second question that the
// callback has just opened. Both answers are tried, since each has its own method.
TEST_F(CommonDialogTest, HidesBeforeCallingBackSoTheCallbackMayAskAgain) {
  for (const bool confirm : {true, false}) {
    std::vector<std::string> log;
    dialog_.Show("第一问", nullptr, true, [this, &log](void*, bool flag) {
      log.push_back(std::string(flag ? "yes" : "no") + (dialog_.IsShown() ? " shown" : " hidden"));
      // The inner Show replaces the callback while the outer one is still running, so the dialog
      // must not clear its callback after the call.
      dialog_.Show("第二问", nullptr, true,
                   [&log](void*, bool second) { log.push_back(second ? "2 yes" : "2 no"); });
    });
    confirm ? dialog_.OnConfirm() : dialog_.OnCancel();
    // The follow-up question stays up with its own callback.
    ASSERT_TRUE(dialog_.IsShown());
    EXPECT_EQ(dialog_.info_label->GetText(), "第二问");
    dialog_.OnConfirm();
    EXPECT_EQ(log, (std::vector<std::string>{confirm ? "yes hidden" : "no hidden", "2 yes"}));
    EXPECT_FALSE(dialog_.IsShown());
    // Each question is answered once.
    dialog_.OnConfirm();
    EXPECT_EQ(log.size(), 2u);
  }
}

TEST(CommonDialogStartupTest, TheScreensStartUpPlacesOneDialogOnTheKeptCanvas) {
  apptest::TempFolder folder;
  // The persistent data goes to a temporary folder for this test and the setting is removed at the
  // end.
  engine::Settings::Set("folders.persistent_data", folder.Path().string());
  {
    // Both statics are cleared first, so the checks below see what this start-up sets and not
    // leftovers of an earlier test.
    RuntimeContext::ShowDialog = nullptr;
    CommonDialog::Instance = nullptr;
    engine::World world;
    RegisterApplicationScenes(world, nullptr);
    RegisterScreens(world);
    ASSERT_TRUE(world.Scenes().LoadScene(ChannelMain::kSceneName));
    world.Step();
    CommonDialog* dialog = CommonDialog::Instance.Get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(RuntimeContext::ShowDialog);
    // Loading the scene a second time must find the dialog already on the kept canvas: the pointer
    // stays the same and no second dialog appears.
    ASSERT_TRUE(world.Scenes().LoadScene(ChannelMain::kSceneName));
    world.Step();
    EXPECT_EQ(CommonDialog::Instance.Get(), dialog);
    const engine::Transform& canvas =
        engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag)->GetTransform();
    // Counts direct children of the canvas that carry the component; each comparison adds 0 or 1.
    int dialogs = 0;
    for (int i = 0; i < canvas.ChildCount(); ++i)
      dialogs += canvas.GetChild(i)->Owner().GetComponent<CommonDialog>() != nullptr;
    EXPECT_EQ(dialogs, 1);
  }
  // Runs after the inner block has destroyed the world, so no dialog is left that could set the
  // statics again.
  RuntimeContext::ShowDialog = nullptr;
  CommonDialog::Instance = nullptr;
  engine::Settings::Unset("folders.persistent_data");
}

TEST(HelpPanelTest, ShowsTheTextInFrontUntilItsCloseControlAndYieldsToAnotherPopup) {
  screenstest::AccountScene scene;
  HelpPanel::ShowText("连接服务器失败，请检查网络");
  auto* help = dynamic_cast<HelpPanel*>(UIPanelManager::Instance().Find("HelpPanel"));
  ASSERT_NE(help, nullptr);
  scene.GetWorld().Step();
  EXPECT_TRUE(help->sysMessages->Owner().ActiveInHierarchy());
  EXPECT_EQ(help->sysMessagesTxt->GetText(), "连接服务器失败，请检查网络");
  const engine::Transform& parent = *help->thisUIPanel->GetTransform().Parent();
  // The last sibling is drawn in front, so the panel's index has to be the child count minus one.
  EXPECT_EQ(help->thisUIPanel->GetTransform().SiblingIndex(), parent.ChildCount() - 1);

  screenstest::AccountScene::Click(help->closeButton);
  EXPECT_FALSE(help->sysMessages->Owner().ActiveSelf());

  HelpPanel::ShowText("没有视频");
  EXPECT_TRUE(help->sysMessages->Owner().ActiveInHierarchy());
  // Opening another panel of the layer hides the whole help panel, not just its message.
  DecPanel::ShowText("desc");  // same popup layer
  EXPECT_FALSE(help->thisUIPanel->ActiveSelf());
}

TEST(DecPanelTest, SlidesInWithTheTextAndOutAgainOnBack) {
  screenstest::AccountScene scene;
  DecPanel& panel = scene.Show<DecPanel>();
  // Taken before the first slide, as the position where the window has to arrive.
  const engine::Vector3 shown = panel.oldPos;
  panel.Show("压线 扣100分");
  // Show puts the window at the hidden height at once; the movement begins from there.
  EXPECT_EQ(panel.win->LocalPosition().y, DecPanel::kHiddenY);
  EXPECT_EQ(panel.text->GetText(), "压线 扣100分");
  scene.StepSeconds(DecPanel::kSlideSeconds);
  EXPECT_NEAR(panel.win->LocalPosition().y, shown.y, 1e-3);

  screenstest::AccountScene::Click(panel.back);
  scene.GetWorld().Step();
  // Hiding waits for the end of the slide. After a single step the panel is still active, and the
  // text is cleared only together with the hiding.
  EXPECT_TRUE(panel.Owner().ActiveSelf());  // still sliding out
  scene.StepSeconds(DecPanel::kSlideSeconds);
  EXPECT_FALSE(panel.Owner().ActiveSelf());
  EXPECT_EQ(panel.text->GetText(), "");
  EXPECT_NEAR(panel.win->LocalPosition().y, DecPanel::kHiddenY, 1e-3);

  panel.Show("again");  // reopened from the hidden position
  EXPECT_EQ(panel.win->LocalPosition().y, DecPanel::kHiddenY);
}

TEST(CLPanelTest, AHeadlineOpenedDuringTheCountdownGoesWithTheFirst) {
  screenstest::AccountScene scene;
  CLPanel& panel = scene.Show<CLPanel>();
  panel.OpenHeadlineu("第一步", false);
  // The second headline comes 4 s into the countdown. It is still up at 4 + 1.8 = 5.8 s and gone
  // at 6.2 s, so the countdown ends near 6 s from the first one; a restart would have kept it
  // until about 10 s.
  scene.StepSeconds(4.0f);
  panel.OpenHeadlineu("第二步", true);  // no recorded clip: shown without speech
  EXPECT_TRUE(panel.headline->Owner().ActiveSelf());
  EXPECT_EQ(panel.headlineTxt->GetText(), "第二步");
  scene.StepSeconds(1.8f);
  EXPECT_TRUE(panel.headline->Owner().ActiveSelf());
  scene.StepSeconds(0.4f);
  EXPECT_FALSE(panel.headline->Owner().ActiveSelf());
  EXPECT_FALSE(panel.isStopTask);
  EXPECT_EQ(panel.timeInterval, 0.0f);
}

TEST(CLPanelTest, PopupFadesItsTextInAndCloses) {
  screenstest::AccountScene scene;
  CLPanel& panel = scene.Show<CLPanel>();
  panel.OpenpopupInfo("踩下离合", false);
  EXPECT_TRUE(panel.popupInfo->Owner().ActiveSelf());
  // The text starts fully transparent and reaches alpha 1 after the fade time.
  EXPECT_EQ(panel.popupInfoTxt->GetColor().a, 0.0f);
  scene.StepSeconds(CLPanel::kFadeSeconds);
  EXPECT_NEAR(panel.popupInfoTxt->GetColor().a, 1.0f, 1e-3);
  panel.OffpopupInfo();
  EXPECT_FALSE(panel.popupInfo->Owner().ActiveSelf());
  panel.OpenSubjectOnOu(true);
  EXPECT_TRUE(panel.openSubject->ActiveSelf());
}

TEST(CLPanelTest, ThePopupLetsATapThroughToTheBeltButtonBelowIt) {
  hudtest::HudScene scene;
  scene.Car();
  ActualCombatPanel& driving = scene.Panel(1);
  CLPanel::RegisterTemplate();
  CLPanel& lesson = *UIPanelManager::Instance().ShowActivateAnnularViewUI<CLPanel>();
  lesson.OpenpopupInfo("系好安全带", false);
  scene.Seconds(0.6f);  // the belt button waits large at its attention spot

  // Tap where the button and the popup overlap: the button's half towards the screen centre.
  const auto belt =
      dynamic_cast<const engine::RectTransform&>(driving.safetyButton->GetTransform()).GetWorldCorners();
  const auto popup = lesson.popupInfo->GetWorldCorners();
  // The overlap in height runs from the higher of the two lower edges to the lower of the two
  // upper edges. It is empty when low is not below high, and the tap would then prove nothing.
  const float low = std::max(belt[0].y, popup[0].y);
  const float high = std::min(belt[2].y, popup[2].y);
  ASSERT_LT(low, high) << "the button no longer reaches into the popup";
  scene.Tap({(belt[0].x + belt[2].x) / 2.0f, (low + high) / 2.0f});
  // The button's input has to be set even though the popup covers the tapped spot.
  EXPECT_TRUE(scene.facade->carController->lightsInput.beltSafeInput);
}

TEST(PasswordTextTest, DrawsTheGlyphsLowerByAShareOfTheFontSize) {
  screenstest::AccountScene scene;
  engine::SceneObject& object = engine::SceneObject::Create("Password", scene.GetCanvas().GetTransform());
  auto& text = object.AddComponent<engine::Text>();
  // The expected shift belongs to this size: 10.714 is about 0.268 of 40, so a corner at y 2 ends
  // at -8.714.
  text.SetFontSize(40);
  auto& effect = object.AddComponent<PasswordText>();
  scene.GetWorld().Step();
  // The glyph corners the text's mesh builder hands over.
  std::vector<engine::Vector2> corners{{1.0f, 2.0f}, {-4.0f, 0.0f}};
  text.ApplyMeshEffects(corners);
  EXPECT_NEAR(corners[0].y, 2.0f - 10.714f, 1e-3);
  EXPECT_NEAR(corners[1].y, -10.714f, 1e-3);
  EXPECT_EQ(corners[0].x, 1.0f);
  std::vector<engine::Vector3> vertices{{-4.0f, 0.0f, 0.5f}};
  effect.ModifyMesh(vertices);
  EXPECT_EQ(vertices[0].z, 0.5f) << "only heights change";
  // The corners have been shifted once already. Were the disabled effect still applied, the second
  // corner would drop to about -21.43.
  effect.SetEnabled(false);
  text.ApplyMeshEffects(corners);
  EXPECT_NEAR(corners[1].y, -10.714f, 1e-3) << "an inactive effect leaves the glyphs";
}

TEST(SubjectTextInfoTest, ShowsTheDescriptionsWithTheirStoredLineBreaks) {
  screenstest::AccountScene scene;
  engine::SceneObject& object = engine::SceneObject::Create("Info", scene.GetCanvas().GetTransform());
  auto& view = object.AddComponent<SubjectTextInfo>();
  std::vector<engine::Text*> texts;
  for (engine::Ref<engine::Text>* field :
       {&view.subjectContent0, &view.subjectContent1, &view.subjectContent2, &view.subjectContent3}) {
    engine::Text& text = engine::SceneObject::Create("T", object.GetTransform()).AddComponent<engine::Text>();
    *field = &text;
    texts.push_back(&text);
  }
  Descrs sd;
  // In these literals a doubled backslash is one stored character, so the texts contain a
  // backslash followed by n and no real line break.
  sd.na = "name";
  sd.to = "to\\n";
  sd.co = "a\\nb";
  sd.tt = "tt";
  sd.ct = "c\\nd\\e\\";
  view.Show(sd);
  // The first label shows its text as stored, with the backslash and n still in it.
  EXPECT_EQ(texts[0]->GetText(), "to\\n");
  EXPECT_EQ(texts[1]->GetText(), "a\nb");
  EXPECT_EQ(texts[2]->GetText(), "tt");
  // Line breaks are replaced first and the remaining backslashes become spaces. In the other order
  // the n of the break would be left behind as a letter.
  EXPECT_EQ(texts[3]->GetText(), "c\nd e ");
  view.EliminateText();
  for (engine::Text* text : texts) EXPECT_EQ(text->GetText(), "");
}

}  // namespace
