/*
 * Converts the root of a teaching file and keeps it in step with the global speech registry.
 * Reading walks the stored members, registers the file's text list and finally adopts the record's
 * version; writing rebuilds the text list from the registry.
 */
#include "persistence/teaching/legacy/TeachingDataSurrogate.h"

#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"

namespace {

using SubjectList = std::optional<RecordList<std::shared_ptr<SubjectData>>>;
using TextList = std::optional<RecordList<TextSpeech>>;

void RegisterTexts(TextList& texts) {
  SpeechUtility::MarkSenerio(Scenerio::TeachNormal);
  if (texts) {
    for (TextSpeech& entry : *texts) {
      // A taken id keeps its text; the entry stays as stored.
      static_cast<void>(SpeechUtility::RecordSpeech(entry.id, entry.speech, entry.description));
    }
  }
  SpeechUtility::ResetSenerio();
}

// An empty registry gives no list, but a registry holding only speeches of other scenarios gives
// an empty list.
TextList TextsOfRegistry() {
  const auto& speeches = SpeechUtility::global_speeches();
  if (speeches.empty()) return std::nullopt;
  TextList texts(std::in_place);
  for (const auto& [id, text] : speeches) {
    if (SpeechUtility::MatchScenerio(id, Scenerio::TeachNormal))
      texts->emplace_back(id, text.text1, text.text2);
  }
  return texts;
}

}  // namespace

void TeachingDataSurrogate::GetObjectData(const TeachingData& value, MemberStore& store) const {
  store.Add("version", value.version);
  store.Add("position_mark", value.position_mark);
  store.Add("total_score", value.total_score);
  store.Add("pass_score", value.pass_score);
  store.Add("total_time", value.total_time);
  store.Add("subjects", value.subjects);
  store.Add("look_conditions", value.look_conditions);
  store.Add("weather_conditions", value.weather_conditions);
  store.Add("braking_conditions", value.braking_conditions);
  // The registry is the source here, not value.text_speeches, so texts registered from old inline
  // prompts are written too.
  store.Add("text_speeches", TextsOfRegistry());
}

void TeachingDataSurrogate::SetObjectData(TeachingData& value, MemberReader& members) const {
  // Going by stored position lets a file omit members without failing, unlike the readers that ask
  // for each member by name.
  for (std::size_t i = 0; i < members.Count(); ++i) {
    const std::string_view name = members.NameAt(i);
    if (name == "version") {
      value.version = members.GetAt<std::int32_t>(i);
    } else if (name == "position_mark") {
      value.position_mark = members.GetAt<std::int32_t>(i);
    } else if (name == "total_score") {
      value.total_score = members.GetAt<std::int32_t>(i);
    } else if (name == "pass_score") {
      value.pass_score = members.GetAt<std::int32_t>(i);
    } else if (name == "total_time") {
      value.total_time = members.GetAt<float>(i);
    } else if (name == "subjects") {
      value.subjects = members.GetAt<SubjectList>(i);
    } else if (name == "look_conditions") {
      value.look_conditions = members.GetAt<std::optional<RecordList<LookingCond2>>>(i);
    } else if (name == "weather_conditions") {
      value.weather_conditions = members.GetAt<std::optional<RecordList<WeatherCond>>>(i);
    } else if (name == "braking_conditions") {
      value.braking_conditions = members.GetAt<std::optional<RecordList<BrakingCond>>>(i);
    } else if (name == "text_speeches") {
      value.text_speeches = members.GetAt<TextList>(i);
      RegisterTexts(value.text_speeches);
    }
  }
  // Runs after the nested records are read, so their version gates compare with the TeachVersion
  // in force before. A file opened as 20210501 whose record says 20210777 is read as 20210501 and
  // leaves 20210777 behind; a record version of 0 changes nothing.
  if (value.version != 0) RuntimeSaveLoadData::TeachVersion = value.version;
}
