// Sessions on the generated Subject 2 field (scene and teaching files written by the C#
// fixture generator), with the training car driven through the driving panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/SpeechManager.h"
#include "app/services/SubjectReportData.h"
#include "hud/AccountsPanel.h"
#include "hud/ErrorScoreInfo.h"
#include "hud/SettlementPanel.h"
#include "hud/SummaryPanel.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Settings.h"
#include "platform/ui/Text.h"
#include "scene/RuntimeResources.h"
#include "subject2/Subject2TestScene.h"
#include "tests/support/TestHttpServer.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/GearsControl.h"

namespace {

using s2test::SessionScene;

class FieldSession : public ::testing::Test {
 protected:
  static const AccountsPanel* ActualResult() {
    const auto* panel = dynamic_cast<const SettlementPanel*>(
        UIPanelManager::Instance().Find(ManagerTools::TypeFullName<SettlementPanel>()));
    return panel != nullptr ? panel->ac.Get() : nullptr;
  }
  /// The result screen's rows: (mistake, deduction text).
  static std::vector<std::pair<std::string, std::string>> ResultRows(const AccountsPanel& view) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (engine::Transform* child : view.content->Children()) {
      if (!child->Owner().IsAlive()) continue;
      if (const auto* row = child->Owner().GetComponent<ErrorScoreInfo>())
        rows.emplace_back(row->info->GetText(), row->score->GetText());
    }
    return rows;
  }

  void TearDown() override {
    engine::Settings::Unset("server.base_url");
    SubjectReportData::Instance().SetSignificancecConfiguration();
  }
  /// The local test server taking the result upload of a signed-in user.
  engine::TestHttpServer& Server() {
    EXPECT_TRUE(server.Start());
    server.Route("POST", "/index/question/examresult2", [](const engine::RecordedRequest&) {
      return engine::TestHttpResponse{200, R"({"msg":{"code":0,"info":"ok"},"data":null})",
                                      "application/json"};
    });
    engine::Settings::Set("server.base_url", server.BaseUrl());
    SubjectReportData::Instance().SetSignificancecConfiguration();  // the client reads the address once
    scene.State().SuccessfulUserLogin("u1", "t1");
    return server;
  }

  // The server goes before the scene: it must outlive the World's kept-alive connections.
  engine::TestHttpServer server;
  SessionScene scene;
};

TEST_F(FieldSession, TheGeneratedFieldLoadsEverySubjectsTriggersAndTheFirstSubjectsSteps) {
  scene.StartGenerated("subject2_exam.txt", false);
  Subject2Runtime* runtime = scene.Runtime();
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(runtime->system_speeches.size(), 22u);
  ASSERT_NE(runtime->select_car.Get(), nullptr);
  EXPECT_NEAR(runtime->select_car->Position().z, 5.0f, 1e-3f) << "the car starts at the generated mark";
  ASSERT_EQ(runtime->steps.size(), 2u);
  EXPECT_EQ(runtime->steps[0]->name, "倒车入库");
  EXPECT_EQ(runtime->steps[0]->step_type, StepType::BoxePark);
  EXPECT_EQ(runtime->steps[1]->step_type, StepType::EndStep);
  scene.Seconds(1.0f);
  EXPECT_EQ(runtime->step_index, 0);
  EXPECT_EQ(runtime->step_trigger.Get(), RuntimeResources::Instance->GetTriggerByID(s2test::kFieldBay(1)))
      << "the bay's box region is the step's region";
  for (int subject = 1; subject <= 5; ++subject) {
    SCOPED_TRACE(subject);
    EXPECT_NE(RuntimeResources::Instance->GetEntityByID(s2test::kFieldArea(subject), false), nullptr);
    for (int line = 0; line < 4; ++line) {
      EXPECT_NE(RuntimeResources::Instance->GetTriggerByID(s2test::kFieldBay(subject) + line), nullptr)
          << line;
    }
  }
}

/// Steps frame by frame until done or seconds ran out, keeping every error the session's list
/// showed meanwhile (a reset empties the list); whether done came true.
bool DriveUntil(SessionScene& scene, float seconds, const std::function<bool()>& done,
                std::vector<ErrorScore>& seen) {
  for (int frame = 0; frame < static_cast<int>(seconds / 0.02f); ++frame) {
    scene.GetWorld().Step();
    for (const ErrorScore& error : Common::SummaryPanel::Instance().errorScores) {
      if (std::none_of(seen.begin(), seen.end(), [&](const ErrorScore& e) { return e.error == error.error; }))
        seen.push_back(error);
    }
    if (done()) return true;
  }
  return false;
}

bool ResultShown() {
  const UIPanelBaseView* panel =
      UIPanelManager::Instance().Find(ManagerTools::TypeFullName<SettlementPanel>());
  return panel != nullptr && panel->Owner().ActiveInHierarchy();
}

const ErrorScore* Find(const std::vector<ErrorScore>& errors, const std::string& name) {
  const auto found =
      std::find_if(errors.begin(), errors.end(), [&](const ErrorScore& e) { return e.error == name; });
  return found != errors.end() ? &*found : nullptr;
}

class ReversePractice : public FieldSession {
 protected:
  /// Starts the reverse-parking practice with the training car at the mark, moved sideways by
  /// offset_x, belted, engine running, reverse engaged.
  Subject2Runtime& Ready(float offset_x = 0.0f) {
    scene.StartGenerated("subject2_reverse.txt", false);
    engine::SceneObject& car = scene.DriveTrainingCar();
    if (offset_x != 0.0f) {
      car.GetTransform().SetPosition(car.GetTransform().Position() + engine::Vector3{offset_x, 0.0f, 0.0f});
    }
    Subject2Runtime& runtime = *scene.Runtime();
    scene.Seconds(1.0f);
    EXPECT_EQ(runtime.step_index, 0);
    scene.FastenBelt();
    scene.StartEngine();
    scene.ClutchDown();
    scene.Gear(GearsControl::kManualR);
    scene.ReleaseHandbrake();
    return runtime;
  }
  /// Reverses at idle until the car's centre is behind z, then stops with clutch and brake and
  /// stands for seconds.
  bool ReverseTo(float z, float stand_seconds) {
    scene.ClutchUp(2.0f);
    const bool reached = DriveUntil(
        scene, 20.0f, [&] { return CarZ() < z; }, errors);
    scene.ClutchDown();
    scene.Brake(true);
    DriveUntil(
        scene, stand_seconds, [] { return false; }, errors);
    return reached;
  }
  float CarZ() const { return scene.Runtime()->select_car->Position().z; }

  std::vector<ErrorScore> errors;
};

TEST_F(ReversePractice, ACleanRunParksDrivesOutAndEndsInThePracticeSummary) {
  GameContext::teaching_audios[Subject2Runtime::kPracticeEndText] =
      engine::AudioClip::Create("practice-end", 1, 100, std::vector<float>(100, 0.0f));
  Subject2Runtime& runtime = Ready();
  ASSERT_TRUE(ReverseTo(-3.0f, 3.0f));
  EXPECT_EQ(runtime.step_index, 1) << "parked in the bay: on to the way out";
  EXPECT_TRUE(errors.empty());

  scene.Brake(false);
  scene.Gear(GearsControl::kManualFirst);
  scene.ClutchUp(2.0f);
  ASSERT_TRUE(DriveUntil(
      scene, 20.0f, [&] { return runtime.teaching_completed; }, errors));
  EXPECT_GT(CarZ(), 8.0f) << "ended on the end line ahead of the mark";
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(runtime.user_score, 100);
  EXPECT_TRUE(ResultShown());
  const engine::AudioSource* speaker = SpeechManager::Instance()->AudioSourceOutput();
  ASSERT_TRUE(speaker->Clip());
  EXPECT_EQ(speaker->Clip()->Name(), "practice-end");
  const AccountsPanel& result = *ActualResult();
  EXPECT_EQ(result.subjectName->GetText(), "倒车入库");
  EXPECT_TRUE(ResultRows(result).empty()) << "a clean run lists no mistakes";
  EXPECT_FALSE(CarStateInfo::Instance->StateEngine());
}

TEST_F(ReversePractice, StoppingOutsideTheBayFailsTheSubjectAndResetsTheCar) {
  Subject2Runtime& runtime = Ready();
  ASSERT_TRUE(ReverseTo(1.5f, 3.0f));  // the car's rear is in the bay, its front is not
  const ErrorScore* failed = Find(errors, "倒车入库完成失败");
  ASSERT_NE(failed, nullptr) << "stopped short of the bay";
  EXPECT_EQ(failed->score, 100);
  ASSERT_TRUE(DriveUntil(
      scene, 15.0f, [&] { return runtime.step_index == 0 && !runtime.step_error_reset; }, errors));
  EXPECT_NEAR(CarZ(), 5.0f, 0.3f) << "the step is driven again from the start mark";
  EXPECT_EQ(runtime.user_score, 0) << "the reset keeps what the deduction left";
}

TEST_F(ReversePractice, AWheelOnTheBaysEdgeLineFailsTheSubjectAndPutsTheCarBack) {
  Subject2Runtime& runtime = Ready(0.75f);  // the right wheels run on the bay's right edge line
  EXPECT_FALSE(ReverseTo(-3.0f, 0.5f)) << "the car never reached its parking place";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].error, "碰触边线");
  EXPECT_EQ(errors[0].score, 100);
  const engine::Vector3 at = runtime.select_car->Position();
  EXPECT_NEAR(at.x, 0.0f, 0.05f);
  EXPECT_NEAR(at.z, 5.0f, 0.05f);
  EXPECT_EQ(runtime.step_index, 0);
}

TEST_F(ReversePractice, LettingTheClutchGoAtOnceStallsInReverseAndCostsTheStallScore) {
  Subject2Runtime& runtime = Ready();
  scene.ClutchUp(0.02f);
  DriveUntil(
      scene, 2.0f, [] { return false; }, errors);
  EXPECT_FALSE(CarStateInfo::Instance->StateEngine());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].error, "起步熄火");
  EXPECT_EQ(errors[0].score, 10);
  EXPECT_GT(CarZ(), 4.0f) << "stalled within the first metre";
  EXPECT_EQ(runtime.step_index, 0) << "the practice goes on";
}

TEST_F(FieldSession, AReverseParkingExamRunsFromItsStartPromptThroughTheFieldToTheUpload) {
  engine::TestHttpServer& server = Server();
  GameContext::teaching_audios["请启动车辆开始考试"] =
      engine::AudioClip::Create("start-instruction", 1, 100, std::vector<float>(100, 0.0f));
  scene.StartGenerated("subject2_reverse.txt", true);
  scene.DriveTrainingCar();
  Subject2Runtime& runtime = *scene.Runtime();
  scene.Seconds(3.3f);
  const engine::AudioSource* speaker = SpeechManager::Instance()->AudioSourceOutput();
  ASSERT_TRUE(speaker->Clip());
  EXPECT_EQ(speaker->Clip()->Name(), "start-instruction");
  scene.Seconds(1.0f);
  ASSERT_TRUE(runtime.waiting_field);
  EXPECT_EQ(runtime.step_index, -1);

  std::vector<ErrorScore> errors;
  scene.FastenBelt();
  scene.StartEngine();
  scene.ClutchDown();
  scene.Gear(GearsControl::kManualR);
  scene.ReleaseHandbrake();
  scene.ClutchUp(2.0f);
  // The field is entered backwards, straight into the bay.
  ASSERT_TRUE(DriveUntil(
      scene, 10.0f, [&] { return !runtime.waiting_field; }, errors))
      << "entered the field";
  EXPECT_EQ(runtime.step_index, 0);
  ASSERT_TRUE(DriveUntil(
      scene, 20.0f, [&] { return runtime.select_car->Position().z < -3.0f; }, errors));
  scene.ClutchDown();
  scene.Brake(true);
  DriveUntil(
      scene, 3.0f, [] { return false; }, errors);
  scene.Brake(false);
  EXPECT_EQ(runtime.step_index, 1);
  scene.Gear(GearsControl::kManualFirst);
  scene.Brake(false);
  scene.ClutchUp(2.0f);
  ASSERT_TRUE(DriveUntil(
      scene, 20.0f, [&] { return runtime.teaching_completed; }, errors))
      << "the end line";
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(ResultShown());
  ASSERT_TRUE(
      scene.StepUntilRealtime([&] { return !server.RequestsTo("/index/question/examresult2").empty(); }));
  std::map<std::string, std::string> form;
  const auto posts = server.RequestsTo("/index/question/examresult2");
  for (const auto& [name, value] : posts.front().form) form[name] = value;
  EXPECT_EQ(form["score"], "100");
}

}  // namespace
