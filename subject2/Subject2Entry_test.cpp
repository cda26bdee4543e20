/*
 * Checks the prompt texts and what the session does as the car reaches things: braking zones, a
 * field's entry, the move-off, the belt check and collisions. Apart from the text test, the tests
 * call the runtime's checks directly instead of driving the car there. Zones and fields are found
 * by id, so a region registered in the scene and its entry in the shared TeachingData must carry
 * the same number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/context/RuntimeApplication.h"
#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/teaching/SubjectData.h"
#include "persistence/teaching/SubjectField.h"
#include "subject2/PromptText.h"
#include "subject2/testing/JudgingRig.h"

namespace {

// A place may repeat or come out of order. "{2}" with one argument, "{x}" and an unclosed brace
// are copied as they stand rather than treated as errors.
TEST(PromptText, FillsNumberedPlaces) {
  EXPECT_EQ(PromptText::Fill("{0},扣{1}[分:芬]。", {"车轮压线", "5"}), "车轮压线,扣5[分:芬]。");
  EXPECT_EQ(PromptText::Fill("{1}{0}{1}", {"a", "b"}), "bab");
  EXPECT_EQ(PromptText::Fill("{2} and {x} and {", {"a"}), "{2} and {x} and {");
  EXPECT_EQ(PromptText::Number(20.0f), "20");
  EXPECT_EQ(PromptText::Number(0.5f), "0.5");
  EXPECT_EQ(PromptText::Number(-3.0f), "-3");
}

class EntryChecks : public s2test::JudgingTest {
 protected:
  // The flag is static and outlives the fixture, so the destructor has to put it back for the
  // tests that follow.
  EntryChecks() { RuntimeApplication::IsPlaying = true; }
  ~EntryChecks() override { RuntimeApplication::IsPlaying = false; }

  /// A braking zone region: a placed entity named with the braking prefix.
  TriggerCheck& BrakingZone(std::int32_t id, float z) {
    TriggerCheck& zone = Registered(id, "刹车触发器", {0, 0, z}, {4, 1, 1});
    auto& item = zone.Owner().AddComponent<PrefabItem>();
    item.NamePrefix = "刹车触发器";
    auto& entity = zone.Owner().AddComponent<RuntimeEntity>();
    entity.InstanceId = id;
    entity.prefabItem = &item;
    BrakingCond condition;
    condition.trigger = id;
    condition.score = 10;
    condition.distance = 5.0f;
    auto& data = *TeachingData::Instance();
    // The list is optional and is created by the first zone. The order of adding matters:
    // global_brake_index is the position in this list, 0 for the first zone and 1 for the second.
    if (!data.braking_conditions) data.braking_conditions.emplace();
    data.braking_conditions->push_back(condition);
    return zone;
  }

  /// Drives the braking watch over distance metres with the brake at brake.
  void Drive(float distance, float brake) {
    holder->brakeInput = brake;
    // Moves in half metres with a check after each, so Drive(6, 0) makes 12 checks and passes the
    // 5 m limit.
    for (float d = 0; d < distance; d += 0.5f) {
      runtime->distance_from_step += 0.5f;
      runtime->CheckBraking();
    }
  }
};

// Each braking zone is judged afresh: braking in the first does not pass the second.
TEST_F(EntryChecks, EveryBrakingZoneNeedsItsOwnBraking) {
  TriggerCheck& first = BrakingZone(9101, 20);
  TriggerCheck& second = BrakingZone(9102, 40);
  runtime->OnTriggerCheck(first);
  EXPECT_EQ(runtime->global_brake_index, 0);
  Drive(2.0f, 0.5f);
  // Together 6 m, past the limit of 5: the braking in the first 2 m counts, so the watch closes
  // (-1) without a deduction.
  Drive(4.0f, 0.0f);
  EXPECT_EQ(runtime->global_brake_index, -1);
  EXPECT_TRUE(Errors().empty());

  runtime->OnTriggerCheck(second);
  EXPECT_EQ(runtime->global_brake_index, 1);
  // No braking over 6 m costs this zone's 10 points: 100 - 10 = 90.
  Drive(6.0f, 0.0f);
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"没有在规定距离内刹车减速"});
  EXPECT_EQ(runtime->user_score, 90);

  runtime->OnTriggerCheck(second);  // a zone fires once
  EXPECT_EQ(runtime->global_brake_index, -1);
  Drive(6.0f, 0.0f);
  EXPECT_EQ(Errors().size(), 1u);
}

// Tag 0 admits both gearboxes, 1 only the manual and 2 only the automatic. A refused field leaves
// the session waiting.
TEST_F(EntryChecks, FieldsAreEnteredByGearbox) {
  struct Case {
    bool automatic;
    int usage_tag;
    bool entered;
  };
  const std::vector<Case> cases = {{false, 0, true}, {false, 1, true}, {false, 2, false},
                                   {true, 0, true},  {true, 1, false}, {true, 2, true}};
  Registered(9201, "入口", {0, 0, 0}, {4, 1, 8});  // the car stands in it
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "automatic " << c.automatic << " tag " << c.usage_tag);
    InputMapping::autoClutch = c.automatic;
    auto field = std::make_shared<SubjectField>();
    field->enter_trigger = 9201;
    field->usage_tag = c.usage_tag;
    auto field_step = std::make_shared<TeachingStep>();
    field_step->trigger_id = 9299;
    field->steps.push_back(AnyObject::Share(field_step));
    auto subject = std::make_shared<SubjectData>();
    subject->subject_fields.push_back(field);
    // Replaces the list left by the previous case, so only this case's field can be entered.
    TeachingData::Instance()->subjects.emplace();
    TeachingData::Instance()->subjects->push_back(subject);
    runtime->waiting_field = true;
    EXPECT_EQ(runtime->CheckEnterField(), c.entered);
    EXPECT_EQ(runtime->waiting_field, !c.entered);
    EXPECT_EQ(runtime->active_field == field, c.entered);
    runtime->active_field = nullptr;
  }
}

// Speed and clutch are the same in both calls; only the change from gear 1 to 2 turns the rolling
// into a move-off.
TEST_F(EntryChecks, RollingInNeutralIsNoMoveOff) {
  drivetrain->engine_inout.clutchPoint = 0.4f;
  holder->clutchInput = 0.0f;
  drivetrain->engine_inout.velo = 1.0f;
  drivetrain->engine_inout.gear = 1;
  runtime->last_engine_on = true;
  runtime->last_move_speed = 1.0f;
  runtime->CheckCommon();
  EXPECT_FALSE(runtime->driving_start_checked);
  drivetrain->engine_inout.gear = 2;
  runtime->CheckCommon();
  EXPECT_TRUE(runtime->driving_start_checked);
}

// Without the belt rule an unfastened belt is recorded once, not at every move-off.
TEST_F(EntryChecks, UnfastenedBeltRecordedOnce) {
  runtime->school_data.practice_cond.check_belty = false;
  lamps->states.belt_safety = false;
  EXPECT_FALSE(runtime->CheckBelty());
  EXPECT_FALSE(runtime->CheckBelty());
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"不系安全带"});

  runtime->school_data.practice_cond.check_belty = true;
  // Forgets the earlier check so that the belt is judged afresh under the rule.
  runtime->safety_belt_checked = false;
  Errors().clear();
  EXPECT_TRUE(runtime->CheckBelty());  // with the rule: failed and reset
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"不系安全带"});
  EXPECT_EQ(runtime->step_index, -1);
}

TEST_F(EntryChecks, CollisionsPauseJudgingExceptOnLayerFive) {
  engine::SceneObject& cone = engine::SceneObject::Create("cone");
  engine::SceneObject& ui = engine::SceneObject::Create("ui");
  ui.SetLayer(5);
  runtime->OnCollisionCheck(ui, true);
  EXPECT_FALSE(runtime->last_collide_with);
  runtime->OnCollisionCheck(cone, true);
  EXPECT_EQ(runtime->last_collide_with.Get(), &cone);
  // The end of an ignored contact must not clear the cone's; only the cone's own end does. Hitting
  // the untagged cone costs no points.
  runtime->OnCollisionCheck(ui, false);
  EXPECT_EQ(runtime->last_collide_with.Get(), &cone);
  runtime->OnCollisionCheck(cone, false);
  EXPECT_FALSE(runtime->last_collide_with);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
