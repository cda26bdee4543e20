/*
 * Converts Subject 3 settings to and from named members. Scene files above version 20210403 hold
 * label and id pairs, which are taken as they are; older ones hold text pairs, which are
 * registered as speeches and replaced by pairs with new ids.
 */
#include "persistence/teaching/legacy/School3DataSurrogate.h"

#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "persistence/teaching/TextPair.h"

namespace {

constexpr std::int64_t kSpeechIdsVersion = 20210403;

/// The old prompt list: spoken texts go into the scene range, the entries keep their labels.
std::optional<std::vector<TextIdPair>> ConvertOldPrompts(
    const std::optional<RecordList<TextPair>>& speeches) {
  // A missing list and an empty one both end as no list, and the current scenario is left alone.
  if (!speeches || speeches->empty()) return std::nullopt;
  // Sized up front so that positions survive: with texts "A", "", "B", entries 0 and 2 are filled
  // and entry 1 stays default, without its label.
  std::vector<TextIdPair> prompts(speeches->size());
  // Must precede NextSpeechID, so that the new ids come from the scene range rather than the
  // teaching range.
  SpeechUtility::MarkSenerio(Scenerio::SceneShared);
  for (std::size_t i = 0; i < speeches->size(); ++i) {
    const TextPair& pair = (*speeches)[i];
    if (pair.text1.empty()) continue;
    const std::int32_t id = SpeechUtility::NextSpeechID();
    prompts[i] = TextIdPair{pair.text2, id};
    static_cast<void>(SpeechUtility::RecordSpeech(id, pair.text1, pair.text2));
  }
  // Sets TeachNormal outright, whatever scenario was current before the call.
  SpeechUtility::MarkSenerio(Scenerio::TeachNormal);
  return prompts;
}

}  // namespace

void School3DataSurrogate::GetObjectData(const School3Data& value, MemberStore& store) const {
  store.Add("show_pedal", value.show_pedal);
  store.Add("countdown", value.countdown);
  store.Add("camera_follow", value.camera_follow);
  store.Add("exam_show_tip", value.exam_show_tip);
  store.Add("total_time", value.total_time);
  store.Add("follow_speed", value.follow_speed);
  store.Add("detect_events", value.detect_events);
  store.Add("speech_ids", value.speech_ids);
}

void School3DataSurrogate::SetObjectData(School3Data& value, MemberReader& members) const {
  value.show_pedal = members.Get<bool>("show_pedal");
  value.countdown = members.Get<bool>("countdown");
  value.camera_follow = members.Get<bool>("camera_follow");
  value.exam_show_tip = members.Get<bool>("exam_show_tip");
  value.total_time = members.Get<std::int32_t>("total_time");
  value.follow_speed = members.Get<float>("follow_speed");
  value.detect_events = members.Get<std::vector<bool>>("detect_events");
  if (RuntimeSaveLoadData::SceneVersion > kSpeechIdsVersion) {
    value.speech_ids = members.Get<std::optional<std::vector<TextIdPair>>>("speech_ids");
  } else {
    value.speech_ids = ConvertOldPrompts(members.Get<std::optional<RecordList<TextPair>>>("speeches"));
  }
}
