// The Subject 2 session started as the executable starts it: begin, restart through the
// session hooks, the end paths with the result screen and upload, resets and timers.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/framework/GameContext.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/SpeechManager.h"
#include "app/services/AppTestScene.h"
#include "app/services/SubjectReportData.h"
#include "hud/SettlementPanel.h"
#include "hud/SummaryPanel.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Settings.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scene/ModManager.h"
#include "scene/RemindManager.h"
#include "scene/ResetMsakS2.h"
#include "subject2/Subject2TestScene.h"
#include "tests/support/TestHttpServer.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"

namespace {

using s2test::SessionScene;
using s2test::Teaching;

// The result screen counts as shown when its panel has been created and its object is active. Find
// gives null as long as no SettlementPanel exists, which reads here as not shown.
bool ResultShown() {
  const UIPanelBaseView* panel =
      UIPanelManager::Instance().Find(ManagerTools::TypeFullName<SettlementPanel>());
  return panel != nullptr && panel->Owner().ActiveInHierarchy();
}

// Fixture for a session run from files: Begin (or a test calling scene.Start itself) writes the
// lesson and the scene settings out and loads them back. Steps, trigger lines and school settings
// therefore have to be filled in before the start; afterwards a test changes the runtime's own
// fields.
class Session : public ::testing::Test {
 protected:
  // SubjectReportData is a singleton that keeps the server address it read last. Unsetting the
  // address and configuring again stops the next test from uploading to this test's server.
  // TearDown runs before the members are destroyed, so the server still exists at this point.
  void TearDown() override {
    engine::Settings::Unset("server.base_url");
    SubjectReportData::Instance().SetSignificancecConfiguration();
  }

  /// Starts a session of two steps (a reversing step on the step line, then a stop) and lets
  /// it begin.
  Subject2Runtime& Begin(bool exam, std::shared_ptr<GlobalData> data = SessionScene::SceneData()) {
    // The step line lies at z 20 and the car starts at z 5, so a car left standing does not finish
    // this step. The tests can count on step_index staying 0 until they act.
    first = teaching.AddStep(StepType::BoxePark, s2test::kStepLine, "倒车");
    first->when_condition->trigger_func = TriggerFunc::Contain;
    second = teaching.AddStep(StepType::UserStep, 0, "停车");
    scene.Start(teaching, std::move(data), exam);
    Subject2Runtime* runtime = scene.Runtime();
    EXPECT_NE(runtime, nullptr);
    // The delayed begin has to pass before anything is judged. SceneData sets a start delay of 0.5
    // s, so 1 s (50 frames of 0.02 s) is enough for a practice; the exam takes longer because its
    // start instruction is spoken first.
    scene.Seconds(exam ? 4.0f : 1.0f);
    return *runtime;
  }

  /// A signed-in learner whose results go to the test server.
  void SignIn() { ASSERT_TRUE(apptest::ServeResultUploads(server, scene.State(), "u1")); }

  /// The form of the one result uploaded.
  std::map<std::string, std::string> Uploaded() {
    // The upload travels over a real connection, so waiting for it goes by the wall clock and not
    // by a fixed number of simulated frames.
    EXPECT_TRUE(scene.StepUntilRealtime([this] {
      return !server.RequestsTo("/index/question/examresult2").empty();
    })) << "waiting for the result upload";
    // Ten more frames give a second, unwanted upload the chance to arrive before the requests are
    // counted.
    scene.Seconds(0.2f);
    const auto posts = server.RequestsTo("/index/question/examresult2");
    std::map<std::string, std::string> form;
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns the form. With no upload the form stays empty, and a caller's at()
    // then throws.
    EXPECT_EQ(posts.size(), 1u);
    if (!posts.empty()) {
      for (const auto& [name, value] : posts[0].form) form[name] = value;
    }
    return form;
  }

  Teaching teaching;
  std::shared_ptr<TeachingStep> first;
  std::shared_ptr<TeachingStep> second;
  // The server goes before the scene: it must outlive the World's kept-alive connections.
  engine::TestHttpServer server;
  SessionScene scene;
};

TEST_F(Session, StartUpArmsThePracticeAndTheRestartHookRunsItAgain) {
  teaching.AddStep(StepType::UserStep, s2test::kStepLine, "倒车");
  scene.Start(teaching, SessionScene::SceneData(), false);
  Subject2Runtime* runtime = scene.Runtime();
  ASSERT_NE(runtime, nullptr);
  EXPECT_TRUE(runtime->Enabled());
  EXPECT_TRUE(runtime->waiting_begin) << "nothing is judged before the delayed begin";
  EXPECT_NE(runtime->reminder.Get(), nullptr) << "the factory gives the session its reminder";
  ASSERT_NE(runtime->select_car.Get(), nullptr);
  EXPECT_NEAR(runtime->select_car->Position().z, 5.0f, 1e-3f) << "the car starts at the position mark";
  EXPECT_EQ(runtime->system_speeches.size(), 22u);

  // One second covers the 0.5 s start delay, so the delayed begin has run by the checks below.
  scene.Seconds(1.0f);
  EXPECT_FALSE(runtime->waiting_begin);
  EXPECT_EQ(runtime->step_index, 0);
  ASSERT_TRUE(runtime->step);
  EXPECT_EQ(runtime->step->name, "倒车");
  EXPECT_EQ(runtime->step_trigger.Get() != nullptr, true) << "the step line is the step's region";

  // A score other than 100 makes the check after the restart meaningful. A restart through the
  // hook gives the full score back, unlike the restarts after a mistake in the tests below, which
  // keep the deduction.
  runtime->user_score = 70;
  SessionHooks::Current().RestartSubject2();
  EXPECT_TRUE(runtime->waiting_begin);
  EXPECT_EQ(runtime->user_score, 100);
  scene.Seconds(1.0f);
  EXPECT_FALSE(runtime->waiting_begin);
  EXPECT_EQ(runtime->step_index, 0);
}

TEST_F(Session, PracticeEndShowsTheResultAndUploadsOnceForASignedInUser) {
  ASSERT_TRUE(server.Start());
  server.Route("POST", "/index/question/examresult2", [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse{200, R"({"msg":{"code":0,"info":"ok"},"data":null})", "application/json"};
  });
  engine::Settings::Set("server.base_url", server.BaseUrl());
  SubjectReportData::Instance().SetSignificancecConfiguration();  // the client reads the address once
  // Signing in comes before the session starts: isUserReportData is expected to be set as soon as
  // Begin returns.
  scene.State().SuccessfulUserLogin("u1", "t1");
  Subject2Runtime& runtime = Begin(false);
  ASSERT_TRUE(runtime.isUserReportData);

  // CountError adds the row to the summary and returns the points; taking them off the score is
  // left to the caller. Here 100 - 10 = 90, the score expected in the upload.
  runtime.user_score -= runtime.CountError("压线", 10, "");
  runtime.WhenComplete(false);
  // The second call stands for two end paths meeting in one session. It must not send another
  // result, which the count of one request below checks.
  runtime.WhenComplete(false);
  EXPECT_TRUE(ResultShown());
  EXPECT_TRUE(runtime.teaching_completed);
  EXPECT_EQ(runtime.step_index, -1);
  EXPECT_FALSE(runtime.step);
  EXPECT_FALSE(CarStateInfo::Instance->StateEngine());

  ASSERT_TRUE(
      scene.StepUntilRealtime([this] { return !server.RequestsTo("/index/question/examresult2").empty(); }));
  // Time for a duplicate upload to show up before the count.
  scene.Seconds(0.2f);
  const auto posts = server.RequestsTo("/index/question/examresult2");
  ASSERT_EQ(posts.size(), 1u);
  std::map<std::string, std::string> form;
  for (const auto& [name, value] : posts[0].form) form[name] = value;
  EXPECT_EQ(form["room_id"], "0");
  EXPECT_EQ(form["score"], "90");
  EXPECT_NE(form["desc"].find("压线"), std::string::npos);
  // The form carries the times as text, so they are converted to compare them as numbers. Equal
  // times are allowed, since the session may begin and end within the same second.
  EXPECT_LE(std::stoll(form["start_time"]), std::stoll(form["end_time"]));
}

TEST_F(Session, EndingCancelsAPendingResetSoNothingMovesBehindTheResult) {
  Subject2Runtime& runtime = Begin(false);
  // A failed step with its reset due in 1 s is ended before that second is over. The 5 s that
  // follow are long enough for the reset to have run if WhenComplete had left it pending.
  runtime.step_error_reset = true;
  runtime.DelayResetStep(1.0f, 0);
  runtime.WhenComplete(false);
  scene.Seconds(5.0f);
  EXPECT_FALSE(runtime.IsInvoking("ResetWhenError"));
  EXPECT_EQ(runtime.step_index, -1);
  // ResetMsakS2 is the panel looked for as the trace of a reset. Not finding it means that no
  // reset got as far as opening it.
  EXPECT_EQ(UIPanelManager::Instance().Find(ManagerTools::TypeFullName<ResetMsakS2>()), nullptr)
      << "no reset ran behind the result";
  EXPECT_TRUE(ResultShown());
}

// One way of resetting a failed step: reset_pos is written to the step's condition, and
// score_before is the score after the deduction, which the reset has to leave alone.
struct ResetCase {
  const char* name;
  int reset_pos;
  int score_before;
};

// The error names in the summary, in the order they were recorded. Comparing the whole list
// catches a lost row as well as a doubled one.
std::vector<std::string> Rows() {
  std::vector<std::string> rows;
  for (const ErrorScore& row : Common::SummaryPanel::Instance().errorScores) rows.push_back(row.error);
  return rows;
}

TEST_F(Session, AFailedStepIsResetWithoutClipsAndKeepsTheScoreAndRowsItsDeductionsLeft) {
  Subject2Runtime& runtime = Begin(false);
  for (const ResetCase& c :
       {ResetCase{"to the start pose", 0, 85}, ResetCase{"no earlier parking step", 1, 70}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(runtime.step_index, 0);
    first->when_condition->reset_pos = c.reset_pos;
    // The summary is shared and outlives a case, so it is emptied here; otherwise the second case
    // would find the first one's row next to its own.
    Common::SummaryPanel::Instance().ResetSummary();
    // The deduction is worked back from the score wanted: for 85 it is 100 - 85 = 15 points, for
    // 70 it is 30. Starting from 100 again keeps the cases independent.
    runtime.user_score = 100 - runtime.CountError("倒车完成失败", 100 - c.score_before, "");
    runtime.step_error_reset = true;
    runtime.DelayResetStep(1.0f, 0);
    // The step is taken out at the call itself, before a frame has run, and comes back when the
    // reset chain is through.
    EXPECT_EQ(runtime.step_index, -1);
    // No recorded clip and no voice file: every prompt of the chain ends at once.
    scene.Seconds(6.0f);
    EXPECT_EQ(runtime.step_index, 0) << "the failed step is driven again";
    EXPECT_FALSE(runtime.step_error_reset);
    EXPECT_EQ(runtime.error_step_index, -1);
    EXPECT_FALSE(runtime.waiting_speak);
    EXPECT_EQ(runtime.user_score, c.score_before);
    EXPECT_EQ(Rows(), std::vector<std::string>{"倒车完成失败"}) << "the row of the points kept";
  }
}

/// Driving off with the handbrake on is judged, then the car goes back to the start.
void BackToStartKeepsWhatWasJudged(Subject2Runtime& runtime, SessionScene& scene) {
  // Leaves the row recorded next as the one row in the summary, so the comparison at the end is
  // exact.
  Common::SummaryPanel::Instance().ResetSummary();
  runtime.user_score -= runtime.CountError("车辆起步不松手刹", 10, "起步注意松开手刹");
  // ResetForError is called directly here, so the test takes the step out itself, as
  // DelayResetStep does on its own path.
  runtime.step_index = -1;
  runtime.ResetForError("错误，没有松手刹就起步", true);
  scene.Seconds(6.0f);
  EXPECT_NEAR(runtime.select_car->Position().z, 5.0f, 1e-2f) << "the car is back at the start";
  // 100 - 10 = 90: the restart at the end of this reset must not hand the points back.
  EXPECT_EQ(runtime.user_score, 90);
  EXPECT_EQ(Rows(), std::vector<std::string>{"车辆起步不松手刹"});
}

TEST_F(Session, ABackToStartResetKeepsWhatWasJudgedInPractice) {
  BackToStartKeepsWhatWasJudged(Begin(false), scene);
}

TEST_F(Session, ABackToStartResetKeepsWhatWasJudgedInTheExam) {
  BackToStartKeepsWhatWasJudged(Begin(true), scene);
}

TEST_F(Session, ARollBackBeyondTheLimitStartsOverAndTheResultAndUploadKeepWhatItCost) {
  SignIn();
  Subject2Runtime& runtime = Begin(false);
  // Kept from before the restart, to show at the end that the upload reports the beginning of the
  // first try and not of the second.
  const std::int32_t began = runtime.userReportData.begDate;
  Common::SummaryPanel::Instance().ResetSummary();
  // CheckSlip is called directly, so the state it judges is set by hand: the step being slipped on
  // and the position the roll back is measured from.
  runtime.slip_step = runtime.step;  // rolling back on the way up
  engine::Transform& car = *runtime.select_car;
  runtime.reference_slip_pos = car.Position();
  // 0.4 m against the car's own forward direction, beyond the 30 cm named in the recorded error.
  car.SetPosition(car.Position() - car.Forward() * 0.4f);
  EXPECT_TRUE(runtime.CheckSlip());
  scene.Seconds(2.0f);
  EXPECT_EQ(runtime.step_index, 0) << "the session began again";
  // The roll back costs 5 points, 100 - 5 = 95, and the score outlives the restart together with
  // its row.
  EXPECT_EQ(runtime.user_score, 95);
  EXPECT_EQ(Rows(), std::vector<std::string>{"半坡上溜车大于30厘米"});

  // A clean second try: the session's record still holds the first one.
  runtime.WhenComplete(false);
  const std::map<std::string, std::string> form = Uploaded();
  EXPECT_EQ(form.at("score"), "95");
  EXPECT_NE(form.at("desc").find("半坡上溜车大于30厘米"), std::string::npos) << form.at("desc");
  EXPECT_EQ(std::stoll(form.at("start_time")), began) << "one session, begun before the restart";
}

TEST_F(Session, EveryTextTheSessionShowsHasACanvasAndDecalsGetTheirMaterial) {
  Subject2Runtime& runtime = Begin(false);
  ASSERT_NE(runtime.reminder.Get(), nullptr);
  ASSERT_NE(runtime.reset_warning_text.Get(), nullptr);
  // Goes over the texts found in the world and not just the session's own, and names the object of
  // a text that has no canvas above it.
  for (const engine::Text* text : scene.GetWorld().FindObjectsOfType<engine::Text>(true)) {
    EXPECT_NE(text->GetComponentInParent<engine::Canvas>(true), nullptr) << text->Owner().Name();
  }
  EXPECT_NE(runtime.reset_warning_text->GetComponentInParent<engine::Canvas>(true), nullptr);
  EXPECT_NE(runtime.reminder->GetComponentInParent<engine::Canvas>(true), nullptr);
  const ModManager* loader = scene.GetWorld().FindObjectOfType<ModManager>(true);
  ASSERT_NE(loader, nullptr);
  EXPECT_NE(loader->decal_material, nullptr);
}

// One expired timer and what is expected of it: expire_action, enable_end and step_done are the
// input, while resets, score_after and errors are the result right after CheckTimer.
struct TimerCase {
  const char* name;
  int expire_action;
  bool enable_end;
  bool step_done;
  bool resets;
  int score_after;
  std::size_t errors;
};

TEST_F(Session, AnExpiredTimerDeductsOrResetsAsItsActionSays) {
  Subject2Runtime& runtime = Begin(false);
  // Each case starts at 100 with a timer score of 10. Action 0 ignores those 10 points and takes
  // the score to 0; action 1 gives 100 - 10 = 90 without a reset. In the last case the step is
  // completed and enable_end is set, so the late check costs nothing.
  const std::vector<TimerCase> cases = {
      {"action 0 fails the step and resets", 0, false, false, true, 0, 1},
      {"other actions deduct their points", 1, false, false, false, 90, 1},
      {"a step done in time ends the timer", 0, true, true, false, 100, 0},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Common::SummaryPanel::Instance().ResetSummary();
    runtime.user_score = 100;
    runtime.timer_over_reset = false;
    TimerCond& timer = first->timer_condition;
    // A fresh condition, so that no setting of the case before carries over. timer is a reference,
    // which makes this write to the step itself.
    timer = TimerCond{};
    timer.enable_start = true;
    timer.enable_end = c.enable_end;
    timer.expire_action = c.expire_action;
    timer.score = 10;
    timer.duration = 1.0f;
    first->when_condition->completed = c.step_done;
    // The session works on steps read back from the teaching file, not on the fixture's objects.
    // Putting first in as both the current and the timed step makes the condition set above the
    // one that is judged.
    runtime.step = first;
    runtime.timer_step = first;
    runtime.timer_started = true;
    // Started 2 s ago with a duration of 1 s, the timer is already 1 s over, and CheckTimer can be
    // called without stepping any frames.
    runtime.timer_start_time = engine::Time::UnscaledTime() - 2.0f;
    runtime.waiting_speak = false;
    EXPECT_EQ(runtime.CheckTimer(), c.resets);
    EXPECT_EQ(runtime.timer_over_reset, c.resets);
    EXPECT_EQ(runtime.user_score, c.score_after);
    EXPECT_EQ(Common::SummaryPanel::Instance().errorScores.size(), c.errors);
    if (c.errors > 0) {
      EXPECT_EQ(Common::SummaryPanel::Instance().errorScores[0].error, "倒车超时");
    }
    // Let the reset (or the prompt) run out before the next case.
    scene.Seconds(7.0f);
    first->when_condition->completed = false;
    // Checked again after the 7 s, when the reset and the new begin are through: the score of 0
    // and its one row must still be there.
    if (c.resets) {
      EXPECT_EQ(runtime.user_score, 0) << "a timer reset gives no points back";
      EXPECT_EQ(Common::SummaryPanel::Instance().errorScores.size(), 1u) << "nor drops the row";
    }
  }
}

TEST_F(Session, AnExamWithAnUnknownStartEventAndNoPromptListStillBegins) {
  auto data = SessionScene::SceneData();
  // Both odd settings go in before Begin, which writes them to the scene file: a start event the
  // session has no case for, and an empty prompt list.
  data->school2_data.exam_condition.start_exam_event = 9;
  data->school2_data.speech_ids = std::vector<TextIdPair>{};
  Subject2Runtime& runtime = Begin(true, data);
  EXPECT_FALSE(runtime.waiting_begin);
  EXPECT_TRUE(runtime.waiting_field) << "the exam waits for the car to enter a field";
  EXPECT_EQ(runtime.step_index, -1);
  // Entry 21 would be the last of the usual 22 prompts. With an empty list the lookup gives 0
  // instead of reading past the end.
  EXPECT_EQ(runtime.SystemSpeech(21), 0);
}

TEST_F(Session, AnExamFailedByScoreEndsInTheResultScreen) {
  Subject2Runtime& runtime = Begin(true);
  // 50 is below the lesson's pass score of 80. In an exam the reset asked for next ends the
  // attempt; in practice a score of 70, also below 80, still led to another try.
  runtime.user_score = 50;
  runtime.DelayResetStep(0.1f, 0);
  scene.Seconds(1.0f);
  EXPECT_TRUE(runtime.teaching_completed);
  EXPECT_TRUE(ResultShown());
  EXPECT_FALSE(runtime.IsInvoking("ResetWhenError")) << "the pending reset went with the attempt";
}

TEST_F(Session, AFinalSpeechStepEndsTheSessionOnceSpoken) {
  auto speech = std::make_shared<TeachingStep>();
  speech->step_type = StepType::SpeechStep;
  speech->speech_prior_id = 200001;
  Subject2Runtime& runtime = Begin(false);
  teaching.field->steps.push_back(AnyObject::Share(speech));
  // Begin gave the session two steps, so the speech becomes the third and last, at index 2.
  // Setting index 1 and its step as current makes StepComplete move on to it.
  runtime.steps.push_back(speech);
  runtime.step_index = 1;
  runtime.step = second;
  runtime.StepComplete();
  scene.Seconds(1.0f);
  EXPECT_TRUE(runtime.teaching_completed);
  EXPECT_TRUE(ResultShown());
}

// ---- scripted sessions with the training car driven through the panel -------------------

/// Steps frame by frame and keeps every error the session's list showed meanwhile (a reset
/// empties the list, as a restart does).
std::vector<ErrorScore> Watch(SessionScene& scene, float seconds) {
  std::vector<ErrorScore> seen;
  for (int frame = 0; frame < static_cast<int>(seconds / 0.02f); ++frame) {
    scene.GetWorld().Step();
    for (const ErrorScore& error : Common::SummaryPanel::Instance().errorScores) {
      // An error is recognised by its name and kept once, with the score it had when first seen.
      // The result is therefore in order of first appearance, and its front is the first mistake
      // made.
      if (std::none_of(seen.begin(), seen.end(),
                       [&](const ErrorScore& e) { return e.error == error.error; })) {
        seen.push_back(error);
      }
    }
  }
  return seen;
}

/// Starts a practice of one moving-off step, puts the training car in, and drives off in
/// first gear without the belt; the errors seen while moving off.
std::vector<ErrorScore> DriveOffWithoutBelt(SessionScene& scene, Teaching& lesson, bool check_belty) {
  auto step = lesson.AddStep(StepType::UserStep, s2test::kStepLine, "起步");
  step->when_condition->trigger_func = TriggerFunc::BiggerThan;
  // 100 is far more than the car covers in these short drives, so moving off does not complete the
  // step and index 0 remains the sign that no reset took the step out.
  step->when_condition->distance = 100;
  auto data = SessionScene::SceneData();
  // Set before the start, because the settings reach the session through the scene file.
  data->school2_data.practice_cond.check_belty = check_belty;
  scene.Start(lesson, data, false);
  scene.DriveTrainingCar();
  // DriveTrainingCar ends by restarting the session, so the delayed begin has to be waited for
  // once more.
  scene.Seconds(1.0f);
  EXPECT_EQ(scene.Runtime()->step_index, 0);
  scene.StartEngine();
  EXPECT_TRUE(CarStateInfo::Instance->StateEngine());
  // The order matters: the clutch goes down before the gear is chosen, the handbrake is off before
  // the clutch comes up, and easing it over 1.5 s lets the car move off without stalling. The belt
  // is left out on purpose.
  scene.ClutchDown();
  scene.Gear(GearsControl::kManualFirst);
  scene.ReleaseHandbrake();
  scene.ClutchUp(1.5f);
  return Watch(scene, 2.0f);
}

TEST_F(Session, MovingOffWithoutTheBeltCostsTheFullScoreAndResetsWhenTheSchoolChecksIt) {
  const auto errors = DriveOffWithoutBelt(scene, teaching, true);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().error, "不系安全带");
  EXPECT_EQ(errors.front().score, 100);
  scene.Seconds(6.0f);
  const engine::Transform& car = *scene.Runtime()->select_car;
  // The tolerance is wider than for the fixture's simple car because this one stands on simulated
  // wheels and settles after being put back.
  EXPECT_NEAR(car.Position().z, 5.0f, 0.3f) << "the car is put back to the start";
  EXPECT_FALSE(CarStateInfo::Instance->StateEngine());
  EXPECT_EQ(scene.Runtime()->user_score, 0) << "the fresh try keeps the mistake before it";
  ASSERT_EQ(Common::SummaryPanel::Instance().errorScores.size(), 1u);
}

TEST_F(Session, MovingOffWithoutTheBeltIsOnlyRecordedWhenTheSchoolDoesNotCheckIt) {
  const auto errors = DriveOffWithoutBelt(scene, teaching, false);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().error, "不系安全带");
  EXPECT_EQ(scene.Runtime()->step_index, 0) << "the practice goes on";
  // The car started at z 5, so it has covered more than half a metre: the mistake was recorded
  // without sending it back.
  EXPECT_GT(scene.Runtime()->select_car->Position().z, 5.5f) << "the car drove on";
}

/// A practice of one moving-off step with the training car, the engine not yet started.
void StartWithTrainingCar(SessionScene& scene, Teaching& lesson) {
  auto step = lesson.AddStep(StepType::UserStep, s2test::kStepLine, "起步");
  step->when_condition->trigger_func = TriggerFunc::BiggerThan;
  step->when_condition->distance = 100;
  scene.Start(lesson, SessionScene::SceneData(), false);
  scene.DriveTrainingCar();
  scene.Seconds(1.0f);
  EXPECT_EQ(scene.Runtime()->step_index, 0);
}

TEST_F(Session, AClutchLetGoAtOnceStallsTheCarAtTheStartAndCostsTheStallScore) {
  StartWithTrainingCar(scene, teaching);
  // With the belt on, the missing belt cannot add its own error, and the stall can be expected as
  // the single one.
  scene.FastenBelt();
  scene.StartEngine();
  EXPECT_FALSE(CarStateInfo::Instance->BeltStateOff()) << "the belt fastened through the panel";
  scene.ClutchDown();
  scene.Gear(GearsControl::kManualFirst);
  scene.ReleaseHandbrake();
  // 0.02 s is one frame, so the pedal travels its whole way at once. The same movement spread over
  // 1.5 s in DriveOffWithoutBelt gets the car going.
  scene.ClutchUp(0.02f);
  const auto errors = Watch(scene, 2.0f);
  EXPECT_FALSE(CarStateInfo::Instance->StateEngine());
  ASSERT_EQ(errors.size(), 1u) << "the belt is fastened, the stall is the only error";
  EXPECT_EQ(errors[0].error, "起步熄火");
  EXPECT_EQ(errors[0].score, 10);
  // From the start at z 5 the limit of 6 allows the short jerk before the engine dies.
  EXPECT_LT(scene.Runtime()->select_car->Position().z, 6.0f) << "stalled within the first metre";
}

TEST_F(Session, StartingTheEngineInGearFailsAndRestartsTheWholeSession) {
  StartWithTrainingCar(scene, teaching);
  scene.FastenBelt();
  scene.ClutchDown();
  scene.Gear(GearsControl::kManualFirst);
  // Lets the gear change finish before the engine is started, so that the start happens with first
  // gear engaged.
  scene.Seconds(1.0f);
  scene.StartEngine();
  const auto errors = Watch(scene, 1.0f);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].error, "带档打火");
  EXPECT_EQ(errors[0].score, 100);
  scene.Seconds(6.0f);
  Subject2Runtime& runtime = *scene.Runtime();
  // Back at 0 when the reset chain has finished, so the checks below look at the new try and not
  // at a reset still running.
  EXPECT_EQ(runtime.reset_pipeline_rank, 0);
  EXPECT_EQ(runtime.step_index, 0) << "the session began again";
  EXPECT_EQ(runtime.user_score, 0) << "the mistake still counts";
  ASSERT_FALSE(Common::SummaryPanel::Instance().errorScores.empty());
  EXPECT_EQ(Common::SummaryPanel::Instance().errorScores[0].error, "带档打火");
  EXPECT_FALSE(CarStateInfo::Instance->StateEngine());
}

/// Moves the car straight along z until its front point is at z (the car held still there).
void PutFrontAt(Subject2Runtime& runtime, float z) {
  engine::Transform& car = *runtime.select_car;
  const float front = CarStateInfo::Instance->FrontPoint().z;
  // Moves the car by what the front point lacks. With the car at z 5 and its front at z 7, for
  // example, a target of 10 shifts the car by 3 to z 8. Position x and the heading stay as they
  // are.
  car.SetPosition(car.Position() + engine::Vector3{0.0f, 0.0f, z - front});
  if (Drivetrain* drive = runtime.drivertrain.Get()) drive->ForbiddenMove();
}

TEST_F(Session, AnExamRunsFromItsStartPromptThroughTheFieldToTheEndAndUploads) {
  ASSERT_TRUE(server.Start());
  server.Route("POST", "/index/question/examresult2", [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse{200, R"({"msg":{"code":0,"info":"ok"},"data":null})", "application/json"};
  });
  engine::Settings::Set("server.base_url", server.BaseUrl());
  SubjectReportData::Instance().SetSignificancecConfiguration();
  scene.State().SuccessfulUserLogin("u1", "t1");
  // The clips are looked up by the text of the prompt. This silent one stands in for the start
  // instruction, and its name is what the speaker is checked for later.
  GameContext::teaching_audios["请启动车辆开始考试"] =
      engine::AudioClip::Create("start-instruction", 1, 100, std::vector<float>(100, 0.0f));

  // The ids must differ from the lines SceneData already brings, 900 for the step line and 901 for
  // the edge line.
  constexpr std::int32_t kEnterLine = 902;
  constexpr std::int32_t kEndLine = 903;
  teaching.field->enter_trigger = kEnterLine;
  teaching.AddStep(StepType::EndStep, kEndLine, "结束");
  auto data = SessionScene::SceneData();
  // The front group is the trigger group made by SceneData. Both new lines cross the car's path at
  // x 0: the entry at z 10, the end at z 20.
  data->design_datas->front().datas.push_back(
      AnyObject::Share(s2test::Line(kEnterLine, {{-3, 0, 10}, {3, 0, 10}})));
  data->design_datas->front().datas.push_back(
      AnyObject::Share(s2test::Line(kEndLine, {{-3, 0, 20}, {3, 0, 20}})));
  data->school2_data.exam_condition.start_exam_event = 0;
  scene.Start(teaching, data, true);
  scene.DriveTrainingCar();
  Subject2Runtime& runtime = *scene.Runtime();

  // Counted from the restart in DriveTrainingCar. At 3.3 s the start instruction is the clip on
  // the speaker while the exam has yet to begin; one more second, 4.3 s in total, takes it past
  // the begin.
  scene.Seconds(3.3f);
  const engine::AudioSource* speaker = SpeechManager::Instance()->AudioSourceOutput();
  ASSERT_TRUE(speaker->Clip());
  EXPECT_EQ(speaker->Clip()->Name(), "start-instruction") << "the exam's start instruction is spoken";
  scene.Seconds(1.0f);
  EXPECT_FALSE(runtime.waiting_begin);
  EXPECT_TRUE(runtime.waiting_field);
  EXPECT_EQ(runtime.step_index, -1);

  // The car is set down on the entry line instead of being driven there, so no driving mistake can
  // cost points on the way. The few frames after it let the session notice the crossing.
  PutFrontAt(runtime, 10.0f);
  scene.Seconds(0.1f);
  EXPECT_FALSE(runtime.waiting_field) << "the car has entered the field";
  EXPECT_EQ(runtime.step_index, 0);
  EXPECT_NE(runtime.steps_end_trigger.Get(), nullptr);

  // The field's one step is the end step, so reaching its line finishes the exam without any
  // further driving.
  PutFrontAt(runtime, 20.0f);
  scene.Seconds(0.1f);
  EXPECT_TRUE(runtime.teaching_completed);
  EXPECT_TRUE(ResultShown());
  ASSERT_TRUE(
      scene.StepUntilRealtime([this] { return !server.RequestsTo("/index/question/examresult2").empty(); }));
  const auto posts = server.RequestsTo("/index/question/examresult2");
  std::map<std::string, std::string> form;
  for (const auto& [name, value] : posts.front().form) form[name] = value;
  // Nothing was deducted on the way, so the full score goes out.
  EXPECT_EQ(form["score"], "100");
}

}  // namespace
