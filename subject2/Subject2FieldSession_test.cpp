// Sessions on the generated Subject 2 field (scene and teaching files written by the C#
// fixture generator), with the training car driven through the driving panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/SpeechManager.h"
#include "app/services/AppTestScene.h"
#include "app/services/SubjectReportData.h"
#include "hud/AccountsPanel.h"
#include "hud/ErrorScoreInfo.h"
#include "hud/SettlementPanel.h"
#include "hud/SummaryPanel.h"
#include "persistence/teaching/TeachingEnums.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Settings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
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
    EXPECT_TRUE(apptest::ServeResultUploads(server, scene.State(), "u1"));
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

/// Keeps every error the session's list shows (a reset empties the list); whether the
/// session has completed.
bool Collect(SessionScene& scene, std::vector<ErrorScore>& seen) {
  for (const ErrorScore& error : Common::SummaryPanel::Instance().errorScores) {
    if (std::none_of(seen.begin(), seen.end(), [&](const ErrorScore& e) { return e.error == error.error; }))
      seen.push_back(error);
  }
  return scene.Runtime()->teaching_completed;
}

/// Steps frame by frame until done or seconds ran out, keeping the errors shown meanwhile;
/// whether done came true.
bool DriveUntil(SessionScene& scene, float seconds, const std::function<bool()>& done,
                std::vector<ErrorScore>& seen) {
  for (int frame = 0; frame < static_cast<int>(seconds / 0.02f); ++frame) {
    scene.GetWorld().Step();
    Collect(scene, seen);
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

/// A stop in the reverse step and a move-off forward: where the car stood, what it costs.
struct ForwardCase {
  const char* name;
  float stop_z;  // the car's centre when it stops
  bool in_bay;   // the bay's region counts a tyre
  const char* error;
};

class ReverseForward : public ReversePractice, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(ReverseForward, DrivingForwardAfterAStopIsJudgedByWhetherTheTyresAreInTheBay) {
  // The bay's tyre-counting region tells the two apart. The step waits for the car's front to
  // be in the bay before it judges a stop, so a stop short of that is judged only by how the
  // car moves off.
  const ForwardCase& c = GetParam();
  Subject2Runtime& runtime = Ready();
  runtime.steps[0]->flag_trigger = s2test::kFieldBay(1);
  runtime.steps[0]->flag_trigger_part = static_cast<std::int32_t>(TriggerPart::车头);
  // The step has begun: take its flag as its start would have (a reset begins it again).
  runtime.flag_trigger = RuntimeResources::Instance->GetTriggerByID(s2test::kFieldBay(1));
  runtime.step_flag_settled = false;
  ASSERT_TRUE(ReverseTo(c.stop_z, 2.5f));
  EXPECT_TRUE(errors.empty()) << "a stop before the front is in is not judged";
  TriggerCheck* bay = RuntimeResources::Instance->GetTriggerByID(s2test::kFieldBay(1));
  ASSERT_NE(bay, nullptr);
  bay->Check();
  EXPECT_EQ(bay->IfGetValue(), c.in_bay);

  scene.Brake(false);
  scene.Gear(GearsControl::kManualFirst);
  scene.ClutchUp(2.0f);
  DriveUntil(
      scene, 3.0f, [&] { return !errors.empty(); }, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].error, c.error);
  EXPECT_EQ(errors[0].score, 100);
  scene.ClutchDown();
  scene.Brake(true);
  ASSERT_TRUE(DriveUntil(
      scene, 15.0f, [&] { return runtime.waiting_car_move && std::fabs(CarZ() - 5.0f) < 0.3f; }, errors))
      << "put back at the start mark";
  EXPECT_EQ(runtime.step_index, 0) << "the field is driven again from its first step";
  EXPECT_FALSE(CarStateInfo::Instance->StateEngine());
}

INSTANTIATE_TEST_SUITE_P(Stops, ReverseForward,
                         ::testing::Values(ForwardCase{"RearWheelsInTheBay", 0.5f, true, "倒库不入"},
                                           ForwardCase{"ShortOfTheBay", 2.8f, false, "不按规定路线行驶"}),
                         [](const ::testing::TestParamInfo<ForwardCase>& info) { return info.param.name; });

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

namespace {

// ---- the other fields, driven through the panel ---------------------------------------------

/// How the learner drives one field from its start mark to past its end line.
struct FieldDrive {
  const char* name;
  const char* teaching;
  const char* subject;
  std::function<bool(SessionScene&, std::vector<ErrorScore>&)> drive;
};

float FrontZ() {
  return CarStateInfo::Instance->FrontPoint().z;
}

/// Clutch and brake down, standing for seconds.
void StandFor(SessionScene& scene, float seconds, std::vector<ErrorScore>& errors) {
  scene.StopFor(0.0f);
  DriveUntil(
      scene, seconds, [] { return false; }, errors);
}

/// First gear, the clutch let up, forward until the front is past z, then stopped for seconds.
bool ClimbTo(SessionScene& scene, float front_z, float stand_seconds, std::vector<ErrorScore>& errors) {
  scene.ReadyToDrive(GearsControl::kManualFirst);
  scene.ClutchUp(2.0f);
  const bool reached = DriveUntil(
      scene, 20.0f, [&] { return FrontZ() > front_z; }, errors);
  StandFor(scene, stand_seconds, errors);
  return reached;
}

/// A hill start from the stop: the handbrake pulled, the clutch to its biting point, the
/// handbrake let off and the clutch let up.
void HillStart(SessionScene& scene) {
  scene.ReleaseHandbrake();  // the lever toggles: pulled
  scene.Brake(false);
  scene.ClutchTo(0.6f, 1.0f);
  scene.ReleaseHandbrake();
  scene.ClutchTo(0.0f, 1.5f);
}

bool UntilCompleted(SessionScene& scene, std::vector<ErrorScore>& errors) {
  return DriveUntil(
      scene, 25.0f, [&] { return scene.Runtime()->teaching_completed; }, errors);
}

const std::vector<FieldDrive>& FieldDrives() {
  static const std::vector<FieldDrive> drives = {
      {"side", "subject2_side.txt", "侧方停车",
       [](SessionScene& scene, std::vector<ErrorScore>& errors) {
         // Backwards into the bay beside the lane, then forward out over the end line.
         scene.ReadyToDrive(GearsControl::kManualR);
         scene.ClutchUp(2.0f);
         if (!DriveUntil(
                 scene, 20.0f, [&] { return scene.Runtime()->select_car->Position().z < 0.3f; }, errors))
           return false;
         StandFor(scene, 3.0f, errors);
         if (scene.Runtime()->step_index != 1) return false;
         scene.Brake(false);
         scene.Gear(GearsControl::kManualFirst);
         scene.ClutchUp(2.0f);
         return UntilCompleted(scene, errors);
       }},
      {"hill", "subject2_hill.txt", "坡道起步",
       [](SessionScene& scene, std::vector<ErrorScore>& errors) {
         if (!ClimbTo(scene, 3.95f, 3.0f, errors) || scene.Runtime()->step_index != 1) return false;
         HillStart(scene);
         return UntilCompleted(scene, errors);
       }},
      {"right angle", "subject2_angle.txt", "直角转弯",
       [](SessionScene& scene, std::vector<ErrorScore>& errors) {
         scene.ReadyToDrive(GearsControl::kManualFirst);
         scene.ClutchUp(2.0f);
         const auto done = [&] { return Collect(scene, errors); };
         // Up the lane, a right turn at its end, on along the new lane over the end line.
         return (scene.DriveTo(30.0f, 1.0f, 0.5f, 15.0f, done) &&
                 scene.DriveTo(33.0f, 5.0f, 0.8f, 15.0f, done) &&
                 scene.DriveTo(45.0f, 5.0f, 0.5f, 15.0f, done)) ||
                scene.Runtime()->teaching_completed;
       }},
      {"curve", "subject2_curve.txt", "曲线行驶",
       [](SessionScene& scene, std::vector<ErrorScore>& errors) {
         scene.ReadyToDrive(GearsControl::kManualFirst);
         scene.ClutchUp(2.0f);
         const auto done = [&] { return Collect(scene, errors); };
         // Out to the right and back to the left, then straight on over the end line.
         return (scene.DriveTo(42.0f, 1.0f, 0.8f, 15.0f, done) &&
                 scene.DriveTo(42.0f, 5.0f, 0.8f, 15.0f, done) &&
                 scene.DriveTo(40.0f, 10.0f, 0.8f, 15.0f, done) &&
                 scene.DriveTo(40.0f, 20.0f, 0.5f, 15.0f, done)) ||
                scene.Runtime()->teaching_completed;
       }},
  };
  return drives;
}

class FieldDriven : public FieldSession, public ::testing::WithParamInterface<FieldDrive> {};

TEST_P(FieldDriven, ACleanPracticeRunEndsInTheSummary) {
  const FieldDrive& field = GetParam();
  scene.StartGenerated(field.teaching, false);
  scene.DriveTrainingCar();
  Subject2Runtime& runtime = *scene.Runtime();
  scene.Seconds(1.0f);
  EXPECT_EQ(runtime.step_index, 0);
  std::vector<ErrorScore> errors;
  EXPECT_TRUE(field.drive(scene, errors));
  EXPECT_TRUE(runtime.teaching_completed);
  for (const ErrorScore& error : errors) ADD_FAILURE() << error.error;
  EXPECT_EQ(runtime.user_score, 100);
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(ActualResult()->subjectName->GetText(), field.subject);
}

TEST_P(FieldDriven, AnExamRunsFromItsStartPromptThroughTheFieldToTheUpload) {
  const FieldDrive& field = GetParam();
  engine::TestHttpServer& server = Server();
  GameContext::teaching_audios["请启动车辆开始考试"] =
      engine::AudioClip::Create("start-instruction", 1, 100, std::vector<float>(100, 0.0f));
  scene.StartGenerated(field.teaching, true);
  scene.DriveTrainingCar();
  Subject2Runtime& runtime = *scene.Runtime();
  scene.Seconds(3.3f);
  const engine::AudioSource* speaker = SpeechManager::Instance()->AudioSourceOutput();
  ASSERT_TRUE(speaker->Clip());
  EXPECT_EQ(speaker->Clip()->Name(), "start-instruction");
  scene.Seconds(1.0f);
  ASSERT_TRUE(runtime.waiting_field);
  EXPECT_EQ(runtime.step_index, -1);

  // The steps are judged only once the car has crossed the field's entry line, so the end
  // is reached only through it.
  std::vector<ErrorScore> errors;
  EXPECT_TRUE(field.drive(scene, errors));
  EXPECT_TRUE(runtime.teaching_completed);
  for (const ErrorScore& error : errors) ADD_FAILURE() << error.error;
  EXPECT_TRUE(ResultShown());
  ASSERT_TRUE(
      scene.StepUntilRealtime([&] { return !server.RequestsTo("/index/question/examresult2").empty(); }));
  std::map<std::string, std::string> form;
  const auto posts = server.RequestsTo("/index/question/examresult2");
  for (const auto& [name, value] : posts.front().form) form[name] = value;
  EXPECT_EQ(form["score"], "100");
  EXPECT_EQ(form["room_id"], "0");
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldDriven, ::testing::ValuesIn(FieldDrives()),
                         [](const ::testing::TestParamInfo<FieldDrive>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace

namespace {

// ---- the hill start on the ramp ---------------------------------------------------------------

class HillPractice : public FieldSession {
 protected:
  /// The hill practice with the car driven up to a stop with its front past z.
  Subject2Runtime& StopAt(float front_z) {
    scene.StartGenerated("subject2_hill.txt", false);
    scene.DriveTrainingCar();
    scene.Seconds(1.0f);
    EXPECT_TRUE(ClimbTo(scene, front_z, 3.0f, errors));
    return *scene.Runtime();
  }
  float CarZ() const { return scene.Runtime()->select_car->Position().z; }
  /// Lets the car roll back with the clutch down until it rolled metres, then brakes.
  void RollBack(float metres) {
    const float from = CarZ();
    scene.Brake(false);
    DriveUntil(
        scene, 5.0f, [&] { return from - CarZ() >= metres; }, errors);
    scene.Brake(true);
    DriveUntil(
        scene, 1.0f, [] { return false; }, errors);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const ErrorScore& error : errors) names.push_back(error.error);
    return names;
  }

  std::vector<ErrorScore> errors;
};

// The stop at the line is judged on the slope: within half the tolerance (15 cm) it is clean,
// beyond it the distance score goes.
TEST_F(HillPractice, AStopShortOfTheLineCostsTheDistanceScore) {
  Subject2Runtime& runtime = StopAt(3.5f);
  EXPECT_EQ(runtime.step_index, 1) << "the stop completed the hill step";
  EXPECT_TRUE(runtime.waiting_handbrake) << "stopped nose up without the handbrake";
  EXPECT_EQ(Names(), std::vector<std::string>{"距离停车线大于30厘米"});
  EXPECT_EQ(runtime.user_score, 90);
}

// Rolling back from the stop: 20 cm costs the slip score once and the learner drives on; more
// than 30 cm costs it, takes the car away and starts the session over.
TEST_F(HillPractice, RollingBackFromTheStop) {
  Subject2Runtime& runtime = StopAt(3.95f);
  ASSERT_TRUE(errors.empty());
  RollBack(0.2f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].error.rfind("半坡起步溜车", 0), 0u) << errors[0].error;
  EXPECT_EQ(errors[0].score, 5);
  EXPECT_EQ(runtime.step_index, 1) << "the learner keeps the car";
  EXPECT_FALSE(runtime.step_error_reset);

  RollBack(0.2f);  // 40 cm from the stop in all
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].error, "半坡起步溜车大于30厘米");
  EXPECT_EQ(errors[1].score, 5);
  EXPECT_TRUE(DriveUntil(
      scene, 5.0f, [&] { return runtime.step_index == 0 && runtime.select_car->Position().z < -8.0f; },
      errors))
      << "the session starts over at the field's mark";
}

// After a stop on the slope the handbrake must be pulled before the car drives off.
TEST_F(HillPractice, DrivingOffTheSlopeStopWithoutTheHandbrakeCostsTheBrakeScore) {
  Subject2Runtime& runtime = StopAt(3.95f);
  scene.ClutchTo(0.6f, 1.0f);
  scene.Brake(false);
  scene.ClutchTo(0.0f, 1.5f);
  EXPECT_TRUE(UntilCompleted(scene, errors));
  EXPECT_EQ(Names(), std::vector<std::string>{"定桩停车后没拉手刹"});
  EXPECT_EQ(runtime.user_score, 90);
}

// Driving off with the handbrake still on is judged once and resets the learner; driven on
// while the prompt plays and the car is put back, nothing more is judged (no step of the field
// starts again under the moving car).
TEST_F(HillPractice, DrivingOffWithTheHandbrakeOnFailsOnce) {
  // The prompt lasts 4 s, as a recorded one does: the car is driven on meanwhile.
  constexpr const char* kPrompt = "错误，没有松手刹就起步";
  GameContext::teaching_audios[kPrompt] =
      engine::AudioClip::Create("handbrake-prompt", 1, 100, std::vector<float>(400, 0.0f));
  Subject2Runtime& runtime = StopAt(3.95f);
  scene.ReleaseHandbrake();  // pulled
  scene.Brake(false);
  std::size_t most = 0;
  const auto count = [&] {
    const auto& listed = Common::SummaryPanel::Instance().errorScores;
    most = std::max<std::size_t>(most, std::count_if(listed.begin(), listed.end(), [](const ErrorScore& e) {
                                   return e.error == "车辆起步不松手刹";
                                 }));
    return false;
  };
  scene.ClutchTo(0.3f, 1.0f);
  DriveUntil(scene, 1.0f, count, errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].error, "车辆起步不松手刹");
  EXPECT_EQ(most, 1u) << "one deduction for the one drive-off";
  EXPECT_EQ(runtime.step_index, -1) << "the learner is put back";

  scene.ClutchTo(0.0f, 0.5f);
  EXPECT_TRUE(DriveUntil(
      scene, 20.0f, [&] { return CarZ() < -8.0f && runtime.step_index == 0; }, errors))
      << "the car back at the field's mark, the field's first step to drive";
  DriveUntil(
      scene, 1.0f, [] { return false; }, errors);
  EXPECT_EQ(Names(), std::vector<std::string>{"车辆起步不松手刹"});
  EXPECT_EQ(runtime.user_score, 90);
  GameContext::teaching_audios.erase(kPrompt);
}

}  // namespace

namespace {

// ---- the learner's mistakes on the reverse field --------------------------------------------

struct ReverseMistake {
  const char* name;
  /// Drives from the mark, on the practice just started.
  std::function<void(SessionScene&, std::vector<ErrorScore>&)> drive;
  const char* error;
  int score;
};

const std::vector<ReverseMistake>& AllReverseMistakes() {
  static const std::vector<ReverseMistake> mistakes = {
      {"engine_started_in_gear",
       [](SessionScene& scene, std::vector<ErrorScore>& errors) {
         scene.FastenBelt();
         scene.ClutchDown();
         scene.Gear(GearsControl::kManualR);
         scene.Seconds(1.0f);
         scene.StartEngine();
         DriveUntil(
             scene, 1.0f, [] { return false; }, errors);
       },
       "带档打火", 100},
      {"no_belt",
       [](SessionScene& scene, std::vector<ErrorScore>& errors) {
         scene.StartEngine();
         scene.ClutchDown();
         scene.Gear(GearsControl::kManualR);
         scene.ReleaseHandbrake();
         scene.ClutchUp(2.0f);
         DriveUntil(
             scene, 3.0f, [] { return false; }, errors);
       },
       "不系安全带", 100},
  };
  return mistakes;
}

class ReverseMistakes : public FieldSession, public ::testing::WithParamInterface<ReverseMistake> {};

TEST_P(ReverseMistakes, AreRecordedOnTheGeneratedField) {
  const ReverseMistake& mistake = GetParam();
  scene.StartGenerated("subject2_reverse.txt", false);
  scene.DriveTrainingCar();
  scene.Seconds(1.0f);
  ASSERT_EQ(scene.Runtime()->step_index, 0);
  std::vector<ErrorScore> errors;
  mistake.drive(scene, errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].error, mistake.error);
  EXPECT_EQ(errors[0].score, mistake.score);
  EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Reverse, ReverseMistakes, ::testing::ValuesIn(AllReverseMistakes()),
                         [](const ::testing::TestParamInfo<ReverseMistake>& info) {
                           return info.param.name;
                         });

// A parked AI car hit in the exam ends the exam at once, in the result screen and the upload.
TEST_F(FieldSession, HittingAParkedAICarEndsTheExam) {
  engine::TestHttpServer& server = Server();
  scene.StartGenerated("subject2_reverse.txt", true);
  scene.DriveTrainingCar();
  Subject2Runtime& runtime = *scene.Runtime();
  scene.Seconds(4.3f);
  ASSERT_TRUE(runtime.waiting_field);
  // A parked car standing in the bay.
  engine::SceneObject& parked = engine::SceneObject::Create("AI");
  parked.SetTag("AICar");
  parked.GetTransform().SetPosition({0.0f, 0.75f, -4.0f});
  parked.AddComponent<engine::BoxCollider>().SetSize({1.8f, 1.5f, 4.0f});
  std::vector<ErrorScore> errors;
  scene.ReadyToDrive(GearsControl::kManualR);
  scene.ClutchUp(2.0f);
  ASSERT_TRUE(DriveUntil(
      scene, 20.0f, [&] { return runtime.teaching_completed; }, errors))
      << "the exam ended";
  EXPECT_EQ(runtime.last_collide_with.Get(), &parked);
  EXPECT_GT(runtime.select_car->Position().z, -1.5f) << "stopped by the parked car, short of the bay's end";
  EXPECT_TRUE(ResultShown());
  ASSERT_TRUE(
      scene.StepUntilRealtime([&] { return !server.RequestsTo("/index/question/examresult2").empty(); }));
}

}  // namespace
