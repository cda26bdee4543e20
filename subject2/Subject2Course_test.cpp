// Judgements of the Subject 2 session that speak or show a line: the stop-position notice,
// wrong-way steering, the gear reminder at move-off, stops on the way and state reminders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hud/ScrollMessage.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/teaching/TeachingState.h"
#include "platform/math/Quaternion.h"
#include "subject2/testing/JudgingRig.h"
#include "vehicle/SteeringWheelLink.h"

namespace {

using engine::Vector3;

/// A steering-wheel model turning three turns each way, as the training car's.
class FakeWheel : public engine::Component, public SteeringWheelLink {
 public:
  [[nodiscard]] float MaxSteeringAngle() const override { return 540.0f; }
  void FollowCarController(CarController*) override {}
};

class CourseChecks : public s2test::JudgingTest {
 protected:
  CourseChecks() { scroll = &engine::SceneObject::Create("Scroll").AddComponent<ScrollMessage>(); }
  ~CourseChecks() override { RuntimeContext::GetEntityByID = nullptr; }

  /// The last line the scrolling line was given, cleared for the next case.
  std::string TakeLine() {
    std::string line = scroll->last_msg_text;
    scroll->last_msg_text.clear();
    return line;
  }
  /// The car's steering at degrees of the steering wheel.
  void Steer(float degrees) {
    if (!facade->steeringWheel)
      facade->steeringWheel = ComponentLink<SteeringWheelLink>(&car->AddComponent<FakeWheel>());
    holder->steering = degrees / 540.0f;
  }

  ScrollMessage* scroll = nullptr;
};

// A parked car is told where it stands against the bay's mark: beyond stop_notify_dis to
// either side, and whether it is square (within about 11 degrees).
TEST_F(CourseChecks, StopPositionNoticeLines) {
  TriggerCheck& bay = Region("bay", {0, 0, 20}, {3, 1, 6});
  bay.UpdateBounds();
  engine::SceneObject& mark = engine::SceneObject::Create("mark");
  mark.GetTransform().SetPosition({0, 0, 20});
  RuntimeContext::GetEntityByID = [&mark](std::int32_t id, bool) { return id == 77 ? &mark : nullptr; };
  step->step_type = StepType::BoxePark;
  step->stop_then_check = true;
  step->stop_notify_dis = 10.0f;
  step->reset_trigger = 77;
  When().trigger_part = TriggerPart::车身;
  When().trigger_func = TriggerFunc::Contain;
  struct Case {
    float x;
    float yaw;
    const char* line;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f, ""},
      {0.14f, 0.0f, "车辆位置停的有点偏右"},
      {-0.14f, 0.0f, "车辆位置停的有点偏左"},
      {0.05f, 12.0f, "车辆位置停的有点不正！"},
      {0.14f, 12.0f, "车辆位置停的有点偏右,不正！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " m, " << c.yaw << " deg");
    When().completed = false;
    Prev().completed = true;
    runtime->waiting_success = runtime->waiting_car_move = false;
    runtime->step_trigger = &bay;
    runtime->brake_and_parked = runtime->driving_stopped = true;
    runtime->last_stop_time = engine::Time::UnscaledTime() - 5.0f;
    car->GetTransform().SetPositionAndRotation({c.x, 0, 20}, engine::Quaternion::Euler(0, c.yaw, 0));
    runtime->CheckStep(false);
    EXPECT_TRUE(When().completed) << "parked in the bay";
    EXPECT_TRUE(runtime->waiting_success);
    EXPECT_EQ(TakeLine(), c.line);
  }
}

// Turning the wheel against the step's direction beyond steer_angle (75 degrees) is called
// out; while a prompt speaks it goes to the scrolling line.
TEST_F(CourseChecks, WrongWaySteering) {
  struct Case {
    int direction;
    float wheel;
    const char* line;
  };
  const std::vector<Case> cases = {
      {1, 90.0f, "您方向盘打反了，应该向左打方向！"},
      {2, -90.0f, "您方向盘打反了，应该向右打方向！"},
      {1, -90.0f, ""},
      {1, 60.0f, ""},
      {0, 90.0f, ""},
  };
  runtime->school_data.steer_angle = 75.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " at " << c.wheel);
    step->steer_diretion = c.direction;
    Steer(c.wheel);
    ASSERT_NEAR(facade->StateSteerAngle(), c.wheel, 1.0f);
    runtime->waiting_speak = true;
    runtime->CheckSteering();
    EXPECT_EQ(TakeLine(), c.line);
    runtime->waiting_speak = false;
    runtime->CheckSteering();
    EXPECT_EQ(TakeLine(), "") << "a free speaker says it instead";
    EXPECT_EQ(runtime->waiting_speak, false) << "the spoken prompt ended at once without a clip";
  }
}

// The move-off of a practice step reminds of the step's gear when another one is in.
TEST_F(CourseChecks, GearReminderAtMoveOff) {
  struct Case {
    int target;
    int gear;
    const char* line;
  };
  const std::vector<Case> cases = {
      {0, 3, "请保持一挡行驶"}, {1, 2, "请保持二挡行驶"}, {3, 2, "请保持倒挡行驶"}, {0, 2, ""}, {2, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target << " gear " << c.gear);
    step->target_gear = c.target;
    drivetrain->engine_inout.gear = c.gear;
    runtime->driving_start_checked = false;
    runtime->waiting_speak = true;
    EXPECT_TRUE(runtime->OnCarMove()) << "belted: the move-off passes";
    EXPECT_TRUE(runtime->driving_start_checked);
    EXPECT_EQ(TakeLine(), c.line);
  }
}

// A stop on the way in a step that allows none: noticed after stop_check_time, deducted once
// after min_stop_time more, the full score and a reset when the step says so.
TEST_F(CourseChecks, StopOnTheWay) {
  runtime->school_data.stop_check_time = 2.0f;
  runtime->school_data.min_stop_time = 2.0f;
  runtime->school_data.stop_score = 5;
  runtime->total_score = 100;
  step->enable_mid_stop = true;
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    Errors().clear();
    step->mid_stop_reset = reset;
    runtime->step_index = 0;
    runtime->unwanted_park = runtime->has_stop_scored = false;
    runtime->driving_start_checked = runtime->driving_stopped = true;
    runtime->last_stop_time = runtime->midway_stop_time = engine::Time::UnscaledTime();
    std::vector<float> noticed;
    for (int frame = 0; frame < 300; ++frame) {  // 6 s standing
      world_.Step();
      const bool before = runtime->unwanted_park;
      runtime->CheckMidStop();
      if (!before && runtime->unwanted_park) noticed.push_back(frame * 0.02f);
    }
    ASSERT_EQ(noticed.size(), 1u);
    EXPECT_NEAR(noticed[0], 2.0f, 0.1f);
    ASSERT_EQ(Errors().size(), 1u) << "once per stop";
    EXPECT_EQ(Errors()[0].error, reset ? "中途停车，不及格" : "中途停车");
    EXPECT_EQ(Errors()[0].score, reset ? 100 : 5);
    // A reset has sent the car back to the start, where the field is driven again from its
    // first step after a new move-off.
    EXPECT_EQ(runtime->step_index, 0);
    EXPECT_EQ(runtime->driving_start_checked, !reset);
  }
}

// The stop deduction taken when the car moves off again: the stop score, or the full score
// and a reset after a step whose stop resets.
TEST_F(CourseChecks, MidStopScoredAtMoveOff) {
  auto later = std::make_shared<TeachingStep>();
  runtime->steps = {step, later};
  runtime->school_data.stop_score = 5;
  runtime->total_score = 100;
  step->enable_mid_stop = true;
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    Errors().clear();
    step->mid_stop_reset = reset;
    runtime->step_index = 0;
    runtime->midstop_step = 0;
    runtime->ProcessMidStop();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].error, "中途停车");
    EXPECT_EQ(Errors()[0].score, reset ? 100 : 5);
    EXPECT_EQ(runtime->step_index, reset ? -1 : 0);
  }
}

// A state's spoken reminder waits remind_delay after the step began, then repeats every
// remind_interval while the car stays in violation, as often as the state allows.
TEST_F(CourseChecks, StateReminderTiming) {
  SpeechUtility::RecordSpeech(4242, "离边线太近了", "state");
  auto& line = Registered(7001, "边线", {1.5f, 0, 0}, {0.02f, 1, 20});
  (void)line;
  auto state = std::make_shared<TeachingState>();
  state->trigger_id = 7001;
  state->speech_id = 4242;
  state->remind_times = 1;
  state->remind_delay = 1.0f;
  state->condition->trigger_func = TriggerFunc::LessThan;
  state->condition->trigger_part = TriggerPart::车右;
  state->condition->distance = 100.0f;  // nearer than a metre
  state->condition->error_action = 2;
  runtime->step_states = {state};
  runtime->SetStateTriggers(false);
  runtime->driving_start_checked = true;
  world_.Step(150);  // a session some seconds old: the first interval counts from time zero
  runtime->step_start_time = engine::Time::UnscaledTime();
  PlaceCar(0.0f);
  state->remind_interval = 2.0f;
  std::vector<float> reminded;
  for (int frame = 1; frame <= 400; ++frame) {  // 8 s
    world_.Step();
    const int before = runtime->remind_times;
    runtime->CheckState();
    if (runtime->remind_times != before) reminded.push_back(frame * 0.02f);
  }
  ASSERT_EQ(reminded.size(), 2u) << "the first and one repeat";
  EXPECT_NEAR(reminded[0], 1.0f, 0.05f);
  EXPECT_NEAR(reminded[1] - reminded[0], 2.0f, 0.05f);
}

}  // namespace
