// The light-use exam on its own: the scene "LocalSubjectLight" started the way the executable
// starts it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/framework/GameContext.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/MediaTestClips.h"
#include "app/services/SubjectInfo.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameManager.h"
#include "scene/MessageTemplates.h"
#include "scene/StartupTestScene.h"
#include "scene/TeachingScenes.h"
#include "subject3/LightExamRuntime.h"
#include "subject3/LightGroupDataManager.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/LightHint.h"
#include "subject3/LightSchoolInfo.h"
#include "subject3/Subject3Runtime.h"
#include "subject3/Subject3Scene.h"
#include "subject3/Subject3TestRoute.h"

namespace {

// Brings up the light-exam scene with generated files. Its constructor and destructor put the
// shared context into a known state, and Start takes it from there to a running scene.
class LightScene : public startuptest::StartupScene {
 public:
  LightScene() {
    StandardBundles();
    MessageTemplates::Register();
    SpeechUtility::ClearSpeeches(false);
    SubjectInfo::current.subject_type = DataType::SubjectType::Subject3;
  }
  // Exam flag, voice table and question file live in globals, so anything left here would carry
  // over into the next test.
  ~LightScene() {
    SpeechUtility::ClearSpeeches(false);
    SubjectInfo::current.isExam = false;
    GameContext::configVoice.clear();
    GameContext::TeachFile.clear();
    RuntimeApplication::IsPlaying = false;
  }

  /// A light-exam file of one question expecting low beam, with its voice, as the guide
  /// leaves it for a light-exam entry; then "LocalSubjectLight" through the real start-up.
  void Start(bool exam) {
    // Must be set before the scene loads, because LightExamRuntime::OnSceneLoaded reads it to
    // decide whether to start a run.
    SubjectInfo::current.isExam = exam;
    auto info = std::make_shared<LightSchoolInfo>();
    // Method 1 draws group 0, and a random number of 1 is not above 1, so the questions keep their
    // stored order.
    info->RandomMethod = 1;
    info->RandomNumber = 1;
    auto group = std::make_shared<LightGroupInfo>();
    auto question = std::make_shared<LightGroupItem>();
    question->m_SpeechId = 871;
    // One flag equal to 1 selects entry 0, so exactly one lamp has to be on for a right answer.
    question->m_SubLightFlag = {1};
    question->m_SubLightType = {0};
    group->GroupItems.push_back(question);
    info->LightGroups.push_back(group);
    info->text_speeches.emplace();
    info->text_speeches->emplace_back(871, "请开启近光灯", "light");
    std::filesystem::create_directories(Persistent());
    const std::filesystem::path file = Persistent() / "light.bs";
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before the scene reads it.
    std::ofstream(file, std::ios::binary)
        << "Version = 20210501;Content = "
        << BinarySerializer::SerializeToString<LightSchoolInfo>(info).value();
    const std::filesystem::path voice = Persistent() / "871.wav";
    mediatest::WriteWav(voice);
    // The key has to equal m_SpeechId, since RunLogicLogic looks the voice up by question id and
    // ends the run when there is none.
    GameContext::configVoice[871] = voice.string();
    GameContext::TeachFile = file.string();
    const std::filesystem::path scene_file = s3route::GeneratedFixture("scene", "subject3_route.txt");
    // A fatal assertion leaves Start alone, not the calling test, which then goes on to its own
    // check of the panel.
    ASSERT_FALSE(scene_file.empty()) << "run tests/csharp/records/make-fixtures.sh";
    GameContext::SceneFile = scene_file.string();

    TeachingScenes::RuntimeFactories runtimes;
    Subject3Scene::Register(runtimes);
    TeachingScenes::Register(GetWorld(), std::move(runtimes));
    ASSERT_TRUE(GetWorld().Scenes().LoadScene(TeachingScenes::kLight));
    GetWorld().Step();
    if (GameManager* manager = GameManager::Instance.Get()) manager->ImmediatelyPlay();
    GetWorld().Step(5);
  }

  // Gives null when no panel is found or when it has another type.
  static LightGroupPanel* Panel() {
    return dynamic_cast<LightGroupPanel*>(
        UIPanelManager::Instance().Find(ManagerTools::TypeFullName<LightGroupPanel>()));
  }
};

class LightExamSceneTest : public ::testing::Test {
 protected:
  ::testing::AssertionResult UntilHint(LightGroupPanel& panel, const std::string& text) {
    return scene.StepUntilRealtime([&] { return panel.showLightHint->PlainText() == text; });
  }
  // A new fixture object is made for each test, so both tests get their own scene.
  LightScene scene;
};

TEST_F(LightExamSceneTest, PracticeShowsThePanelAloneAndItsStartButtonRunsTheQuestions) {
  scene.Start(false);
  EXPECT_EQ(Subject3Runtime::Instance.Get(), nullptr) << "no road test in this scene";
  LightGroupPanel* panel = LightScene::Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Owner().ActiveInHierarchy());
  // Slot 11 is "StartButton" in the panel's list of button names.
  engine::Button& start = *panel->lightControl[11];
  EXPECT_TRUE(start.Owner().ActiveInHierarchy());
  EXPECT_FALSE(panel->isExamS3);
  EXPECT_FALSE(panel->isStartLightGroup) << "a practice waits for the start button";

  scene.Tap(engine::RectTransform::Ensure(start.Owner()));
  ASSERT_TRUE(scene.StepUntilRealtime([&] { return panel->isStartLightGroup; }));
  // Pressed once the answer window is open; a press while the voice still plays would be logged as
  // an early answer and fill error.
  panel->OnNear();
  // The window runs out, the mark is shown, and the next step finds status 1 equal to the one
  // question, which ends the run.
  ASSERT_TRUE(UntilHint(*panel, LightGroupPanel::kEndText));
  EXPECT_TRUE(panel->error.empty());
  EXPECT_EQ(panel->status, 1);
  EXPECT_TRUE(panel->Owner().ActiveInHierarchy()) << "nothing is handed over";
}

TEST_F(LightExamSceneTest, AnExamEntryStartsAnExamRunAtOnceAndAWrongAnswerFailsIt) {
  scene.Start(true);
  LightGroupPanel* panel = LightScene::Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isExamS3);
  EXPECT_FALSE(panel->lightControl[11]->Owner().ActiveSelf());
  ASSERT_TRUE(scene.StepUntilRealtime([&] { return panel->isStartLightGroup; }));
  // Only the left signal is lit. One lamp is on and one is expected, so the counts agree, but the
  // expected lamp is not among those on and the answer is wrong.
  panel->TurnLightState('L');
  // The error is checked before the end of the list, so the fail text appears although this was
  // the last question.
  ASSERT_TRUE(UntilHint(*panel, LightGroupPanel::kExamFailText));
  EXPECT_TRUE(panel->ExamFailed());
}

}  // namespace
