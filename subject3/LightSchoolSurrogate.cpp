/*
 * Converts a light-exam configuration to and from named members, with the global speech registry
 * as the second party to both directions. Reading records the file's texts in the registry and
 * keeps the ids it hands back; writing takes the texts from the registry, not from the value. The
 * id shift is applied to the introduction id and to the text ids alike, so that the two still
 * match after reading.
 */
#include "subject3/LightSchoolSurrogate.h"

#include <string>

#include "persistence/serialization/AnyObject.h"
#include "persistence/teaching/SpeechUtility.h"

namespace {

using TextList = std::optional<RecordList<TextSpeech>>;

/// Light-exam texts stored with teaching-range ids live in the extra range.
constexpr std::int32_t kExtraShift = 100000;

// An id of 1200, if it lies in the teaching range, becomes 101200; an id outside that range comes
// back unchanged.
std::int32_t Shifted(std::int32_t id) {
  return SpeechUtility::MatchScenerio(id, Scenerio::TeachNormal) ? id + kExtraShift : id;
}

// The list is engaged from the start, so an empty registry is written as an empty list and not as
// an absent one.
TextList TextsOfRegistry() {
  TextList texts(std::in_place);
  for (const auto& [id, text] : SpeechUtility::global_speeches())
    texts->emplace_back(id, text.text1, text.text2);
  return texts;
}

}  // namespace

SurrogateSet LightSchoolSurrogate::Extra() {
  SurrogateSet set;
  set.Add<LightSchoolInfo>(std::make_shared<LightSchoolSurrogate>());
  return set;
}

void LightSchoolSurrogate::GetObjectData(const LightSchoolInfo& value, MemberStore& store) const {
  store.Add("Version", value.Version);
  store.Add("IntroduceId", value.IntroduceId);
  store.Add("RandomMethod", value.RandomMethod);
  store.Add("RandomNumber", value.RandomNumber);
  store.Add("PlayNotify", value.PlayNotify);
  store.Add("AvoidSame", value.AvoidSame);
  store.Add("NoBigLight", value.NoBigLight);
  store.Add("AltLightWithFarLight", value.AltLightWithFarLight);
  store.Add("AltLightUseFarLight", value.AltLightUseFarLight);
  store.Add("AltLightUseOnce", value.AltLightUseOnce);
  store.Add("LightGroups", value.LightGroups);
  store.Add("text_speeches", TextsOfRegistry());
}

// Walks the members in stored order and picks the field by name. A member the stream lacks leaves
// its field as the caller passed it, except Version, which is reset first.
void LightSchoolSurrogate::SetObjectData(LightSchoolInfo& value, MemberReader& members) const {
  value.Version = -1;
  bool has_texts = false;
  for (std::size_t i = 0; i < members.Count(); ++i) {
    const std::string_view name = members.NameAt(i);
    if (name == "IntroduceText") {
      // The old format holds the text itself, so it gets a new id and IntroduceId refers to that.
      // If a stream holds both forms, the later one wins.
      const std::int32_t id = SpeechUtility::NextSpeechID();
      value.IntroduceId =
          SpeechUtility::RecordSpeech(id, members.GetAt<std::string>(i), "灯光组练习开始前介绍语音");
    } else if (name == "IntroduceId") {
      value.IntroduceId = Shifted(members.GetAt<std::int32_t>(i));
    } else if (name == "Version") {
      value.Version = members.GetAt<std::int32_t>(i);
    } else if (name == "RandomMethod") {
      value.RandomMethod = members.GetAt<std::int32_t>(i);
    } else if (name == "RandomNumber") {
      value.RandomNumber = members.GetAt<std::int32_t>(i);
    } else if (name == "PlayNotify") {
      value.PlayNotify = members.GetAt<bool>(i);
    } else if (name == "AvoidSame") {
      value.AvoidSame = members.GetAt<bool>(i);
    } else if (name == "NoBigLight") {
      value.NoBigLight = members.GetAt<bool>(i);
    } else if (name == "AltLightWithFarLight") {
      value.AltLightWithFarLight = members.GetAt<bool>(i);
    } else if (name == "AltLightUseFarLight") {
      value.AltLightUseFarLight = members.GetAt<bool>(i);
    } else if (name == "LightGroups") {
      value.LightGroups = members.GetAt<RecordList<std::shared_ptr<LightGroupInfo>>>(i);
    } else if (name == "text_speeches") {
      has_texts = true;
      SpeechUtility::MarkSenerio(Scenerio::TeachExtra);
      value.text_speeches = members.GetAt<TextList>(i);
      if (value.text_speeches) {
        for (TextSpeech& entry : *value.text_speeches) {
          // The entry takes the id RecordSpeech returns, so the list and the registry agree on it.
          entry.id = SpeechUtility::RecordSpeech(Shifted(entry.id), entry.speech, entry.description);
        }
      }
      SpeechUtility::ResetSenerio();
    } else {
      // Anything else, "AltLightUseOnce" included, is not read; its types must still bind.
      static_cast<void>(members.GetAt<AnyObject>(i));
    }
  }
  // Decided after the loop because Version may be stored after the texts.
  if (has_texts && value.Version == -1) value.Version = 0;
}
