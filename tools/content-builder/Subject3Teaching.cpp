#include "tools/content-builder/Subject3Teaching.h"

#include <optional>
#include <utility>

#include "persistence/serialization/BinarySerializer.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Log.h"
#include "subject3/ApproachZone.h"
#include "subject3/GearZone.h"
#include "subject3/NormalConfig.h"
#include "subject3/Subject3ActionRegionLimit.h"
#include "tools/content-builder/DataFileWriter.h"

namespace {

/// Hands out one speech id per distinct text, in order of first use.
class SpeechIds {
 public:
  SpeechIds(SourceObject& source, PackageSpeeches& speeches, std::string scene_code)
      : source_(source), speeches_(speeches), scene_code_(std::move(scene_code)) {}

  std::int32_t Of(const std::string& text) {
    if (text.empty()) return 0;
    for (const TextSpeech& known : texts_) {
      if (known.speech == text) return known.id;
    }
    const std::int32_t id = Subject3Teaching::kFirstSpeech + static_cast<std::int32_t>(texts_.size());
    if (id > Subject3Teaching::kLastSpeech) {
      source_.Fail("too many texts for the teaching speech range");
      return 0;
    }
    if (!speeches_.Add(id, text, scene_code_)) source_.Fail("speech " + std::to_string(id) + " refused");
    texts_.emplace_back(id, text, "科目三");
    return id;
  }
  /// The items also play this text by the text itself (an error as it is deducted, a gear
  /// step's row as it is done), so it needs an error-voice clip as well.
  void SpokenByText(std::int32_t id) {
    if (id != 0) speeches_.MarkClipText(id);
  }
  /// A text the judge builds from the data and speaks by the text alone.
  void BuiltText(const std::string& text) { speeches_.AddClipText(text); }
  [[nodiscard]] RecordList<TextSpeech> Texts() const {
    return RecordList<TextSpeech>(texts_.begin(), texts_.end());
  }

 private:
  SourceObject& source_;
  PackageSpeeches& speeches_;
  std::string scene_code_;
  std::vector<TextSpeech> texts_;
};

/// The gear-change item announces each gear step by its row's tip text.
constexpr const char* kGearChangeGroup = "加减档";

std::shared_ptr<RoadEditUnitInfo> Row(SourceObject row, SpeechIds& ids, bool tips_by_text = false) {
  auto unit = std::make_shared<RoadEditUnitInfo>();
  unit->m_ID = row.Int("id");
  unit->m_SubjectID = row.Int("subject");
  unit->m_Number0 = row.Bool("on", true) ? 1 : 0;
  unit->m_Number1 = row.Int("n1");
  unit->m_Number2 = row.Int("n2");
  unit->m_Number3 = row.Int("n3");
  unit->m_Number4 = row.Int("n4");
  unit->m_Number5 = row.Int("n5");
  unit->m_DeductMarks = row.Int("marks");
  if (unit->m_DeductMarks < 0 || unit->m_DeductMarks > 100) row.Fail("marks must lie in 0..100");
  unit->m_TipSpeech = ids.Of(row.String("tip"));
  unit->m_ErrSpeech = ids.Of(row.String("err"));
  ids.SpokenByText(unit->m_ErrSpeech);
  if (tips_by_text) ids.SpokenByText(unit->m_TipSpeech);
  return unit;
}

/// The gear stretch's rows (its gear limit, then the minimum speed above a gear) fail with
/// texts the judge builds from their numbers, spoken by the text.
void GearStretchTexts(SourceObject& entry, int type, const RoadEditSubject& group, std::size_t first,
                      SpeechIds& ids) {
  const auto row = [&](std::size_t at) -> const RoadEditUnitInfo* {
    return first + at < group.m_UnitList.size() ? group.m_UnitList[first + at].get() : nullptr;
  };
  const RoadEditUnitInfo* gear = row(0);
  const RoadEditUnitInfo* speed = row(1);
  if (gear != nullptr && gear->m_Number0 > 0) {
    const std::string head = GearZone::ItemHead(type);
    if (head.empty()) {
      entry.Fail("item " + std::to_string(type) + " has no gear limit of its own");
    } else {
      ids.BuiltText(GearZone::GearLimitError(head, gear->m_Number2));
    }
  }
  if (speed != nullptr && speed->m_Number0 > 0)
    ids.BuiltText(GearZone::SpeedLimitError(speed->m_Number1, speed->m_Number2));
}

/// The approach rows (slowing down, the horn, stopping) fail with the item's head word and a
/// fixed ending. The meeting (no head word) speaks fixed texts of its own.
void ApproachTexts(int type, const RoadEditSubject& group, std::size_t first, SpeechIds& ids) {
  const std::string head = GearZone::ItemHead(type);
  if (head.empty()) return;
  const auto on = [&](std::size_t at) {
    return first + at < group.m_UnitList.size() && group.m_UnitList[first + at]->m_Number0 > 0;
  };
  if (on(0)) ids.BuiltText(ApproachZone::SlowError(head));
  if (on(1)) ids.BuiltText(ApproachZone::HornError(head));
  if (on(2)) ids.BuiltText(ApproachZone::StopError(head));
}

/// A region item exceeding its region's speed limit fails with a text built from the limit,
/// read from the settings as the session reads them.
void OverSpeedTexts(const std::map<std::string, std::shared_ptr<RoadEditSubject>>& groups,
                    std::int64_t teach_version, SpeechIds& ids) {
  NormalConfig normal;
  normal.CreateNormalFile(groups, teach_version, false);
  const RegionSpeedLimit& regions = normal.m_RegionSpeed;
  for (const auto& [type, entry] : Subject3ActionRegionLimit::RegionEntries()) {
    const auto at = static_cast<std::size_t>(entry);
    if (at < regions.m_IsEnable.size() && regions.m_IsEnable[at] && at < regions.m_RegionMaxSpeed.size())
      ids.BuiltText(
          Subject3ActionRegionLimit::OverSpeedError(type, static_cast<int>(regions.m_RegionMaxSpeed[at])));
  }
}

/// A group's rows per item of the route, keyed to the item's trigger (m_SubjectID on every
/// row) and, on the first row of each item, to the named trigger (m_ID).
void ItemRows(SourceObject& group, const std::string& trigger, const Subject3Teaching::Links& links,
              RoadEditSubject& into, SpeechIds& ids) {
  for (SourceObject entry : group.Objects("items")) {
    const int type = entry.Int("item", -1);
    const auto found = links.items.find(type);
    if (found == links.items.end()) {
      entry.Fail("item " + std::to_string(type) + " is not on the route");
      continue;
    }
    const std::int32_t target = trigger == "brake" ? found->second.brake : found->second.speed;
    if (target == 0) {
      entry.Fail("item " + std::to_string(type) + " has no " + trigger + " trigger on the route");
      continue;
    }
    bool first = true;
    const std::size_t item_start = into.m_UnitList.size();
    for (SourceObject row : entry.Objects("rows")) {
      std::shared_ptr<RoadEditUnitInfo> unit = Row(row, ids);
      unit->m_SubjectID = found->second.item;
      if (first) unit->m_ID = target;
      first = false;
      into.m_UnitList.push_back(std::move(unit));
    }
    if (into.m_SubjectName == GearZone::kGroupName) GearStretchTexts(entry, type, into, item_start, ids);
    if (into.m_SubjectName == ApproachZone::kGroupName) ApproachTexts(type, into, item_start, ids);
  }
}

void LightRows(const Subject3Teaching::Links& links, RoadEditSubject& into) {
  for (const Subject3Teaching::LightLinks& light : links.lights) {
    auto unit = std::make_shared<RoadEditUnitInfo>();
    unit->m_Number0 = 1;
    unit->m_SubjectID = light.item;
    unit->m_ID = light.stop_line;
    unit->m_DeductMarks = light.light;
    unit->m_Number1 = light.start_light;
    unit->m_Number2 = light.offset;
    unit->m_Number3 = light.green;
    unit->m_Number4 = light.red;
    unit->m_Number5 = light.yellow;
    into.m_UnitList.push_back(std::move(unit));
  }
}

/// A look point's row: m_ID its trigger, m_Number1 and m_Number2 the points shown, m_Number3
/// the trigger that closes the view, m_Number4 3 for no view.
constexpr std::int32_t kNoView = 3;

void LookRows(const Subject3Teaching::Links& links, RoadEditSubject& into, SpeechIds& ids) {
  for (const Subject3Teaching::LookLinks& look : links.looks) {
    auto unit = std::make_shared<RoadEditUnitInfo>();
    unit->m_Number0 = 1;
    unit->m_ID = look.trigger;
    unit->m_Number1 = look.looked;
    unit->m_Number2 = look.second;
    unit->m_Number3 = look.end;
    unit->m_Number4 = look.shows_view ? 0 : kNoView;
    unit->m_TipSpeech = ids.Of(look.tip);
    into.m_UnitList.push_back(std::move(unit));
  }
}

}  // namespace

std::shared_ptr<Subject3Config> Subject3Teaching::Build(SourceObject& source, const Links& links,
                                                        PackageSpeeches& speeches,
                                                        const std::string& scene_code) {
  auto config = std::make_shared<Subject3Config>();
  config->brake_distance = source.Int("brake_distance", 20);
  config->horn_distance = source.Int("horn_distance", 20);
  config->metting_brake = source.Bool("meeting_brake");
  config->metting_horn = source.Bool("meeting_horn");
  SpeechIds ids(source, speeches, scene_code);
  RecordList<std::shared_ptr<RoadEditSubject>> groups;
  std::map<std::string, std::shared_ptr<RoadEditSubject>> by_name;
  for (SourceObject group : source.Objects("groups")) {
    auto made = std::make_shared<RoadEditSubject>();
    made->m_SubjectName = group.String("name");
    made->m_SubjectTag = group.Int("tag");
    made->m_RandomSubject = group.Bool("random");
    if (made->m_SubjectName.empty()) group.Fail("a group needs a name");
    if (by_name.contains(made->m_SubjectName)) group.Fail("group " + made->m_SubjectName + " twice");
    const std::string trigger = group.String("trigger");
    const std::string same_as = group.String("same_as");
    if (!same_as.empty()) {
      const auto found = by_name.find(same_as);
      if (found == by_name.end()) {
        group.Fail("same_as names no earlier group");
      } else {
        // Rows of their own, sharing the texts (and so the speech ids).
        for (const auto& row : found->second->m_UnitList) {
          made->m_UnitList.push_back(std::make_shared<RoadEditUnitInfo>(*row));
        }
      }
    } else if (trigger == "brake" || trigger == "speed") {
      ItemRows(group, trigger, links, *made, ids);
    } else if (trigger == "lights") {
      LightRows(links, *made);
    } else if (trigger == "looks") {
      LookRows(links, *made, ids);
    } else if (!trigger.empty()) {
      group.Fail("trigger is brake, speed, lights or looks");
    } else {
      const bool tips_by_text = made->m_SubjectName == kGearChangeGroup;
      for (SourceObject row : group.Objects("rows")) made->m_UnitList.push_back(Row(row, ids, tips_by_text));
    }
    by_name[made->m_SubjectName] = made;
    groups.push_back(std::move(made));
  }
  OverSpeedTexts(by_name, config->teach_version, ids);
  config->subjects = std::move(groups);
  config->points_list.emplace();
  for (const LookLinks& look : links.looks) {
    if (look.view) config->points_list->push_back(*look.view);
  }
  config->text_speeches = ids.Texts();
  return config;
}

std::string Subject3Teaching::Encode(const std::shared_ptr<Subject3Config>& config) {
  // The settings record writes the speech registry's texts as its own: the registry holds
  // exactly the record's texts while it is written.
  SpeechUtility::ClearSpeeches(false);
  if (config->text_speeches) {
    for (const TextSpeech& text : *config->text_speeches) {
      SpeechUtility::RecordSpeech(text.id, text.speech, text.description);
    }
  }
  const std::optional<std::string> body = BinarySerializer::SerializeToString<Subject3Config>(config);
  SpeechUtility::ClearSpeeches(false);
  if (!body) {
    engine::Log::Error("cannot encode the Subject 3 settings");
    return {};
  }
  return DataFileWriter::Header() + *body;
}
