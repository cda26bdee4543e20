/*
 * Keeps one shared teaching record in a function-local static slot and brings it into a fixed
 * shape when it is installed. SetInstance takes the version from RuntimeSaveLoadData, so it has to
 * follow the read of the record's own file before another read changes that value. Readers go
 * through Instance, which fills an empty slot with a default record.
 */
#include "subject3/Subject3Config.h"

#include <algorithm>
#include <utility>

#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "subject3/RoadUnitSurrogate.h"
#include "subject3/S3ConfigSurrogate.h"

namespace {

constexpr std::int32_t kFixedDistance = 20;

// A known id gets its text replaced and an unknown one is recorded. The returned id is written
// back, so the entry follows whatever id the registry settled on.
void RegisterSpeeches(RecordList<TextSpeech>& speeches) {
  SpeechUtility::MarkSenerio(Scenerio::TeachNormal);
  for (TextSpeech& entry : speeches) {
    if (SpeechUtility::ContainsSpeech(entry.id)) {
      entry.id = SpeechUtility::ModifySpeech(entry.id, entry.speech, entry.description);
    } else {
      entry.id = SpeechUtility::RecordSpeech(entry.id, entry.speech, entry.description);
    }
  }
  SpeechUtility::ResetSenerio();
}

}  // namespace

std::shared_ptr<Subject3Config>& Subject3Config::Slot() {
  static std::shared_ptr<Subject3Config> instance_;
  return instance_;
}

const std::shared_ptr<Subject3Config>& Subject3Config::Instance() {
  std::shared_ptr<Subject3Config>& slot = Slot();
  if (!slot) {
    slot = std::make_shared<Subject3Config>();
    slot->brake_distance = kFixedDistance;
    slot->horn_distance = kFixedDistance;
    // This path bypasses SetInstance, so it has to provide the same engaged list itself;
    // teach_version stays -1.
    slot->points_list.emplace();
  }
  return slot;
}

void Subject3Config::SetInstance(std::shared_ptr<Subject3Config> value) {
  Slot() = std::move(value);
  Subject3Config* config = Slot().get();
  if (!config) return;
  config->teach_version = RuntimeSaveLoadData::TeachVersion;
  config->road_segs.clear();
  config->brake_distance = kFixedDistance;
  config->horn_distance = kFixedDistance;
  if (!config->points_list) config->points_list.emplace();
  // A damaged file may hold null groups; they are dropped so that every reader sees groups.
  if (config->subjects) {
    auto& groups = *config->subjects;
    groups.erase(std::remove(groups.begin(), groups.end(), nullptr), groups.end());
  }
  // Uses the version copied above: 20210319 registers its texts, 20210318 does not.
  if (config->teach_version >= kSpeechTextsVersion && config->text_speeches &&
      !config->text_speeches->empty()) {
    RegisterSpeeches(*config->text_speeches);
  }
}

const RecordList<std::shared_ptr<RoadEditSubject>>& Subject3Config::Subjects() const {
  // A static empty list lets the function return a reference even when subjects is absent.
  static const RecordList<std::shared_ptr<RoadEditSubject>> kNone;
  return subjects ? *subjects : kNone;
}

int Subject3Config::GetPointByID(int instance_id, TransformInfo& transform_info) const {
  if (!points_list) return -1;
  for (std::size_t i = 0; i < points_list->size(); ++i) {
    if ((*points_list)[i].instance_id == instance_id) {
      transform_info = (*points_list)[i];
      return static_cast<int>(i);
    }
  }
  return -1;
}

SurrogateSet Subject3Config::Surrogates() {
  SurrogateSet set;
  set.Add<Subject3Config>(std::make_shared<S3ConfigSurrogate>());
  set.Add<RoadEditUnitInfo>(std::make_shared<RoadUnitSurrogate>());
  return set;
}
