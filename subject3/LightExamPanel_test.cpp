/*
 * Runs the light-exam panel in a stepped test scene, from the written question file to the final
 * hint, and then tests its lamp controls alone. A run shows its opening, then for each question
 * reads the instruction, opens an answer window and judges the lamps when the window closes. The
 * tests follow this through the hint text and isStartLightGroup, and operate lamps at chosen
 * moments. Voice files load in real time, so waits that span a voice use the real-time stepping
 * helpers. Panel, runtime and speech state is global and is reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/framework/FrameworkTestScene.h"
#include "app/framework/GameContext.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/MediaTestClips.h"
#include "hud/HudTestScene.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "subject3/LightGroupDataManager.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/LightGroupPanelTemplate.h"
#include "subject3/LightHint.h"
#include "subject3/LightSchoolInfo.h"
#include "subject3/Subject3Runtime.h"

namespace {

// Stored sub-lamp kinds.
constexpr int kNearKind = 0;
constexpr int kWarnKind = 7;

// One question for the test file: its speech id, the instruction read out and the stored lamp
// kinds it expects.
struct Ask {
  int id;
  std::string text;
  std::vector<int> kinds;
};

class LightExamPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    // The template has to be registered before Panel() asks the panel manager to show the panel.
    LightGroupPanelTemplate::Register();
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    SpeechUtility::ClearSpeeches(false);
    GameContext::TeachFile.clear();
    GameContext::configVoice.clear();
    RuntimeApplication::IsPlaying = false;
    // Drops the reference to the host made by an earlier test, so that a practice test starts
    // without a runtime.
    Subject3Runtime::Instance = {};
    LightGroupDataManager::Instance().LoadConfig();
  }

  /// A light-exam file with these questions in one group, asked in file order, each with a
  /// short voice file unless told otherwise.
  void Questions(const std::vector<Ask>& asks, bool voices = true) {
    auto info = std::make_shared<LightSchoolInfo>();
    info->RandomMethod = 1;
    info->RandomNumber = 1;
    auto group = std::make_shared<LightGroupInfo>();
    info->text_speeches.emplace();
    for (const Ask& ask : asks) {
      auto item = std::make_shared<LightGroupItem>();
      item->m_SpeechId = ask.id;
      for (int kind : ask.kinds) {
        // Every listed kind is selected, so flags and types always have the same length here.
        item->m_SubLightFlag.push_back(1);
        item->m_SubLightType.push_back(kind);
      }
      group->GroupItems.push_back(item);
      info->text_speeches->emplace_back(ask.id, ask.text, "light");
      // Without voices the question and its text are still written, but configVoice gets no entry
      // for the id. That is the missing-voice case.
      if (voices) {
        const std::filesystem::path voice = scene.Persistent() / "voice" / (std::to_string(ask.id) + ".wav");
        mediatest::WriteWav(voice);
        GameContext::configVoice[ask.id] = voice.string();
      }
    }
    info->LightGroups.push_back(group);
    const std::filesystem::path path = scene.Persistent() / "light.bs";
    apptest::WriteFile(path, "Version = 20210501;Content = " +
                                 BinarySerializer::SerializeToString<LightSchoolInfo>(info).value());
    GameContext::TeachFile = path.string();
  }

  LightGroupPanel& Panel() {
    LightGroupPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<LightGroupPanel>();
    EXPECT_NE(panel, nullptr);
    // One step runs before the panel is handed out, so that the tests start from a panel that has
    // already been through a frame.
    scene.GetWorld().Step();
    return *panel;
  }

  std::string Hint(LightGroupPanel& panel) { return panel.showLightHint->PlainText(); }

  /// Steps until the hint reads text (voice loading needs real time).
  ::testing::AssertionResult UntilHint(LightGroupPanel& panel, const std::string& text) {
    // The hint must equal the whole text, so this also tells one question from the next.
    return scene.StepUntilRealtime([&] { return Hint(panel) == text; });
  }
  ::testing::AssertionResult UntilWindow(LightGroupPanel& panel) {
    return scene.StepUntilRealtime([&] { return panel.isStartLightGroup; });
  }

  // As members, scene and log live until after TearDown, so Reset runs while the scene still
  // exists.
  hudtest::HudScene scene;
  engine::LogCapture log;
};

TEST_F(LightExamPanelTest, PracticeRunJudgesEveryQuestionAndHandsNothingOver) {
  Questions({{801, "请开启近光灯", {kNearKind}},
             {802, "夜间在没有路灯的路上行驶", {kNearKind}},
             {803, "路边临时停车", {kWarnKind, kNearKind}}});
  LightGroupPanel& panel = Panel();
  panel.ResetLightGroup(false);
  ASSERT_TRUE(UntilHint(panel, LightGroupPanel::kOpeningText));

  // Early answer: a lamp operated while the first instruction is read.
  ASSERT_TRUE(UntilHint(panel, "请开启近光灯"));
  // The hint already shows the question but its answer window is not open yet, which is what makes
  // this press early. The low beam stays on for the questions that follow.
  panel.OnNear();
  ASSERT_TRUE(UntilHint(panel, LightGroupPanel::kEarlyAnswerText));
  EXPECT_EQ(panel.error, std::vector<std::string>{LightGroupPanel::kEarlyAnswerText});

  // Two lamps on for one expected: wrong.
  ASSERT_TRUE(UntilHint(panel, "夜间在没有路灯的路上行驶"));
  ASSERT_TRUE(UntilWindow(panel));
  // The low beam from the first question is still on, so the left indicator makes two lamps
  // against the one expected.
  panel.TurnLightState('L');
  // At 0.02 s a step, 400 steps are 8 s, enough for a countdown that starts at 5.
  ASSERT_TRUE(scene.StepUntil([&] { return !panel.isStartLightGroup; }, 400));
  // The verdict is read one step after the window closes.
  scene.GetWorld().Step();
  EXPECT_EQ(panel.error.size(), 2u);
  EXPECT_EQ(panel.error.back(), "夜间在没有路灯的路上行驶");
  EXPECT_EQ(panel.showLightHint->stateView->Owner().ActiveSelf(), true);

  // Hazard and low beam, whatever the order: right.
  ASSERT_TRUE(UntilHint(panel, "路边临时停车"));
  ASSERT_TRUE(UntilWindow(panel));
  // S first cancels the left indicator. With W the lamps on are low beam and hazard, which match
  // the expected pair although the file lists them the other way round.
  panel.TurnLightState('S');
  panel.TurnLightState('W');
  ASSERT_TRUE(UntilHint(panel, LightGroupPanel::kEndText));
  // Still the early answer and the second question: the third added no error.
  EXPECT_EQ(panel.error.size(), 2u);
  EXPECT_EQ(panel.status, 3);
  EXPECT_FALSE(RuntimeApplication::IsPlaying);
  EXPECT_FALSE(panel.ConfigurationError());
}

TEST_F(LightExamPanelTest, CleanExamHandsOverToTheRoadPart) {
  Questions({{841, "请开启近光灯", {kNearKind}}, {842, "路边临时停车", {kNearKind, kWarnKind}}});
  // The exam hands over to the road part through this component, which registers itself as
  // Instance when added; the next line checks that.
  Subject3Runtime& runtime = engine::SceneObject::Create("Host").AddComponent<Subject3Runtime>();
  ASSERT_EQ(Subject3Runtime::Instance.Get(), &runtime);
  LightGroupPanel& panel = Panel();
  panel.ResetLightGroup(true);
  EXPECT_TRUE(panel.isExamS3);
  ASSERT_TRUE(UntilWindow(panel));
  // Pressed only once the window is open, since an earlier press would fail the exam.
  panel.OnNear();
  ASSERT_TRUE(UntilHint(panel, "路边临时停车"));
  ASSERT_TRUE(UntilWindow(panel));
  // The second question wants low beam and hazard. The low beam is still on from the first, so
  // only the hazard is added.
  panel.TurnLightState('W');
  // IsPlaying turning true marks the handover. After it the light panel is hidden and the road
  // panel is showing.
  ASSERT_TRUE(scene.StepUntilRealtime([] { return RuntimeApplication::IsPlaying; }));
  EXPECT_TRUE(panel.error.empty());
  EXPECT_FALSE(panel.ExamFailed());
  EXPECT_FALSE(panel.Owner().ActiveInHierarchy());
  ASSERT_NE(ActualCombatPanel::Instance.Get(), nullptr);
  EXPECT_TRUE(ActualCombatPanel::Instance->Owner().ActiveInHierarchy());
}

TEST_F(LightExamPanelTest, AVoiceEndingAfterTerminationStartsNoQuestion) {
  Questions({{851, "请开启近光灯", {kNearKind}}});
  LightGroupPanel& panel = Panel();
  panel.ResetLightGroup(false);
  ASSERT_TRUE(UntilHint(panel, "请开启近光灯"));  // its voice is loading
  panel.TerminationOfTheTeaching();
  // Ending a practice run swaps the two buttons: the start button comes back and the termination
  // button goes.
  EXPECT_TRUE(panel.lightControl[11]->Owner().ActiveSelf());
  EXPECT_FALSE(panel.termination->Owner().ActiveSelf());
  panel.ResetLightGroup(false);
  // The new run's opening takes 5 s; the old voice ends well within 4 s (real time given
  // for its file to load).
  bool window = false;
  // 200 steps of 0.02 s are 4 s of scene time, less than the 5 s opening, so a window seen here
  // could only come from the old run's voice. The sleeps add at least 0.4 s of real time for its
  // file to load.
  for (int frame = 0; frame < 200 && !window; ++frame) {
    scene.GetWorld().Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    window = panel.isStartLightGroup;
  }
  EXPECT_FALSE(window);
  EXPECT_EQ(panel.status, 0);
  ASSERT_TRUE(UntilWindow(panel));  // the new run's own question
  EXPECT_EQ(Hint(panel), "请开启近光灯");
}

TEST_F(LightExamPanelTest, CountdownShowsFiveToZeroOnPhysicsSteps) {
  Questions({{811, "请开启近光灯", {kNearKind}}});
  LightGroupPanel& panel = Panel();
  panel.ResetLightGroup(false);
  ASSERT_TRUE(UntilWindow(panel));
  std::vector<std::string> shown;
  while (panel.isStartLightGroup) {
    scene.GetWorld().Step();
    // The step may have closed the window, and the text is then no longer part of the countdown,
    // so the loop stops before recording it.
    if (!panel.isStartLightGroup) break;
    const std::string text = panel.showLightHint->countdownText->GetText();
    // A number stays on screen for many steps; only changes are kept, which leaves one entry for
    // each number shown.
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
}

TEST_F(LightExamPanelTest, ExamEarlyAnswerFailsAtTheNextStepAndCannotBeRetakenAsPractice) {
  Questions({{821, "请开启近光灯", {kNearKind}}, {822, "会车", {kNearKind}}});
  LightGroupPanel& panel = Panel();
  panel.ResetLightGroup(true);
  EXPECT_FALSE(panel.lightControl[11]->Owner().ActiveSelf());  // no start button in an exam
  ASSERT_TRUE(UntilHint(panel, "请开启近光灯"));
  // The same early press that costs one error in practice ends an exam.
  panel.OnNear();
  ASSERT_TRUE(UntilHint(panel, LightGroupPanel::kExamFailText));
  EXPECT_TRUE(panel.ExamFailed());
  EXPECT_EQ(panel.status, 1);
  // 600 steps are 12 s, more than a question's countdown, so a run that had carried on would have
  // changed the hint.
  scene.GetWorld().Step(600);
  EXPECT_EQ(Hint(panel), LightGroupPanel::kExamFailText);  // the run goes no further
  EXPECT_FALSE(RuntimeApplication::IsPlaying);

  // Ending the run keeps the start button hidden, and a practice reset is refused.
  panel.TerminationOfTheTeaching();
  EXPECT_FALSE(panel.lightControl[11]->Owner().ActiveSelf());
  // The refused reset leaves the failure and status 1 in place; an accepted one would have started
  // a new run.
  panel.ResetLightGroup(false);
  EXPECT_TRUE(panel.ExamFailed());
  EXPECT_EQ(panel.status, 1);
  EXPECT_TRUE(log.Contains("light exam failed"));
}

TEST_F(LightExamPanelTest, MissingVoiceOrNoQuestionsIsAVisibleConfigurationError) {
  Questions({{831, "请开启近光灯", {kNearKind}}}, false);
  LightGroupPanel& panel = Panel();
  panel.ResetLightGroup(true);
  ASSERT_TRUE(UntilHint(panel, LightGroupPanel::kNoVoiceText));
  EXPECT_TRUE(log.Contains(LightGroupPanel::kMissingVoiceLog));
  EXPECT_TRUE(panel.ConfigurationError());
  // The termination button stays visible, so the user can still leave a run that could not be
  // carried out.
  EXPECT_TRUE(panel.termination->Owner().ActiveSelf());
  EXPECT_FALSE(RuntimeApplication::IsPlaying);

  // This file loads and has one group, but the group is empty. An exam reset is accepted here,
  // because a configuration error is not a failed exam.
  Questions({});
  panel.ResetLightGroup(true);
  ASSERT_TRUE(UntilHint(panel, LightGroupPanel::kNoQuestionsText));
  EXPECT_TRUE(panel.ConfigurationError());
  EXPECT_FALSE(RuntimeApplication::IsPlaying);

  // Here there is no file at all, so the panel holds no list, yet the user sees the same hint as
  // for an empty group.
  GameContext::TeachFile = (scene.Persistent() / "absent.bs").string();
  panel.ResetLightGroup(true);
  EXPECT_FALSE(panel.lightGroupDatas);
  ASSERT_TRUE(UntilHint(panel, LightGroupPanel::kNoQuestionsText));
}

// ---- Lamp controls -----------------------------------------------------------------------

class LampControlTest : public LightExamPanelTest {
 protected:
  void SetUp() override {
    LightExamPanelTest::SetUp();
    panel = &Panel();
    // Distinct pictures, so that the background shown can be told apart.
    for (auto& picture : panel->lightTexture2D) picture = std::make_shared<engine::Texture2D>();
    // Switching everything off after the pictures are replaced puts the new "off" picture on
    // screen and starts each test with no lamp on.
    panel->OnOffLighting();
  }
  // Asks what the judge counts as on, which can differ from what is visible; Shown looks at the
  // visible lamp only.
  bool On(LightTab tab) const {
    const std::vector<LightTab> on = panel->JudgedOn();
    return std::find(on.begin(), on.end(), tab) != on.end();
  }
  bool Shown(int view) const {
    return panel->lightView[static_cast<std::size_t>(view)]->Owner().ActiveSelf();
  }
  engine::RectTransform& Rect(int button) {
    return engine::RectTransform::Ensure(panel->lightControl[static_cast<std::size_t>(button)]->Owner());
  }
  LightGroupPanel* panel = nullptr;
};

TEST_F(LampControlTest, FogStaysJudgedOnUntilAllOff) {
  panel->OnNear();
  panel->OnFog();
  // The second press puts the fog lamp out on screen, but the judge keeps it, so low beam alone no
  // longer matches: the judged set is low beam and fog.
  panel->OnFog();
  EXPECT_FALSE(panel->isFog);
  EXPECT_FALSE(Shown(6));
  EXPECT_TRUE(On(LightTab::fog));
  EXPECT_FALSE(panel->Judge(LightData{0, 0, "", "", {LightTab::near}}));
  // Only the full switch-off empties the judged lamps and the log, and sets the knob back to 0.
  panel->OnOffLighting();
  EXPECT_TRUE(panel->JudgedOn().empty());
  EXPECT_TRUE(panel->lightTabBox.empty());
  EXPECT_EQ(panel->lightState, 0);
}

TEST_F(LampControlTest, HazardThenCancelKeepsWarnJudged) {
  panel->TurnLightState('W');
  EXPECT_EQ(panel->turnLightstateBox, 'W');
  EXPECT_TRUE(panel->lightLeft->Owner().ActiveSelf());
  panel->TurnLightState('L');  // ignored under hazard
  EXPECT_FALSE(On(LightTab::left));
  // Cancelling hides both indicator lamps, yet the hazard still counts as on for the judge.
  panel->TurnLightState('S');
  EXPECT_EQ(panel->turnLightstateBox, 'S');
  EXPECT_FALSE(panel->lightLeft->Owner().ActiveSelf());
  EXPECT_FALSE(panel->lightRight->Owner().ActiveSelf());
  EXPECT_TRUE(On(LightTab::warn));
  const std::size_t logged = panel->lightTabBox.size();
  // After the cancel, W counts as switching on again and adds one log entry. It takes one more W
  // to remove the hazard, and the stalk then reads S.
  panel->TurnLightState('W');
  EXPECT_TRUE(On(LightTab::warn));
  EXPECT_EQ(panel->lightTabBox.size(), logged + 1);
  panel->TurnLightState('W');  // hazard off
  EXPECT_FALSE(On(LightTab::warn));
  EXPECT_EQ(panel->turnLightstateBox, 'S');
}

// lightState follows the knob: 0 off, 1 after OnRange, 2 after OnNear and 3 with the high beam.
// The high beam is refused from 1 and accepted from 2.
TEST_F(LampControlTest, KnobStalkAndFlashRules) {
  panel->OnRange();
  panel->OnDistant();  // no high beam without low beam
  EXPECT_EQ(panel->lightState, 1);
  EXPECT_FALSE(On(LightTab::distant));

  panel->OnOffLighting();
  panel->OnSwap();  // flash with the knob off
  EXPECT_TRUE(Shown(4));
  EXPECT_EQ(panel->lightingView->GetSprite()->Texture(), panel->lightTexture2D[5]);
  // OnSwap works as press and release: the second call restores the "off" background, but the
  // flash and the high beam it lit stay judged on.
  panel->OnSwap();
  EXPECT_FALSE(Shown(4));
  EXPECT_EQ(panel->lightingView->GetSprite()->Texture(), panel->lightTexture2D[0]);
  EXPECT_TRUE(On(LightTab::swap));
  EXPECT_TRUE(On(LightTab::distant));

  panel->OnNear();
  panel->OnDistant();
  EXPECT_EQ(panel->lightState, 3);
  panel->OnSwap();
  panel->OnSwap();  // released with the high beam on: back to low beam
  EXPECT_EQ(panel->lightState, 2);

  panel->OnFog();
  const std::size_t logged = panel->lightTabBox.size();
  // The fog lamp was already logged when switched on; turning the knob logs it again, ahead of the
  // new position, hence two entries.
  panel->OnRange();  // with fog: fog and range logged
  ASSERT_EQ(panel->lightTabBox.size(), logged + 2);
  EXPECT_EQ(panel->lightTabBox[logged], LightTab::fog);
  EXPECT_EQ(panel->lightTabBox[logged + 1], LightTab::range);
}

TEST_F(LampControlTest, ButtonsAreWiredByName) {
  // A tap goes through the button itself instead of calling the handler, so a button wired to
  // another action would show up here.
  scene.Tap(Rect(2));  // "Near"
  EXPECT_EQ(panel->lightState, 2);
  EXPECT_TRUE(On(LightTab::near));
  scene.Tap(Rect(7));  // "LightWarn"
  EXPECT_EQ(panel->turnLightstateBox, 'W');
  scene.Tap(Rect(0));  // "OffLighting"
  EXPECT_TRUE(panel->JudgedOn().empty());
}

}  // namespace
