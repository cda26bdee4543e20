#include <gtest/gtest.h>

#include <set>

#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/TeachingData.h"
#include "persistence/testing/RecordTestSupport.h"
#include "platform/base/Log.h"

namespace {

using recordtest::FixturePath;

class LegacyReadersTest : public ::testing::Test {
 protected:
  void SetUp() override { recordtest::ResetRecordState(); }
  void TearDown() override { recordtest::ResetRecordState(); }

  static std::shared_ptr<TeachingData> Load(const std::string& name,
                                            const std::optional<SurrogateSet>& extra = {}) {
    auto result = RuntimeSaveLoadData::LoadDataFromFile<TeachingData>(FixturePath("teaching/" + name), extra);
    EXPECT_TRUE(result.HasValue()) << name << ": " << result.ErrorMessage();
    return result.HasValue() ? std::move(result).Take() : nullptr;
  }
  static std::shared_ptr<TeachingStep> FirstStep(const TeachingData& data) {
    const auto field = data.GetFirstSubject()->GetFirstField();
    const auto steps = RecordsOf<TeachingStep>(field->steps);
    return steps.empty() ? nullptr : steps.front();
  }
  /// The text and description registered under id.
  static std::pair<std::string, std::string> Speech(std::int32_t id) {
    const auto found = SpeechUtility::global_speeches().find(id);
    if (found == SpeechUtility::global_speeches().end()) return {"<none>", "<none>"};
    return {found->second.text1, found->second.text2};
  }
};

TEST_F(LegacyReadersTest, FileWithoutHeaderRegistersInlineTexts) {
  const auto data = Load("legacy_noheader.txt");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(RuntimeSaveLoadData::TeachVersion, -1);  // the record's version 0 leaves it
  const auto step = FirstStep(*data);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->speech_prior_id, 200001);  // the first text read, on a fresh registry
  EXPECT_EQ(step->speech_success_id, 0);     // an empty text takes no id
  EXPECT_EQ(step->reset_to_step, 0);         // stored 7, but not in files of this age
  EXPECT_EQ(step->stop_notify_dis, 0.0f);    // stored 5, never read by the old reader
  EXPECT_EQ(step->wait_time, 1.5f);

  const auto state = RecordsOf<TeachingState>(step->step_states);
  ASSERT_EQ(state.size(), 1u);  // the stored text entry is not a state
  const auto options = RecordsOf<DistanceOption>(state[0]->distance_options);
  ASSERT_EQ(options.size(), 1u);
  const auto& subject = *data->GetFirstSubject();
  const auto& look = (*data->look_conditions)[0];
  const auto& braking = (*data->braking_conditions)[0];

  struct Case {
    const char* what;
    std::int32_t id;
    const char* text;
    const char* description;
  };
  const Case cases[] = {
      {"step prior", step->speech_prior_id, "请倒车入库", "某步骤 步骤前语音"},
      {"step failed", step->speech_failed_id, "倒车失败", "某步骤 步骤失败后 语音"},
      {"lamp", step->light_condition.speech_id, "打左转灯", "打灯步骤 提醒语音"},
      {"input", step->input_events[0].speech_id, "请启动发动机", "引擎开关事件 提醒语音"},
      {"state", state[0]->speech_id, "压线了", "某步骤的某状态触发器 碰触提示语音"},
      {"distance option", options[0]->speech_id, "距离提醒", "用于坡道起步停车后的边界距离选项"},
      {"subject", subject.speech_id, "侧方停车开始", "科目二-侧方停车 项目提醒语音"},
      {"look point", look.speech_id, "看左镜", "独立 看点提醒语音"},
      {"braking notify", braking.notify_speech, "注意刹车", "刹车触发器提醒语音"},
      {"braking failed", braking.failed_speech, "刹车扣分", "刹车触发器扣分语音"},
      {"file text", 200050, "文件里的文本", "file text"},
  };
  std::set<std::int32_t> ids;
  for (const Case& c : cases) {
    EXPECT_TRUE(SpeechUtility::MatchScenerio(c.id, Scenerio::TeachNormal)) << c.what << " " << c.id;
    EXPECT_EQ(Speech(c.id), std::make_pair(std::string(c.text), std::string(c.description))) << c.what;
    ids.insert(c.id);
  }
  EXPECT_EQ(ids.size(), std::size(cases));
  EXPECT_EQ((*data->weather_conditions)[0].speech_id, 0);
  EXPECT_EQ(step->timer_condition.speech_id, 0);
  EXPECT_EQ(SpeechUtility::global_speeches().size(), std::size(cases));
  EXPECT_EQ(SpeechUtility::CurrentScenerio(), Scenerio::TeachNormal);
  EXPECT_EQ(data->position_mark, 9);
  EXPECT_EQ(data->pass_score, 90);
}

TEST_F(LegacyReadersTest, VersionBoundaries) {
  struct Case {
    const char* file;
    std::int64_t version_after;
    std::int32_t prior_id;
    std::int32_t reset_to_step;
    float stop_notify_dis;
  };
  const Case cases[] = {
      // 20210403: legacy readers, prompts as ids; only the distance option still a text.
      {"mixed_20210403.txt", 20210403, 200010, 0, 0.0f},
      // Later files are read member by member; the record's own version becomes current.
      {"current_20210501.txt", 20210777, 200010, 3, 7.5f},
      // A member the file lacks stays zero, not the constructor's 5.
      {"sparse_20210501.txt", 20210501, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    recordtest::ResetRecordState();
    const auto data = Load(c.file);
    ASSERT_NE(data, nullptr) << c.file;
    EXPECT_EQ(RuntimeSaveLoadData::TeachVersion, c.version_after) << c.file;
    const auto step = FirstStep(*data);
    ASSERT_NE(step, nullptr) << c.file;
    EXPECT_EQ(step->speech_prior_id, c.prior_id) << c.file;
    EXPECT_EQ(step->reset_to_step, c.reset_to_step) << c.file;
    EXPECT_EQ(step->stop_notify_dis, c.stop_notify_dis) << c.file;
  }
}

TEST_F(LegacyReadersTest, DistanceOptionKeepsItsTextFormThroughTheLaterGate) {
  const auto data = Load("mixed_20210403.txt");
  ASSERT_NE(data, nullptr);
  const auto state = RecordsOf<TeachingState>(FirstStep(*data)->step_states);
  ASSERT_EQ(state.size(), 1u);
  EXPECT_EQ(state[0]->speech_id, 200011);
  const auto options = RecordsOf<DistanceOption>(state[0]->distance_options);
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(Speech(options[0]->speech_id).first, "坡道停车距离");
  EXPECT_EQ(Speech(200012).first, "坡道开始");
  EXPECT_EQ(data->GetFirstSubject()->speech_id, 200012);
}

TEST_F(LegacyReadersTest, CurrentFileIsReadMemberWise) {
  const auto data = Load("current_20210501.txt");
  ASSERT_NE(data, nullptr);
  const auto step = FirstStep(*data);
  EXPECT_TRUE(step->mid_stop_reset);
  EXPECT_EQ(step->target_gear, 3);
  EXPECT_EQ(step->step_type, StepType::BoxePark);
  EXPECT_EQ(step->when_condition->trigger_func, TriggerFunc::Contain);
  EXPECT_EQ(step->prev_condition->distance, 40.0f);
  EXPECT_EQ(step->timer_condition.duration, 210.0f);
  EXPECT_EQ(step->detect_events[2], true);
  LookingCond2 look;
  EXPECT_EQ(data->GetLookCondByID(41, look), 0);
  EXPECT_EQ(look.speech_id, 200013);
  EXPECT_EQ(Speech(200010).first, "倒车前");
}

TEST_F(LegacyReadersTest, ExtraReadersSwitchTheLegacySetOff) {
  // An empty set counts as passed: the file is then read member by member, so the old text
  // of the distance option is an unknown member and the step's stored reset target is read.
  const auto data = Load("mixed_20210403.txt", SurrogateSet{});
  ASSERT_NE(data, nullptr);
  const auto step = FirstStep(*data);
  EXPECT_EQ(step->reset_to_step, 3);
  EXPECT_EQ(step->stop_notify_dis, 5.0f);
  const auto state = RecordsOf<TeachingState>(step->step_states);
  EXPECT_EQ(RecordsOf<DistanceOption>(state[0]->distance_options)[0]->speech_id, 0);
  EXPECT_EQ(SpeechUtility::global_speeches().size(), 3u);  // only the file's own text list
}

TEST_F(LegacyReadersTest, MissingMemberFailsAnOldFile) {
  // A file of an old version read with the legacy set must hold every member the readers
  // ask for; the current-format file lacks the inline texts.
  engine::LogCapture capture;
  auto text = recordtest::FixtureText("teaching/current_20210501.txt");
  text.replace(text.find("20210501"), 8, "20210318");
  recordtest::TempFolder folder;
  folder.Write("old.txt", text);
  auto result = RuntimeSaveLoadData::LoadDataFromFile<TeachingData>(folder.Path() / "old.txt");
  EXPECT_TRUE(result.IsNone());
  EXPECT_TRUE(capture.Contains("Deserialize Error : "));
}

}  // namespace
