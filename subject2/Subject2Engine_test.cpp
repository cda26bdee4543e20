/*
 * Checks the gear rule and the session's judgements of stalls, starting in gear, standstill,
 * rolling back and driving off the wrong way. The gear rule takes plain values; the other tests
 * write the drivetrain state and the values the runtime remembers, then call a check, because
 * power, gear and movement are judged by what changed between calls. Outcomes show in the return
 * value, the error list, the score and the step index. Gears count 0 reverse, 1 neutral, 2 first,
 * 3 second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subject2/GearRule.h"
#include "subject2/testing/JudgingRig.h"

namespace {

// Targets 0 to 3 ask for first, second, a forward gear and reverse; another number, such as 7 or
// -1, accepts the gear that is in and leaves the text alone. The reminder is filled in even when
// the right gear is engaged, so only the return value tells whether to show it.
TEST(GearRule, TargetGearsAndTheirReminders) {
  struct Case {
    int target;
    bool automatic;
    int gear;
    bool engaged;
    const char* remind;  // "" leaves the text unchanged
  };
  const std::vector<Case> cases = {
      {0, false, 2, true, "请保持一挡行驶"},
      {0, false, 3, false, "请保持一挡行驶"},
      {0, true, 3, false, "请保持前进挡行驶"},
      {1, false, 3, true, "请保持二挡行驶"},
      {1, true, 2, false, "请保持前进挡行驶"},
      {2, false, 4, true, "请保持前进挡行驶"},
      {2, false, 1, false, "请保持前进挡行驶"},
      {3, false, 0, true, "请保持倒挡行驶"},
      {3, true, 2, false, "请保持倒挡行驶"},
      {7, false, 0, true, ""},
      {-1, true, 1, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target << " gear " << c.gear << " auto "
                                    << c.automatic);
    std::string remind = "unchanged";
    EXPECT_EQ(GearRule::IsTarget(c.target, c.automatic, c.gear, remind), c.engaged);
    EXPECT_EQ(remind, *c.remind != '\0' ? std::string(c.remind) : std::string("unchanged"));
  }
}

// A manual gearbox is judged by its gear, an automatic one by its lever: target 0 in gear 2 passes
// at lever 4 and fails at lever 2. Target 5 fails here, whereas IsTarget accepts numbers outside 0
// to 3.
TEST(GearRule, DirectionOfTheNextStep) {
  struct Case {
    int target;
    bool automatic;
    int gear;
    int lever;
    bool way;
  };
  const std::vector<Case> cases = {
      {0, false, 2, 0, true},  {2, false, 5, 0, true},  {1, false, 1, 0, false}, {3, false, 0, 0, true},
      {3, false, 2, 0, false}, {0, true, 2, 4, true},   {0, true, 2, 2, false},  {3, true, 0, 2, true},
      {3, true, 0, 4, false},  {5, false, 2, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target << " gear " << c.gear << " lever " << c.lever);
    EXPECT_EQ(GearRule::PointsTheWay(c.target, c.automatic, c.gear, c.lever), c.way);
  }
}

class EngineChecks : public s2test::JudgingTest {
 protected:
  void Engine(bool on) { drivetrain->engine_inout.enginePowerOn = on ? 1 : 0; }
};

// At 0.5 m into the step a stall is a failed start; at 5 m it is a stall on the way, but only if
// the car has moved off. An automatic gearbox or a stall score of 0 costs nothing, yet the car
// still counts as stopped.
TEST_F(EngineChecks, StallsByWhereTheyHappen) {
  struct Case {
    const char* name;
    bool automatic;
    float driven_m;
    bool moved_off;
    int stall_score;
    const char* error;  // "" no deduction
  };
  const std::vector<Case> cases = {
      {"automatic: free", true, 0.5f, true, 10, ""},
      {"manual under 1 m", false, 0.5f, false, 10, "起步熄火"},
      {"manual on the way", false, 5.0f, true, 10, "中途熄火"},
      {"manual, 5 m without a move-off", false, 5.0f, false, 10, ""},
      {"stall scoring off", false, 0.5f, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Errors().clear();
    InputMapping::autoClutch = c.automatic;
    runtime->school_data.stall_score = c.stall_score;
    runtime->distance_from_step = c.driven_m;
    runtime->driving_start_checked = c.moved_off;
    runtime->waiting_speak = false;
    Engine(true);
    runtime->last_engine_on = true;
    EXPECT_FALSE(runtime->CheckPower());
    Engine(false);
    EXPECT_TRUE(runtime->CheckPower());  // the edge, once
    EXPECT_FALSE(runtime->CheckPower());
    const std::vector<std::string> expected =
        *c.error != '\0' ? std::vector<std::string>{c.error} : std::vector<std::string>{};
    EXPECT_EQ(ErrorTexts(), expected);
    EXPECT_TRUE(runtime->driving_stopped);
  }
}

// The engine started more than 0.5 s after a gear went in fails and restarts the session.
TEST_F(EngineChecks, EngineStartedInGear) {
  runtime->school_data.stall_score = 0;  // switching off between the tries is no stall here
  Engine(false);
  runtime->last_engine_on = false;
  drivetrain->engine_inout.gear = 1;
  // Must differ from the gear set next, or CheckGear sees no change and the clock does not start.
  runtime->last_gear = 1;
  drivetrain->engine_inout.gear = 2;
  runtime->CheckGear(false);  // first gear in: the clock starts
  world_.Step(15);            // 0.3 s
  Engine(true);
  EXPECT_FALSE(runtime->CheckPower());
  EXPECT_TRUE(Errors().empty());

  Engine(false);
  // Takes in the switch-off; otherwise the runtime still remembers a running engine and the second
  // start is no edge.
  runtime->CheckPower();
  world_.Step(15);  // 0.6 s after the gear
  Engine(true);
  EXPECT_TRUE(runtime->CheckPower());
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"带档打火"});
  EXPECT_EQ(runtime->reset_pipeline_rank, 1);
}

TEST_F(EngineChecks, CreepingNeitherStopsNorMovesOff) {
  runtime->driving_start_checked = true;
  runtime->last_move_speed = 0.05f;
  drivetrain->engine_inout.velo = 0.05f;  // between the stop (0.01) and start (0.1) speeds
  runtime->driving_stopped = false;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(runtime->CheckCarStop());
  EXPECT_FALSE(runtime->driving_stopped);
  drivetrain->engine_inout.velo = 0.005f;
  runtime->CheckCarStop();
  EXPECT_TRUE(runtime->driving_stopped);
  drivetrain->engine_inout.velo = 0.05f;
  for (int i = 0; i < 10; ++i) runtime->CheckCarStop();
  EXPECT_TRUE(runtime->driving_stopped);
}

// Rolling back on the slope: 20 cm costs the slip score once; beyond 30 cm the car is taken
// away and the session starts over.
TEST_F(EngineChecks, HillSlip) {
  runtime->slip_step = step;
  runtime->school_data.slip_score = 5;
  PlaceCar(10.0f);
  runtime->reference_slip_pos = {0, 0, 10.0f};
  PlaceCar(9.8f);
  EXPECT_FALSE(runtime->CheckSlip());
  PlaceCar(9.75f);
  EXPECT_FALSE(runtime->CheckSlip());
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"半坡上溜车20厘米"});
  // 20 cm and 25 cm back share one deduction: 100 - 5 = 95.
  EXPECT_EQ(runtime->user_score, 95);

  // 31 cm back passes the second limit, which adds its own entry and clears slip_step.
  PlaceCar(9.69f);
  EXPECT_TRUE(runtime->CheckSlip());
  EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"半坡上溜车20厘米", "半坡上溜车大于30厘米"}));
  EXPECT_FALSE(runtime->slip_step);
  EXPECT_EQ(holder->brake, 1.0f);  // taken from the learner: held on the brake
}

// The reference follows the car uphill from 10 to 11, so 10.85 is 15 cm back; against the old
// reference it would be 85 cm ahead and cost nothing.
TEST_F(EngineChecks, MovingUpTheSlopeMovesTheReference) {
  runtime->slip_step = step;
  runtime->reference_slip_pos = {0, 0, 10.0f};
  PlaceCar(11.0f);
  runtime->CheckSlip();
  PlaceCar(10.85f);  // 15 cm back from the highest point
  runtime->CheckSlip();
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"半坡上溜车15厘米"});
}

// Driving forward again after a stop in a reverse-into-bay step fails the step: "倒库不入"
// while the car still touches the bay, else "不按规定路线行驶".
TEST_F(EngineChecks, ForwardAfterAStopInAReverseStep) {
  struct Case {
    bool in_bay;
    const char* error;
  };
  for (const Case c : {Case{true, "倒库不入"}, Case{false, "不按规定路线行驶"}}) {
    SCOPED_TRACE(c.error);
    Errors().clear();
    TriggerCheck& bay = Region("bay", {0, 0, c.in_bay ? 0.0f : 50.0f}, {3, 1, 6});
    Car("body", "Player", {0, 0.5f, 0}, {1.8f, 1.0f, 4.4f});
    world_.Step(2);
    step->step_type = StepType::BoxePark;
    step->target_gear = 3;
    runtime->step_trigger = &bay;
    runtime->step_index = 0;
    runtime->midstop_step = 0;
    runtime->driving_stopped = true;
    runtime->last_stop_time = engine::Time::UnscaledTime() - 5.0f;
    runtime->last_move_speed = 0.0f;
    drivetrain->engine_inout.gear = 2;  // first gear: the wrong way for this step
    drivetrain->engine_inout.velo = 0.5f;
    drivetrain->engine_inout.velocity.z = 0.5f;
    bool failed = false;
    // Allows the move-off a few calls to be judged and ends at the first failure, so later calls
    // cannot add another entry.
    for (int frame = 0; frame < 5 && !failed; ++frame) failed = runtime->CheckCarStop();
    EXPECT_TRUE(failed);
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{c.error});
    EXPECT_EQ(runtime->step_index, -1);
    // Both cases share one scene; without this the first bay would still stand around the car in
    // the second.
    engine::Object::DestroyImmediate(bay.Owner());
  }
}

}  // namespace
