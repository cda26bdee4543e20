/*
 * Routes messages to the ordinary log by kind, errors as warnings and the rest as debug lines, and
 * leaves its own lists empty.
 */
#include "subject3/LightLogManager.h"

#include "platform/base/Log.h"

LightLogManager& LightLogManager::GetInstance() {
  static LightLogManager instance;
  return instance;
}

void LightLogManager::Init() {
  for (auto& list : lists_) list.clear();
}

void LightLogManager::WriteToLog(int logID, const std::string& text) {
  // The sink keeps nothing; the ordinary log still shows set-up faults.
  if (logID == LOG_TYPE::LOG_ERROR) {
    engine::Log::Warning(text);
  } else {
    engine::Log::Debug(text);
  }
}

const std::vector<std::string>& LightLogManager::Lines(int logID) const {
  static const std::vector<std::string> kNone;
  // Ids such as -1 or 4 get a shared empty list; being static, it outlives the returned reference.
  return logID >= 0 && logID < LOG_TYPE::LOG_MAX_NUM ? lists_[static_cast<std::size_t>(logID)] : kNone;
}
