#include "persistence/teaching/TeachingData.h"

#include <gtest/gtest.h>

#include "persistence/entities/RuntimeEntity.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/testing/RecordTestSupport.h"
#include "platform/core/World.h"

namespace {

class TeachingDataTest : public ::testing::Test {
 protected:
  void SetUp() override { recordtest::ResetRecordState(); }
  void TearDown() override { recordtest::ResetRecordState(); }
};

TEST_F(TeachingDataTest, InstanceIsCreatedEmptyWithTheDefaults) {
  const auto& data = TeachingData::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->version, -1);
  EXPECT_EQ(data->total_score, 100);
  EXPECT_EQ(data->pass_score, 80);
  EXPECT_EQ(data->total_time, 60.0f);
  ASSERT_TRUE(data->subjects.has_value());
  EXPECT_TRUE(data->subjects->empty());
  EXPECT_FALSE(data->look_conditions || data->weather_conditions || data->braking_conditions ||
               data->text_speeches);
  EXPECT_EQ(data->GetFirstSubject(), nullptr);
  EXPECT_EQ(TeachingData::Instance(), data);

  auto replacement = std::make_shared<TeachingData>(ZeroInit{});
  TeachingData::SetInstance(replacement);
  EXPECT_EQ(TeachingData::Instance(), replacement);
  EXPECT_EQ(replacement->version, 0);
}

TEST_F(TeachingDataTest, NewStepsAndStatesCarryTheirDefaults) {
  const TeachingStep step;
  EXPECT_EQ(step.when_reset, 1);
  EXPECT_EQ(step.trigger_show_dis, 1.0f);
  EXPECT_EQ(step.stop_notify_dis, 5.0f);
  EXPECT_EQ(step.light_condition.act_score, 10);
  EXPECT_EQ(step.light_condition.keep_time, 3.0f);
  EXPECT_EQ(step.timer_condition.reset_pos, 1);
  EXPECT_EQ(step.timer_condition.score, 10);
  EXPECT_EQ(step.when_condition->error_action, 1);
  EXPECT_EQ(step.when_condition->distance_max, 256.0f);
  EXPECT_EQ(step.detect_events.size(), 11u);
  EXPECT_EQ(step.input_events.size(), 9u);
  const TeachingState state;
  EXPECT_EQ(state.remind_times, 2);
  EXPECT_EQ(state.condition->distance, 30.0f);
  const DistanceOption option;
  EXPECT_EQ(option.score, 10);
  EXPECT_EQ(option.error_action, 2);
  const TeachingStep zero{ZeroInit{}};
  EXPECT_EQ(zero.stop_notify_dis, 0.0f);
  EXPECT_EQ(zero.when_condition, nullptr);
}

TEST_F(TeachingDataTest, LookupsGiveTheFirstMatch) {
  TeachingData data;
  data.look_conditions.emplace();
  data.look_conditions->push_back({.start_trigger = 7, .speech_id = 1});
  data.look_conditions->push_back({.start_trigger = 7, .speech_id = 2});
  LookingCond2 found;
  EXPECT_EQ(data.GetLookCondByID(7, found), 0);
  EXPECT_EQ(found.speech_id, 1);
  LookingCond2 untouched{.speech_id = 99};
  EXPECT_EQ(data.GetLookCondByID(8, untouched), -1);
  EXPECT_EQ(untouched.speech_id, 99);
  BrakingCond braking;
  EXPECT_EQ(data.GetBrakingCondByID(7, braking), -1);  // a null list
}

TEST_F(TeachingDataTest, ValidateOnReloadDropsConditionsOfMissingObjects) {
  TeachingData data;
  data.ValidateOnReload();  // null lists: nothing to do
  EXPECT_FALSE(data.look_conditions.has_value());

  SpeechUtility::RecordSpeech(200001, "look", "d");
  SpeechUtility::RecordSpeech(200002, "notify", "d");
  SpeechUtility::RecordSpeech(200003, "failed", "d");
  SpeechUtility::RecordSpeech(200004, "weather", "d");
  SpeechUtility::RecordSpeech(200005, "kept", "d");
  data.look_conditions.emplace();
  data.look_conditions->push_back({.start_trigger = 1, .speech_id = 200001});
  data.look_conditions->push_back({.start_trigger = 2, .speech_id = 200005});
  data.braking_conditions.emplace();
  data.braking_conditions->push_back({.trigger = 3, .notify_speech = 200002, .failed_speech = 200003});
  data.weather_conditions.emplace();
  data.weather_conditions->push_back({.trigger = 4, .speech_id = 200004});

  // Only object 2 exists.
  engine::World world;
  engine::SceneObject& kept = engine::SceneObject::Create("kept");
  kept.AddComponent<RuntimeEntity>();
  RuntimeContext::GetEntityByID = [&kept](std::int32_t id, bool) -> engine::SceneObject* {
    return id == 2 ? &kept : nullptr;
  };
  data.ValidateOnReload();
  ASSERT_EQ(data.look_conditions->size(), 1u);
  EXPECT_EQ((*data.look_conditions)[0].start_trigger, 2);
  EXPECT_TRUE(data.braking_conditions->empty());
  EXPECT_TRUE(data.weather_conditions->empty());
  EXPECT_EQ(SpeechUtility::global_speeches().size(), 1u);
  EXPECT_TRUE(SpeechUtility::ContainsSpeech(200005));
}

TEST_F(TeachingDataTest, StepErrorNames) {
  TeachingStep step;
  step.name = "倒车入库";
  EXPECT_EQ(step.GetErrorName(), "倒车入库完成失败");
  step.name.clear();
  EXPECT_EQ(step.GetErrorName(), "完成失败");
  step.when_condition->error_name = "压线";
  EXPECT_EQ(step.GetErrorName(), "压线");
  EXPECT_EQ(TeachingState().GetErrorName(), "");
}

TEST_F(TeachingDataTest, LightNames) {
  struct Case {
    std::int32_t type;
    const char* name;
    bool turn;
    bool single;
  };
  const Case cases[] = {
      {0, "关闭所有灯光", false, false}, {1, "近光灯", false, true},    {3, "远光灯", false, false},
      {5, "左转灯", true, false},        {6, "灯光组合", false, false}, {9, "右转灯", true, false},
      {12, "灯光组合", false, false},    {128, "双闪灯", false, true},  {129, "双闪灯", false, false},
      {32, "远近交替灯", false, true},
  };
  for (const Case& c : cases) {
    LightenCond light;
    light.light_type = c.type;
    EXPECT_EQ(light.GetLightName(), c.name) << c.type;
    EXPECT_EQ(light.isTurnLight(), c.turn) << c.type;
    EXPECT_EQ(light.IsSingleLight(), c.single) << c.type;
  }
}

TEST_F(TeachingDataTest, NeedEndDistance) {
  TeachingStep step;
  EXPECT_FALSE(step.NeedEndDis());
  step.prev_condition->trigger_func = TriggerFunc::LessThan;
  step.prev_condition->distance = 10;
  EXPECT_FALSE(step.NeedEndDis());  // no prior prompt
  step.speech_prior_id = 200001;
  EXPECT_TRUE(step.NeedEndDis());
  TeachingStep shown;
  shown.trigger_show_by = 2;
  shown.from_point_type = 1;
  EXPECT_TRUE(shown.NeedEndDis());
  TeachingStep mode;
  mode.state_dis_mode = 3;
  EXPECT_TRUE(mode.NeedEndDis());
}

TEST_F(TeachingDataTest, GlobalDataDefaults) {
  const GlobalData subject3(true);
  const GlobalData other(false);
  EXPECT_EQ(subject3.sky_setting.fogParam, 3600.0f);
  EXPECT_EQ(other.sky_setting.fogParam, 1200.0f);
  EXPECT_EQ(other.event_params, (std::vector<float>{3, 7.1f, 10, 12, 5, 0.2f, 0, 2, 2, 2, 2}));
  EXPECT_EQ(other.school3_data.detect_events,
            (std::vector<bool>{true, false, false, true, true, true, true, true, true, true, true}));
  EXPECT_EQ(other.school2_data.stall_score, 10);
  EXPECT_EQ(other.school2_data.steer_angle, 75.0f);
  EXPECT_TRUE(other.school2_data.practice_cond.enable_playback);
  EXPECT_FALSE(other.school2_data.practice_cond.check_belty);
  EXPECT_EQ(other.school3_data.power_time, 3);
  EXPECT_FALSE(other.design_datas.has_value());
  const GlobalData read{ZeroInit{}};
  EXPECT_EQ(read.sky_setting.fogParam, 0.0f);
}

}  // namespace
