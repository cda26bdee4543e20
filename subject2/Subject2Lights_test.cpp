/*
 * Checks light judging in two layers: tables of cases for the lamp comparisons LightsOpen and
 * LightRight, then fixture tests on a live runtime. The fixture tests fill in a light condition,
 * open a judgement with NotifyTurnLight, change lamps or let frames pass, and call
 * CheckLightsAction or CheckLightsResult themselves. The outcome is read from lights_action_step,
 * the error texts and the score. In these tests lights_action_step is -1 while nothing was
 * operated, 0 once operated, 1 after switching off too early and 2 after a wrong operation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subject2/LightRule.h"
#include "subject2/testing/JudgingRig.h"

namespace {

// Takes pointers to members, so a case names just the lamps that are on and the others keep their
// LightsState defaults.
LightsState Lamps(std::initializer_list<bool LightsState::*> on) {
  LightsState state;
  for (bool LightsState::*lamp : on) state.*lamp = true;
  return state;
}

// The type is a sum of bits: 5 is left (4) plus low beam (1). Low beam alone must match exactly,
// so high beam on as well fails, yet type 5 passes with only the left indicator on.
TEST(LightRule, WantedLampsMatch) {
  struct Case {
    const char* name;
    int type;
    LightsState now;
    // Passed beside the lamp state, not worked out from it: the two rows of type 0 have the same
    // empty state, and this flag alone turns the result from true to false.
    bool all_off;
    bool open;
  };
  const std::vector<Case> cases = {
      {"left wanted, left on", 4, Lamps({&LightsState::LeftLightOn}), false, true},
      {"left with low beam wanted, only left on", 5, Lamps({&LightsState::LeftLightOn}), false, true},
      {"right wanted, left on", 8, Lamps({&LightsState::LeftLightOn}), false, false},
      {"all off wanted and off", 0, LightsState{}, true, true},
      {"all off wanted, wiper on", 0, LightsState{}, false, false},
      {"low beam exactly", 1, Lamps({&LightsState::NearLightOn}), false, true},
      {"low beam wanted, high on as well", 1, Lamps({&LightsState::NearLightOn, &LightsState::FarLightOn}),
       false, false},
      {"alternating: high beam not compared", 32 | 1,
       Lamps({&LightsState::NearLightOn, &LightsState::FarLightOn}), false, true},
      {"fog and clearance", 64 | 16, Lamps({&LightsState::FogLightOn, &LightsState::ClearLightOn}), false,
       true},
      {"hazard wanted, fog on too", 128, Lamps({&LightsState::DoubleLightOn, &LightsState::FogLightOn}),
       false, false},
  };
  for (const Case& c : cases) {
    // Every row shares one expectation, so the trace is what tells which row failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LightRule::LightsOpen(c.type, c.now, c.all_off), c.open);
  }
}

// LightRight compares two moments, so a lamp already on before, or one switched off since, is no
// mistake. Types 4 and 8 reject the opposite indicator, while the combined type 5 passes even with
// the right one on.
TEST(LightRule, OnlyTheWantedIndicatorMayBeTouched) {
  struct Case {
    const char* name;
    int type;
    LightsState before;
    LightsState now;
    bool right;
  };
  const std::vector<Case> cases = {
      {"left switched on", 4, {}, Lamps({&LightsState::LeftLightOn}), true},
      {"right switched on for a left turn", 4, {}, Lamps({&LightsState::RightLightOn}), false},
      {"left switched on for a right turn", 8, {}, Lamps({&LightsState::LeftLightOn}), false},
      {"horn for a right turn", 8, {}, Lamps({&LightsState::HornPressed}), false},
      {"wiper for a left turn", 4, {}, Lamps({&LightsState::WiperStateOn}), false},
      {"low beam already on before", 4, Lamps({&LightsState::NearLightOn}),
       Lamps({&LightsState::NearLightOn}), true},
      {"low beam switched off", 4, Lamps({&LightsState::NearLightOn}), LightsState{}, true},
      {"other types are never wrong", 5, {}, Lamps({&LightsState::RightLightOn}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LightRule::LightRight(c.type, c.before, c.now), c.right);
  }
}

// Turns the rig's current step into a light step with a freshly reset condition, so each test sets
// only the fields it is about.
class LightSteps : public s2test::JudgingTest {
 protected:
  LightSteps() {
    step->step_type = StepType::LightStep;
    step->light_condition.Reset();
    step->light_condition.speech_id = 0;
    // A second step for the light step's completion to move on to.
    auto next = std::make_shared<TeachingStep>();
    next->name = "next";
    runtime->steps.push_back(next);
  }
  LightenCond& Light() { return step->light_condition; }
  // A frame lasts 20 ms: Frames(2) is 40 ms and Frames(130) is 2.6 s.
  void Frames(int n) { world_.Step(n); }
};

// An indicator switched off: not judged within 0.1 s, judged before its keep time.
TEST_F(LightSteps, IndicatorOffTooEarly) {
  Light().light_type = 4;
  Light().keep_time = 3.0f;
  Light().act_score = 10;
  lamps->states.turnLeftLightsOn = true;
  runtime->NotifyTurnLight();
  EXPECT_EQ(runtime->lights_action_step, 0);  // on before the instruction: operated
  EXPECT_TRUE(Light().completed);

  Frames(2);  // 40 ms
  lamps->states.turnLeftLightsOn = false;
  runtime->CheckLightsAction();
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(runtime->lights_action_step, 0);

  // Ten more frames make 240 ms since the instruction: past the 0.1 s grace but far short of the 3
  // s keep time. The error costs act_score, so 100 - 10 leaves 90.
  Frames(10);
  runtime->CheckLightsAction();
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"打开转向灯后关闭太早"});
  EXPECT_EQ(runtime->lights_action_step, 1);
  EXPECT_EQ(runtime->user_score, 90);
}

TEST_F(LightSteps, WrongIndicatorIsAnOperationError) {
  Light().light_type = 8;
  Light().act_score = 10;
  // No lamp is on yet, so the judgement opens at -1 and the next lamp change decides it.
  runtime->NotifyTurnLight();
  EXPECT_EQ(runtime->lights_action_step, -1);
  lamps->states.turnLeftLightsOn = true;
  runtime->CheckLightsAction();
  EXPECT_EQ(runtime->lights_action_step, 2);
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"打转向灯操作错误"});
  runtime->CheckLightsAction();  // closed: judged once
  EXPECT_EQ(Errors().size(), 1u);
}

// Never operated, without a close region: judged 2.5 s after the instruction.
TEST_F(LightSteps, IndicatorNeverSwitchedOn) {
  Light().light_type = 4;
  Light().act_score = 10;
  runtime->NotifyTurnLight();
  runtime->CheckLightsResult();
  EXPECT_TRUE(Errors().empty());
  // 130 frames are 2.6 s, just over the 2.5 s limit; the call before them shows that nothing is
  // judged early.
  Frames(130);
  runtime->CheckLightsResult();
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"未打转向灯"});
  // The judgement is closed by clearing lights_step, while completed stays false because the lamp
  // was never operated.
  EXPECT_FALSE(runtime->lights_step);
  EXPECT_FALSE(Light().completed);
}

// Alternating beams: counted flash-to-pass switch-ons, judged at the close region.
TEST_F(LightSteps, AlternatingBeamsNeedTwoFlashes) {
  Registered(9001, "关灯区", {0, 0, 0}, {4, 1, 8});  // the car's front is inside it
  for (const int flashes : {1, 2}) {
    SCOPED_TRACE(flashes);
    Errors().clear();
    Light().light_type = 32;
    Light().close_trigger = 9001;
    Light().act_score = 10;
    // Each round must begin without an open judgement, because NotifyTurnLight keeps one that is
    // already there.
    runtime->lights_step = nullptr;
    runtime->NotifyTurnLight();
    ASSERT_EQ(runtime->lights_action_step, 0);  // all other lamps off: operated at once
    // The check runs after both the on and the off state, so that two passes are seen as two
    // separate switch-ons and not as one long flash.
    for (int i = 0; i < flashes; ++i) {
      lamps->states.cautionLightOn = true;
      runtime->CheckLightsAction();
      lamps->states.cautionLightOn = false;
      runtime->CheckLightsAction();
    }
    runtime->CheckLightsResult();
    const std::vector<std::string> expected =
        flashes == 1 ? std::vector<std::string>{"没有按要求打交替远近光灯"} : std::vector<std::string>{};
    EXPECT_EQ(ErrorTexts(), expected);
    EXPECT_FALSE(runtime->lights_step);
  }
}

TEST_F(LightSteps, HornOnlyConditionWaitsForTheHorn) {
  Light().light_type = 0;
  Light().need_horn = true;
  lamps->states.nearLightsOn = true;  // lamps do not matter for a horn-only condition
  runtime->NotifyTurnLight();
  runtime->CheckLightsAction();
  EXPECT_EQ(runtime->lights_action_step, -1);
  holder->horn = true;
  runtime->CheckLightsAction();
  EXPECT_EQ(runtime->lights_action_step, 0);
  EXPECT_TRUE(runtime->horn_actioned);
}

// A light step reached while another light judgement is open is passed over, not left
// waiting for an instruction that never comes.
TEST_F(LightSteps, SecondLightStepMovesOnWhileTheFirstIsJudged) {
  Light().light_type = 4;
  runtime->NotifyTurnLight();
  ASSERT_EQ(runtime->lights_step, step);
  auto second = std::make_shared<TeachingStep>();
  second->step_type = StepType::LightStep;
  second->light_condition.Reset();
  second->light_condition.light_type = 8;
  // The new list needs a step after the second one, so that passing it over has somewhere to go.
  runtime->steps = {second, std::make_shared<TeachingStep>()};
  runtime->step = second;
  // Set by hand so that finding it false afterwards proves NotifyTurnLight used up the success.
  runtime->waiting_success = true;
  runtime->NotifyTurnLight();
  EXPECT_EQ(runtime->lights_step, step);  // the first judgement is kept
  EXPECT_FALSE(second->light_condition.completed);
  EXPECT_FALSE(runtime->waiting_success);  // and the session moves on
}

}  // namespace
