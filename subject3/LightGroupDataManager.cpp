/*
 * Turns the light-exam file into question lists and draws the list for one exam. LoadConfig
 * rebuilds the groups and remembers the path and stamp they came from; GetLightGroup compares both
 * with the present file before each draw, then picks by randomMethod. Lists are handed out as
 * shared pointers to the stored ones, so a shuffled order stays until the next reload.
 */
#include "subject3/LightGroupDataManager.h"

#include "app/framework/ExtendManager.h"
#include "app/framework/GameContext.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "subject3/LightKind.h"
#include "subject3/LightSchoolSurrogate.h"

LightGroupDataManager::LightGroupDataManager() {
  voicePath.clear();
  LoadConfig();
}

void LightGroupDataManager::LoadConfig() {
  lightGroupData.clear();
  loaded_file_ = GameContext::TeachFile;
  // Taken before the read, so a file rewritten meanwhile shows another stamp at the next draw and
  // is read again. A file that could not be read is not tried again until its path or stamp
  // changes.
  loaded_stamp_ = StampOf(loaded_file_);
  DataResult<std::shared_ptr<LightSchoolInfo>> read =
      RuntimeSaveLoadData::LoadDataFromFile<LightSchoolInfo>(loaded_file_, LightSchoolSurrogate::Extra());
  if (!read || !read.Get()) {
    if (read.IsError()) engine::Log::Warning("light exam file unreadable: " + read.ErrorMessage());
    randomMethod = 0;
    randomNumber = 0;
    return;
  }
  const LightSchoolInfo& info = *read.Get();
  randomMethod = info.RandomMethod;
  randomNumber = info.RandomNumber;
  for (std::size_t i = 0; i < info.LightGroups.size(); ++i) {
    LightGroupData group;
    group.id = static_cast<int>(i);
    // A null group still takes its place as an empty one, so ids keep matching the index in the
    // file.
    if (const std::shared_ptr<LightGroupInfo>& stored = info.LightGroups[i]) {
      for (const std::shared_ptr<LightGroupItem>& item : stored->GroupItems) {
        if (!item) continue;
        LightData question;
        bool selected = false;
        for (std::size_t k = 0; k < item->m_SubLightFlag.size(); ++k) {
          if (item->m_SubLightFlag[k] != 1) continue;
          // Set before the type is looked at, so a question with a set flag is kept even if no
          // lamp comes of it. Flags {1, 0, 1} use types 0 and 2 of the array and skip type 1.
          selected = true;
          // A type array shorter than the flags is a damaged file: that sub-lamp adds nothing.
          if (k >= item->m_SubLightType.size()) continue;
          if (const std::optional<LightTab> tab = LightKind::TabOf(item->m_SubLightType[k]))
            question.lightTab.push_back(*tab);
        }
        if (!selected) continue;
        question.id = item->m_SpeechId;
        question.content = SpeechUtility::GetSpeechById(item->m_SpeechId);
        group.lightData->push_back(std::move(question));
      }
    }
    lightGroupData.push_back(std::move(group));
  }
}

LightGroupDataManager::QuestionList LightGroupDataManager::GetLightGroup() {
  // A session may point the context at another school's file after the first read, and a
  // package update rewrites the file in place.
  if (GameContext::TeachFile != loaded_file_ || StampOf(GameContext::TeachFile) != loaded_stamp_)
    LoadConfig();
  switch (randomMethod) {
    case 0:
      return GetRandomGroup();
    case 1:
      return GetRandomMember(0, randomNumber > 1);
    default:
      return nullptr;
  }
}

std::optional<LightGroupDataManager::Stamp> LightGroupDataManager::StampOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // With an error code these calls report failure instead of throwing, so a missing file simply
  // has no stamp.
  std::error_code ec;
  Stamp stamp;
  stamp.time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  stamp.size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return stamp;
}

LightGroupDataManager::QuestionList LightGroupDataManager::GetRandomGroup() {
  if (lightGroupData.empty()) return nullptr;
  ExtendManager::RandomList(lightGroupData);
  const int index = engine::Random::Range(0, static_cast<int>(lightGroupData.size()));
  return lightGroupData[static_cast<std::size_t>(index)].lightData;
}

LightGroupDataManager::QuestionList LightGroupDataManager::GetRandomMember(int id, bool isRandom) {
  if (lightGroupData.empty()) return nullptr;
  QuestionList list;
  // Searched by id and not by position, because GetRandomGroup reorders this vector.
  for (const LightGroupData& group : lightGroupData) {
    if (group.id == id) {
      list = group.lightData;
      break;
    }
  }
  if (!list) list = std::make_shared<std::vector<LightData>>();
  if (!isRandom) return list;
  if (list->empty()) return nullptr;
  ExtendManager::RandomList(*list);
  return list;
}
