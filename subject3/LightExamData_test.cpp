/*
 * Checks how light-exam files become question lists: which lamps a question keeps, which group is
 * chosen, when a file is read again and how speech ids are moved. Each test builds a
 * LightSchoolInfo in memory, writes it to a temporary folder and reads it back through
 * LightGroupDataManager or RuntimeSaveLoadData. The manager, the speech table and GameContext are
 * shared by all tests, so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/FrameworkTestScene.h"
#include "app/framework/GameContext.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Log.h"
#include "subject3/LightGroupDataManager.h"
#include "subject3/LightSchoolSurrogate.h"

namespace {

// flags and types are parallel lists: flags[i] tells whether the lamp kind types[i] is selected.
// Their lengths may differ on purpose, to test the bounds.
std::shared_ptr<LightGroupItem> Question(int speech, std::vector<std::int32_t> flags,
                                         std::vector<std::int32_t> types) {
  auto item = std::make_shared<LightGroupItem>();
  item->m_SpeechId = speech;
  item->m_SubLightFlag = std::move(flags);
  item->m_SubLightType = std::move(types);
  return item;
}

std::shared_ptr<LightGroupInfo> Group(std::vector<std::shared_ptr<LightGroupItem>> items) {
  auto group = std::make_shared<LightGroupInfo>();
  for (auto& item : items) group->GroupItems.push_back(std::move(item));
  return group;
}

std::vector<int> Ids(const std::vector<LightData>& list) {
  std::vector<int> ids;
  for (const LightData& question : list) ids.push_back(question.id);
  return ids;
}

class LightExamDataTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // TeachFile is emptied before LoadConfig runs, so the manager reloads with no file and drops the
  // questions of the test before. TeachVersion goes to -1 so that a later value can only come from
  // a load.
  static void Reset() {
    SpeechUtility::ClearSpeeches(false);
    SpeechUtility::ResetSenerio();
    GameContext::TeachFile.clear();
    RuntimeSaveLoadData::TeachVersion = -1;
    LightGroupDataManager::Instance().LoadConfig();
  }

  /// Writes info as a light-exam file and points the context at it.
  std::string Write(const std::shared_ptr<LightSchoolInfo>& info, const std::string& name = "light.bs") {
    const std::filesystem::path path = folder.Path() / name;
    // The version header stands in front of the serialized content in the same text. Write does
    // not load anything itself; the tests rely on LoadConfig or GetLightGroup to pick the file up.
    apptest::WriteFile(path, "Version = 20210501;Content = " +
                                 BinarySerializer::SerializeToString<LightSchoolInfo>(info).value());
    GameContext::TeachFile = path.string();
    return path.string();
  }

  apptest::TempFolder folder;
};

TEST_F(LightExamDataTest, QuestionsTakeTheirSelectedLampsAndSkipEmptyOnes) {
  auto info = std::make_shared<LightSchoolInfo>();
  info->RandomMethod = 1;
  info->RandomNumber = 1;
  info->LightGroups.push_back(Group({
      Question(401, {1, 0, 1}, {0, 5, 7}),  // kinds 0 (low beam) and 7 (hazard lamps)
      Question(402, {0, 0, 0}, {0, 1, 2}),  // nothing selected: left out
      Question(403, {1, 1}, {9, 2}),        // an unknown kind adds nothing
      Question(404, {1, 1, 1}, {3}),        // types shorter than flags: no overrun
  }));
  info->LightGroups.push_back(Group({Question(405, {0}, {0})}));  // stays, with no question
  Write(info);
  LightGroupDataManager& manager = LightGroupDataManager::Instance();
  manager.LoadConfig();
  ASSERT_EQ(manager.lightGroupData.size(), 2u);
  EXPECT_EQ(manager.lightGroupData[1].id, 1);
  EXPECT_TRUE(manager.lightGroupData[1].lightData->empty());
  const std::vector<LightData>& first = *manager.lightGroupData[0].lightData;
  // 402 is missing because all its flags are 0. 403 and 404 stay because each still has one usable
  // lamp.
  ASSERT_EQ(Ids(first), (std::vector<int>{401, 403, 404}));
  // For 401 the flags {1, 0, 1} pick kinds 0 and 7 from {0, 5, 7}; the unselected kind 5 leaves no
  // entry.
  EXPECT_EQ(first[0].lightTab, (std::vector<LightTab>{LightTab::near, LightTab::warn}));
  EXPECT_EQ(first[1].lightTab, (std::vector<LightTab>{LightTab::left}));
  EXPECT_EQ(first[2].lightTab, (std::vector<LightTab>{LightTab::right}));
}

TEST_F(LightExamDataTest, SelectionRules) {
  auto info = std::make_shared<LightSchoolInfo>();
  std::vector<std::shared_ptr<LightGroupItem>> items;
  for (int id = 1; id <= 12; ++id) items.push_back(Question(500 + id, {1}, {0}));
  // A second group with its own id shows which group a list came from: 501 to 512 mean the first,
  // 600 the second.
  info->LightGroups.push_back(Group(items));
  info->LightGroups.push_back(Group({Question(600, {1}, {1})}));
  const std::vector<int> file_order = {501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512};

  info->RandomMethod = 1;
  info->RandomNumber = 1;
  Write(info, "first.bs");
  auto list = LightGroupDataManager::Instance().GetLightGroup();
  ASSERT_TRUE(list);
  EXPECT_EQ(Ids(*list), file_order);

  // Only RandomNumber changes here: 1 kept the file order, 4 still takes the first group but
  // shuffles it.
  info->RandomNumber = 4;
  Write(info, "shuffled.bs");
  list = LightGroupDataManager::Instance().GetLightGroup();
  ASSERT_TRUE(list);
  std::vector<int> ids = Ids(*list);
  EXPECT_NE(ids, file_order);  // 1 in 12! to come out in order
  // Sorting the shuffled ids must give back the full range, which proves that no question was lost
  // or doubled.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, file_order);
  // The shuffle is made in the stored list itself.
  EXPECT_EQ(list, LightGroupDataManager::Instance().lightGroupData[0].lightData);

  info->RandomMethod = 2;
  Write(info, "none.bs");
  EXPECT_FALSE(LightGroupDataManager::Instance().GetLightGroup());

  info->RandomMethod = 0;
  // With the twelve-question group gone, method 0 has one group left to draw from, so every draw
  // must give 600. The draw is repeated because a single one could hide a wrong index.
  info->LightGroups.erase(info->LightGroups.begin());
  Write(info, "one.bs");
  for (int draw = 0; draw < 5; ++draw) {
    list = LightGroupDataManager::Instance().GetLightGroup();
    ASSERT_TRUE(list);
    EXPECT_EQ(Ids(*list), std::vector<int>{600});
  }
}

TEST_F(LightExamDataTest, MissingOrBrokenFileGivesNoQuestions) {
  // An absent file must leave no groups at all, while the broken file below exists but has content
  // that does not load. Both give a null list.
  GameContext::TeachFile = (folder.Path() / "absent.bs").string();
  EXPECT_FALSE(LightGroupDataManager::Instance().GetLightGroup());
  EXPECT_TRUE(LightGroupDataManager::Instance().lightGroupData.empty());

  engine::LogCapture quiet;
  apptest::WriteFile(folder.Path() / "broken.bs", "Version = 20210501;Content = bm90IGEgc3RyZWFt");
  GameContext::TeachFile = (folder.Path() / "broken.bs").string();
  EXPECT_FALSE(LightGroupDataManager::Instance().GetLightGroup());
  EXPECT_EQ(LightGroupDataManager::Instance().randomMethod, 0);
}

TEST_F(LightExamDataTest, QuestionsAreReloadedWhenTheTeachingFileChanges) {
  auto info = std::make_shared<LightSchoolInfo>();
  info->RandomMethod = 1;
  info->RandomNumber = 1;
  info->LightGroups.push_back(Group({Question(701, {1}, {0})}));
  Write(info, "school_a.bs");
  // There is no LoadConfig call in this test, so each new list proves that GetLightGroup notices
  // the changed file by itself.
  ASSERT_EQ(Ids(*LightGroupDataManager::Instance().GetLightGroup()), std::vector<int>{701});

  info->LightGroups[0] = Group({Question(702, {1}, {6}), Question(703, {1}, {4})});
  Write(info, "school_b.bs");
  const auto list = LightGroupDataManager::Instance().GetLightGroup();
  ASSERT_TRUE(list);
  EXPECT_EQ(Ids(*list), (std::vector<int>{702, 703}));
  EXPECT_EQ(LightGroupDataManager::Instance().LoadedFile(), GameContext::TeachFile);

  // The same file rewritten by a package update.
  info->LightGroups[0] = Group({Question(704, {1}, {0})});
  // The path is the same as before, so comparing file names alone would still return 702 and 703.
  Write(info, "school_b.bs");
  EXPECT_EQ(Ids(*LightGroupDataManager::Instance().GetLightGroup()), std::vector<int>{704});
}

TEST_F(LightExamDataTest, SpeechIdsOfTheTeachingRangeMoveToTheExtraRange) {
  // A teaching text already registered under the unshifted id.
  static_cast<void>(SpeechUtility::RecordSpeech(200005, "教学文本", "teaching"));
  auto info = std::make_shared<LightSchoolInfo>();
  info->Version = 3;
  info->IntroduceId = 200007;
  info->RandomMethod = 1;
  info->RandomNumber = 1;
  info->LightGroups.push_back(Group({Question(200005, {1}, {0})}));
  // The list is optional and has to be created before entries can be added to it.
  info->text_speeches.emplace();
  info->text_speeches->emplace_back(200005, "请开启近光灯", "light");
  info->text_speeches->emplace_back(450001, "场景文本", "scene");
  const std::string path = Write(info);

  const auto read =
      RuntimeSaveLoadData::LoadDataFromFile<LightSchoolInfo>(path, LightSchoolSurrogate::Extra());
  ASSERT_TRUE(read);
  const LightSchoolInfo& loaded = *read.Get();
  EXPECT_EQ(loaded.Version, 3);
  // Ids of the teaching range move up by 100000: 200007 becomes 300007 and 200005 becomes 300005.
  // 450001 lies outside that range and stays.
  EXPECT_EQ(loaded.IntroduceId, 300007);
  ASSERT_TRUE(loaded.text_speeches);
  EXPECT_EQ((*loaded.text_speeches)[0].id, 300005);
  EXPECT_EQ((*loaded.text_speeches)[1].id, 450001);
  // Both texts can be looked up after the load: the shift keeps the light text from replacing the
  // teaching text already held under 200005.
  EXPECT_EQ(SpeechUtility::GetSpeechById(300005), "请开启近光灯");
  EXPECT_EQ(SpeechUtility::GetSpeechById(200005), "教学文本");
  EXPECT_EQ(SpeechUtility::CurrentScenerio(), Scenerio::TeachNormal);
  EXPECT_EQ(RuntimeSaveLoadData::TeachVersion, 20210501);

  // The question keeps its stored id and shows the unshifted id's text.
  LightGroupDataManager::Instance().LoadConfig();
  const auto list = LightGroupDataManager::Instance().GetLightGroup();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  // The shift covers the introduction and the speech list but not the question's own id, so the
  // content is looked up under 200005 and finds the teaching text.
  EXPECT_EQ((*list)[0].id, 200005);
  EXPECT_EQ((*list)[0].content, "教学文本");
}

}  // namespace
