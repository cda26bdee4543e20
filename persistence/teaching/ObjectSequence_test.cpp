#include <gtest/gtest.h>

#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/TeachingData.h"
#include "persistence/testing/RecordTestSupport.h"

namespace {

class ObjectSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { recordtest::ResetRecordState(); }
  void TearDown() override { recordtest::ResetRecordState(); }
};

// Editors of the same generation store a sequence of objects as List<object>, as an ArrayList
// or as a bare object[]; the first is covered by the other teaching fixtures.
TEST_F(ObjectSequenceTest, TeachingFilesReadEveryStoredFormOfTheirSequences) {
  struct Case {
    const char* file;
    std::int32_t step_trigger;
    std::int32_t state_trigger;
    float option_distance;
  };
  const Case cases[] = {
      {"arraylist_20210501.txt", 21, 31, 30.0f},  // read member by member
      {"objarray_noheader.txt", 22, 32, 40.0f},   // read by the legacy readers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    recordtest::ResetRecordState();
    auto result = RuntimeSaveLoadData::LoadDataFromFile<TeachingData>(
        recordtest::FixturePath(std::string("teaching/") + c.file));
    ASSERT_TRUE(result.HasValue()) << result.ErrorMessage();
    const auto data = std::move(result).Take();
    ASSERT_NE(data, nullptr);
    // Entries of other types (a number, a text) are skipped, as in a List<object>.
    const auto steps = RecordsOf<TeachingStep>(data->GetFirstSubject()->GetFirstField()->steps);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]->trigger_id, c.step_trigger);
    const auto states = RecordsOf<TeachingState>(steps[0]->step_states);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]->trigger_id, c.state_trigger);
    const auto options = RecordsOf<DistanceOption>(states[0]->distance_options);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0]->distance, c.option_distance);
  }
}

}  // namespace
