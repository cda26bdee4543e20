#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/teaching/DistanceOption.h"
#include "persistence/teaching/TeachingState.h"
#include "subject2/TriggerFuncRule.h"
#include "subject2/testing/JudgingRig.h"

namespace {

using engine::Vector3;
using s2test::CarShape;

class StepJudging : public s2test::JudgingTest {
 protected:
  StepJudging() {
    // A stop line 20 cm deep across the lane at z = 10, and a bay from z = 17 to 23.
    line = &Region("line", {0, 0, 10}, {6, 1, 0.2f});
    bay = &Region("bay", {0, 0, 20}, {3, 1, 6});
    // As the registry hands regions out: with fresh bounds.
    line->UpdateBounds();
    bay->UpdateBounds();
  }
  TriggerCheck* line = nullptr;
  TriggerCheck* bay = nullptr;
};

// Completion of a step by car part and trigger function. The car's front is 2 m ahead of
// its origin, its tail 2 m behind, its wheels 1.3 m either way; distances in centimetres.
TEST_F(StepJudging, CompletionByCarPartAndFunction) {
  struct Case {
    const char* name;
    TriggerFunc func;
    TriggerPart part;
    bool on_bay;
    float car_z;
    bool reverse;
    float distance;
    float tolerance;
    bool met;
  };
  const std::vector<Case> cases = {
      {"front on the line", TriggerFunc::BiggerThan, TriggerPart::车头, false, 8.0f, false, 10, 0, false},
      {"front 9 cm past", TriggerFunc::BiggerThan, TriggerPart::车头, false, 8.09f, false, 10, 0, false},
      {"front 11 cm past", TriggerFunc::BiggerThan, TriggerPart::车头, false, 8.11f, false, 10, 0, true},
      {"reversing: tail 11 cm past", TriggerFunc::BiggerThan, TriggerPart::车尾, false, 11.89f, true, 10, 0,
       true},
      {"reversing: tail short of it", TriggerFunc::BiggerThan, TriggerPart::车尾, false, 12.05f, true, 10, 0,
       false},
      {"forward: the tail past as well", TriggerFunc::BiggerThan, TriggerPart::车尾, false, 12.5f, false, 10,
       0, true},
      {"forward: tail short of it", TriggerFunc::BiggerThan, TriggerPart::车尾, false, 11.9f, false, 10, 0,
       false},
      {"less-than never completes", TriggerFunc::LessThan, TriggerPart::车头, false, 7.0f, false, 1000, 0,
       false},
      {"near: 34.5 cm short", TriggerFunc::Near, TriggerPart::车头, false, 7.655f, false, 0, 0, true},
      {"near: 35.5 cm short", TriggerFunc::Near, TriggerPart::车头, false, 7.645f, false, 0, 0, false},
      {"near: 32.5 cm past", TriggerFunc::Near, TriggerPart::车头, false, 8.325f, false, 0, 0, true},
      {"near: 33.5 cm past", TriggerFunc::Near, TriggerPart::车头, false, 8.335f, false, 0, 0, false},
      {"near widened by 10: 44 cm short", TriggerFunc::Near, TriggerPart::车头, false, 7.56f, false, 0, 10,
       true},
      {"body inside the bay", TriggerFunc::Contain, TriggerPart::车身, true, 20.0f, false, 0, 0, true},
      {"body half out of the bay", TriggerFunc::Contain, TriggerPart::车身, true, 22.0f, false, 0, 0, false},
      {"front point inside", TriggerFunc::Contain, TriggerPart::车头, true, 20.0f, false, 0, 0, true},
      {"front point beyond", TriggerFunc::Contain, TriggerPart::车头, true, 21.5f, false, 0, 0, false},
      {"any wheel: rear wheels in", TriggerFunc::Contact, TriggerPart::任意轮, true, 24.0f, false, 0, 0,
       true},
      {"any wheel: all out", TriggerFunc::Contact, TriggerPart::任意轮, true, 24.5f, false, 0, 0, false},
      {"front wheels in", TriggerFunc::Contact, TriggerPart::前轮, true, 16.0f, false, 0, 0, true},
      {"front wheels: only the rear ones in", TriggerFunc::Contact, TriggerPart::前轮, true, 24.0f, false, 0,
       0, false},
      {"rear wheels in", TriggerFunc::Contain, TriggerPart::后轮, true, 24.0f, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime->step_trigger = c.on_bay ? bay : line;
    When().trigger_func = c.func;
    When().trigger_part = c.part;
    When().distance = c.distance;
    When().tolerance_max = c.tolerance;
    drivetrain->engine_inout.gear = c.reverse ? 0 : 2;
    PlaceCar(c.car_z);
    float d = 0.0f;
    EXPECT_EQ(runtime->CheckWhenTrigger(d), c.met);
  }
}

TEST_F(StepJudging, FrontWheelsMustBothCrossTheLine) {
  CarShape staggered;
  staggered.frw.z = 1.0f;  // the right front wheel 30 cm behind the left one
  Shape(staggered);
  runtime->step_trigger = line;
  When().trigger_func = TriggerFunc::BiggerThan;
  When().trigger_part = TriggerPart::前轮;
  When().distance = 10;
  float d = 0.0f;
  PlaceCar(8.85f);  // left wheel 15 cm past, right wheel 15 cm short
  EXPECT_FALSE(runtime->CheckWhenTrigger(d));
  EXPECT_NEAR(d, -15.0f, 0.1f);
  PlaceCar(9.2f);  // both past by more than 10 cm
  EXPECT_TRUE(runtime->CheckWhenTrigger(d));
}

TEST_F(StepJudging, PriorConditionByDistanceAheadOrDriven) {
  runtime->step_trigger = line;
  Prev().trigger_func = TriggerFunc::LessThan;
  Prev().trigger_part = TriggerPart::车头;
  Prev().distance = 3.0f;  // metres
  PlaceCar(4.5f);          // front 3.5 m short
  EXPECT_FALSE(runtime->CheckBeforeTrigger());
  PlaceCar(5.1f);
  EXPECT_TRUE(runtime->CheckBeforeTrigger());

  Prev().trigger_func = TriggerFunc::BiggerThan;
  runtime->distance_from_step = 3.0f;
  EXPECT_FALSE(runtime->CheckBeforeTrigger());
  runtime->distance_from_step = 3.1f;
  EXPECT_TRUE(runtime->CheckBeforeTrigger());
}

// A stop window driven through without stopping fails the step at once with the full score.
TEST_F(StepJudging, DrivingThroughAStopWindowCostsTheFullScore) {
  step->step_type = StepType::LinePark;
  step->stop_then_check = true;
  When().trigger_func = TriggerFunc::Near;
  When().trigger_part = TriggerPart::车头;
  Prev().completed = true;
  runtime->step_trigger = line;
  PlaceCar(8.2f);  // 20 cm past: still inside the window
  EXPECT_FALSE(runtime->CheckStep(false));
  EXPECT_TRUE(Errors().empty());
  PlaceCar(8.34f);  // 34 cm past
  EXPECT_TRUE(runtime->CheckStep(false));
  EXPECT_TRUE(runtime->step_error_reset);
  EXPECT_TRUE(When().completed);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].error, step->GetErrorName());
  EXPECT_EQ(Errors()[0].score, 100);
}

// A parking stop outside the stop window: judged only after the car has stood long enough.
TEST_F(StepJudging, ParkingStopOutsideTheWindowWaitsForTheStandingTime) {
  step->step_type = StepType::LinePark;
  step->stop_then_check = true;
  When().trigger_func = TriggerFunc::Near;
  When().trigger_part = TriggerPart::车头;
  When().error_action = 2;
  When().error_score = 10;
  Prev().completed = true;
  runtime->step_trigger = line;
  runtime->brake_and_parked = true;
  runtime->driving_stopped = true;
  runtime->last_stop_time = engine::Time::UnscaledTime();
  PlaceCar(7.0f);  // 1 m short of the line
  runtime->CheckStep(false);
  EXPECT_FALSE(When().completed);
  world_.Step(110);  // 2.2 s at 20 ms
  runtime->CheckStep(false);
  EXPECT_TRUE(When().completed);
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{step->GetErrorName()});
  EXPECT_FALSE(runtime->waiting_success);
}

// A parking stop outside the target whose failure neither resets nor keeps the step open
// still moves the session on to the next step, with the deduction its action gives.
TEST_F(StepJudging, ParkingFailureWithoutResetMovesOn) {
  struct Case {
    const char* name;
    StepType type;
    TriggerFunc func;
    int action;
    std::size_t errors;
  };
  const std::vector<Case> cases = {
      {"bay, no action", StepType::BoxePark, TriggerFunc::Contain, 0, 0},
      {"bay, deduction", StepType::BoxePark, TriggerFunc::Contain, 2, 1},
      {"stop window, no action", StepType::LinePark, TriggerFunc::Near, 0, 0},
      {"stop window, deduction", StepType::LinePark, TriggerFunc::Near, 2, 1},
  };
  auto next = std::make_shared<TeachingStep>();
  next->step_type = StepType::UserStep;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Errors().clear();
    runtime->steps = {step, next};
    runtime->step = step;
    runtime->step_index = 0;
    runtime->waiting_success = runtime->waiting_car_move = runtime->waiting_speak = false;
    step->step_type = c.type;
    step->stop_then_check = true;
    When() = TriggerCond{};
    When().trigger_func = c.func;
    When().trigger_part = c.type == StepType::BoxePark ? TriggerPart::车身 : TriggerPart::车头;
    When().error_action = c.action;
    When().error_score = 10;
    Prev().completed = true;
    runtime->step_trigger = c.type == StepType::BoxePark ? bay : line;
    runtime->brake_and_parked = runtime->driving_stopped = true;
    runtime->last_stop_time = engine::Time::UnscaledTime() - 5.0f;
    PlaceCar(5.0f);  // short of both the line and the bay
    runtime->CheckStep(false);
    EXPECT_TRUE(When().completed);
    EXPECT_EQ(Errors().size(), c.errors);
    world_.Step(3);
    EXPECT_EQ(runtime->step_index, 1) << "the session left the failed step";
    EXPECT_EQ(runtime->step, next);
  }
}

// A stop past the limit line that keeps the step open takes its deduction once per stop.
TEST_F(StepJudging, KeptOpenParkingFailureScoredOncePerStop) {
  step->step_type = StepType::LinePark;
  step->stop_then_check = true;
  When().trigger_func = TriggerFunc::BiggerThan;
  When().trigger_part = TriggerPart::车头;
  When().distance = 10;
  When().error_action = 2;
  When().error_score = 10;
  Prev().completed = true;
  runtime->step_trigger = line;
  runtime->brake_and_parked = true;
  runtime->driving_stopped = true;
  PlaceCar(7.0f);  // stopped 1 m short of the line: not met
  for (int frame = 0; frame < 5; ++frame) runtime->CheckStep(false);
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{step->GetErrorName()});
  EXPECT_FALSE(When().completed);  // the car may still drive on
  runtime->OnStopRecover();        // moves off, stops again
  runtime->CheckStep(false);
  EXPECT_EQ(Errors().size(), 2u);
}

// A stop inside the window but off the line by more than half the tolerance costs the
// distance score.
TEST_F(StepJudging, StopLineDistanceDeduction) {
  step->step_type = StepType::LinePark;
  step->stop_then_check = true;
  When().trigger_func = TriggerFunc::Near;
  When().trigger_part = TriggerPart::车头;
  When().tolerance_min = 30;
  When().distance_score = 10;
  Prev().completed = true;
  runtime->step_trigger = line;
  runtime->brake_and_parked = true;
  runtime->driving_stopped = true;
  runtime->last_stop_time = engine::Time::UnscaledTime() - 5.0f;
  PlaceCar(7.75f);  // 25 cm short: inside the window, beyond 15 cm
  runtime->CheckStep(false);
  EXPECT_TRUE(When().completed);
  EXPECT_TRUE(runtime->waiting_success);
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"距离停车线大于30厘米"});

  Errors().clear();
  When().completed = false;
  runtime->waiting_success = false;
  runtime->waiting_car_move = false;
  PlaceCar(7.9f);  // 10 cm short
  runtime->CheckStep(false);
  EXPECT_TRUE(When().completed);
  EXPECT_TRUE(Errors().empty());
}

// A step read without condition records is judged as one with empty conditions.
TEST_F(StepJudging, MissingConditionRecordsAreSafe) {
  step->when_condition.reset();
  step->prev_condition.reset();
  runtime->step_trigger = line;
  float d = 0.0f;
  EXPECT_FALSE(runtime->CheckWhenTrigger(d));
  EXPECT_FALSE(runtime->CheckStepFailed());
  EXPECT_FALSE(runtime->CheckBeforeTrigger());
  runtime->step_trigger = nullptr;
  EXPECT_FALSE(runtime->CheckWhenTrigger(d));
}

// ---- states ------------------------------------------------------------------------------

class StateJudging : public s2test::JudgingTest {
 protected:
  /// A state on the car's right side, against a 2 cm line along the lane at x.
  std::shared_ptr<TeachingState> SideState(TriggerFunc func, float x, std::vector<float> options,
                                           float distance = 30.0f, int action = 2) {
    auto& line = Registered(next_id, "边线", {x, 0, 0}, {0.02f, 1, 20});
    (void)line;
    auto state = std::make_shared<TeachingState>();
    state->trigger_id = next_id++;
    state->condition->trigger_func = func;
    state->condition->trigger_part = TriggerPart::车右;
    state->condition->distance = distance;
    state->condition->error_action = action;
    state->condition->use_multi_dis = !options.empty();
    for (const float d : options) {
      auto option = std::make_shared<DistanceOption>();
      option->distance = d;
      state->distance_options.push_back(AnyObject::Share(option));
    }
    return state;
  }
  std::int32_t next_id = 7001;
};

// Graded distances: d is the gap from the car's right side to the line's near face.
TEST_F(StateJudging, DistanceOptionsPickTheGrade) {
  struct Case {
    const char* name;
    TriggerFunc func;
    float gap_cm;
    std::vector<float> options;
    bool violated;
    float option;  // 0: none
  };
  const std::vector<Case> cases = {
      {"bigger: 25 cm over 10/20/30", TriggerFunc::BiggerThan, 25, {30, 10, 20}, true, 20},
      {"bigger: 5 cm, under every grade", TriggerFunc::BiggerThan, 5, {30, 10, 20}, false, 0},
      {"bigger: 45 cm, over every grade", TriggerFunc::BiggerThan, 45, {30, 10, 20}, true, 30},
      {"bigger without grades: 35 over 30", TriggerFunc::BiggerThan, 35, {}, true, 0},
      {"bigger without grades: 25", TriggerFunc::BiggerThan, 25, {}, false, 0},
      {"less: 15 cm over the line picks 20", TriggerFunc::LessThan, -15, {10, 20}, true, 20},
      {"less: 25 cm over, beyond every grade", TriggerFunc::LessThan, -25, {10, 20}, false, 0},
      {"less without grades: 20 short of 30", TriggerFunc::LessThan, 20, {}, true, 0},
      {"less without grades: the line passed", TriggerFunc::LessThan, -5, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The near face sits 1 cm before the line's centre, whichever side the car is on.
    const float centre = 0.9f + (c.gap_cm + (c.gap_cm >= 0 ? 1.0f : -1.0f)) / 100.0f;
    runtime->step_states = {SideState(c.func, centre, c.options)};
    runtime->SetStateTriggers(false);
    ASSERT_EQ(runtime->state_triggers->size(), 1u);
    std::shared_ptr<DistanceOption> option;
    EXPECT_EQ(runtime->CheckStateTrigger(runtime->state_triggers->front(), option), c.violated);
    EXPECT_EQ(option ? option->distance : 0.0f, c.option);
  }
}

TEST_F(StateJudging, StatesWithoutTriggerOrGradesSwitchedOffAreTrimmed) {
  auto unknown = std::make_shared<TeachingState>();
  unknown->trigger_id = 424242;  // not in the registry
  auto none = std::make_shared<TeachingState>();
  none->trigger_id = 0;
  auto graded = SideState(TriggerFunc::BiggerThan, 1.5f, {10, 20});
  graded->condition->use_multi_dis = false;  // grades switched off: dropped from the data
  runtime->step_states = {unknown, none, graded};
  runtime->SetStateTriggers(false);
  ASSERT_EQ(runtime->state_triggers->size(), 1u);
  EXPECT_TRUE(runtime->state_triggers->front().distance_options.empty());
  EXPECT_TRUE(graded->distance_options.empty());
}

TEST_F(StateJudging, WheelOnTheLineNamesTheLine) {
  Registered(8001, "左边线", {-0.8f, 0, 0}, {0.3f, 1, 20});
  auto state = std::make_shared<TeachingState>();
  state->trigger_id = 8001;
  state->condition->trigger_func = TriggerFunc::Contact;
  state->condition->trigger_part = TriggerPart::任意轮;
  state->condition->error_action = 2;
  runtime->step_states = {state};
  runtime->SetStateTriggers(false);
  bool reset = true;
  EXPECT_TRUE(runtime->CheckStateTriggers(reset));
  EXPECT_FALSE(reset);
  EXPECT_EQ(runtime->error_state_index, 0);
  EXPECT_EQ(runtime->error_content, "车轮压左边线");
  EXPECT_TRUE(runtime->remind_error);

  state->condition->error_score = 5;
  EXPECT_TRUE(runtime->CheckStateTriggers(reset));
  EXPECT_EQ(runtime->error_content, "车轮压左边线,扣5[分:芬]。");

  PlaceCar(0.0f, 2.0f);  // every wheel off the line
  EXPECT_FALSE(runtime->CheckStateTriggers(reset));
  EXPECT_EQ(runtime->error_state_index, -1);
}

// A reset state on a stop-then-check step waits for the stop for distance functions only.
TEST_F(StateJudging, ResetStateOnAStopStepWaitsForTheStop) {
  step->stop_then_check = true;
  auto far = SideState(TriggerFunc::BiggerThan, 1.5f, {}, 30.0f, 1);
  runtime->step_states = {far};
  runtime->SetStateTriggers(false);
  bool reset = false;
  EXPECT_FALSE(runtime->CheckStateTriggers(reset));  // still moving
  runtime->brake_and_parked = true;
  EXPECT_TRUE(runtime->CheckStateTriggers(reset));
  EXPECT_TRUE(reset);

  runtime->brake_and_parked = false;
  Registered(8002, "库角", {0.9f, 0, 0}, {0.3f, 1, 1});
  auto kerb = std::make_shared<TeachingState>();
  kerb->trigger_id = 8002;
  kerb->condition->trigger_func = TriggerFunc::Contact;
  kerb->condition->trigger_part = TriggerPart::车右;
  kerb->condition->error_action = 1;
  runtime->step_states = {kerb};
  runtime->SetStateTriggers(false);
  EXPECT_TRUE(runtime->CheckStateTriggers(reset));  // contact resets at once
  EXPECT_TRUE(reset);
}

// A failed state is on the error list whichever way the learner is put back.
TEST_F(StateJudging, StateResetWithoutReplayRecordsTheFailure) {
  runtime->school_data.practice_cond.enable_playback = false;
  runtime->driving_start_checked = true;
  Registered(8003, "边线", {0.9f, 0, 0}, {0.3f, 1, 20});
  auto state = std::make_shared<TeachingState>();
  state->trigger_id = 8003;
  state->condition->trigger_func = TriggerFunc::Contact;
  state->condition->trigger_part = TriggerPart::车右;
  state->condition->error_action = 1;
  runtime->step_states = {state};
  runtime->SetStateTriggers(false);
  EXPECT_TRUE(runtime->CheckState());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].error, "碰触边线");
  EXPECT_EQ(Errors()[0].score, 100);
}

// A touching deduction is made once per contact, not at every frame of it.
TEST_F(StateJudging, TouchDeductionOncePerContact) {
  runtime->driving_start_checked = true;
  runtime->waiting_speak = true;  // a prompt speaks: the error goes to the line, no reset
  Registered(8004, "边线", {0.9f, 0, 0}, {0.3f, 1, 20});
  auto state = std::make_shared<TeachingState>();
  state->trigger_id = 8004;
  state->error_name = "压边线";
  state->condition->trigger_func = TriggerFunc::Contact;
  state->condition->trigger_part = TriggerPart::车右;
  state->condition->error_action = 3;
  state->condition->error_score = 10;
  runtime->step_states = {state};
  runtime->SetStateTriggers(false);
  for (int frame = 0; frame < 5; ++frame) runtime->CheckState();
  EXPECT_EQ(Errors().size(), 1u);
  PlaceCar(0.0f, -3.0f);  // off the line
  runtime->CheckState();
  PlaceCar(0.0f, 0.0f);  // and on it again
  runtime->CheckState();
  EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"压边线", "压边线"}));
  EXPECT_EQ(runtime->user_score, 80);
}

}  // namespace
