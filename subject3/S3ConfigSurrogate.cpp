/*
 * Writes and reads the Subject 3 configuration as named members. Speech texts are written from the
 * global registry, while reading puts them in the record's own text_speeches and leaves the
 * registry alone. Members are matched by name, so their order does not matter and an absent one
 * keeps the field's earlier value, apart from version.
 */
#include "subject3/S3ConfigSurrogate.h"

#include <optional>
#include <string_view>

#include "persistence/serialization/AnyObject.h"
#include "persistence/teaching/SpeechUtility.h"

void S3ConfigSurrogate::GetObjectData(const Subject3Config& value, MemberStore& store) const {
  store.Add("metting_brake", value.metting_brake);
  store.Add("metting_horn", value.metting_horn);
  store.Add("brake_distance", value.brake_distance);
  store.Add("horn_distance", value.horn_distance);
  store.Add("road_segs", value.road_segs);
  store.Add("subjects", value.subjects);
  store.Add("points_list", value.points_list);
  // The speech texts written are the registry's, not the record's.
  std::optional<RecordList<TextSpeech>> speeches;
  for (const auto& [id, pair] : SpeechUtility::global_speeches()) {
    // The list is created on the first speech, so an empty registry is stored as an absent list,
    // not an empty one.
    if (!speeches) speeches.emplace();
    speeches->emplace_back(id, pair.text1, pair.text2);
  }
  store.Add("text_speeches", std::move(speeches));
}

void S3ConfigSurrogate::SetObjectData(Subject3Config& value, MemberReader& members) const {
  // -1 marks a stream without a version until the whole stream has been read.
  value.version = -1;
  bool has_speeches = false;
  for (std::size_t m = 0; m < members.Count(); ++m) {
    const std::string_view name = members.NameAt(m);
    if (name == "version") {
      value.version = members.GetAt<std::int32_t>(m);
    } else if (name == "metting_brake") {
      value.metting_brake = members.GetAt<bool>(m);
    } else if (name == "metting_horn") {
      value.metting_horn = members.GetAt<bool>(m);
    } else if (name == "brake_distance") {
      value.brake_distance = members.GetAt<std::int32_t>(m);
    } else if (name == "road_segs") {
      value.road_segs = members.GetAt<RecordList<std::shared_ptr<RandomRoadSeg>>>(m);
    } else if (name == "subjects") {
      value.subjects = members.GetAt<std::optional<RecordList<std::shared_ptr<RoadEditSubject>>>>(m);
    } else if (name == "points_list") {
      value.points_list = members.GetAt<std::optional<RecordList<TransformInfo>>>(m);
    } else if (name == "text_speeches") {
      value.text_speeches = members.GetAt<std::optional<RecordList<TextSpeech>>>(m);
      // Set by the member's presence, even when the list it holds is absent.
      has_speeches = true;
    } else {
      // Not read, but its types must bind, as for every member of the stream.
      static_cast<void>(members.GetAt<AnyObject>(m));
    }
  }
  // Runs after the loop because the version may follow the speeches. Speeches without a version
  // give 0, neither gives -1, and a stored version such as 5 is kept.
  if (has_speeches && value.version == -1) value.version = 0;
}
