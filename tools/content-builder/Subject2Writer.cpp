/*
 * Builds the subject2 part of the package from two sources, the field and the teaching. The field
 * comes first: WriteScene writes the scene and returns the ids placed in it, and the teaching data
 * is then checked against those ids and the known speeches. Teaching files are collected in memory
 * and written once the source has read without error and the checks have passed. Problems are
 * logged as they are found, and most do not stop the reading, so one run can show several.
 */
#include "tools/content-builder/Subject2Writer.h"

#include <map>
#include <set>
#include <string>

#include "persistence/scene/PersistentScene.h"
#include "platform/base/Log.h"
#include "tools/content-builder/DataFileWriter.h"
#include "tools/content-builder/FieldMarkings.h"
#include "tools/content-builder/SceneSource.h"
#include "tools/content-builder/TeachingSource.h"

namespace fs = std::filesystem;

namespace {

/// What a teaching file may name: the field's objects and triggers, and the speech ids.
struct FieldIds {
  // Painted lines are counted here along with the placed objects. Entities and triggers share one
  // range of numbers: an id found in both sets fails the source.
  std::set<std::int32_t> entities;
  std::set<std::int32_t> triggers;
};

// Returns its argument so that callers can collect results with &=, which does not short-circuit.
// Later checks still run and log after one has failed.
bool Check(bool ok, const std::string& what) {
  if (!ok) engine::Log::Error("subject2/teaching.json: " + what);
  return ok;
}

// A speech id of 0 stands for no speech and passes. The trigger id has no such exception: 0 fails
// unless the field really has an object or trigger with that id.
bool CheckStep(const TeachingStep& step, const FieldIds& ids, const PackageSpeeches& speeches) {
  bool ok = Check(ids.triggers.contains(step.trigger_id) || ids.entities.contains(step.trigger_id),
                  "step \"" + step.name + "\" names trigger " + std::to_string(step.trigger_id) +
                      ", which the field does not have");
  for (const std::int32_t speech : {step.speech_prior_id, step.speech_success_id, step.speech_failed_id}) {
    ok &= Check(speech == 0 || speeches.All().contains(speech),
                "step \"" + step.name + "\" speaks " + std::to_string(speech) + ", which has no text");
  }
  for (const AnyObject& item : step.step_states) {
    // Items that do not yield a TeachingState are passed over, not counted as errors.
    const auto state = item.Shared<TeachingState>();
    if (!state) continue;
    ok &= Check(ids.triggers.contains(state->trigger_id) || ids.entities.contains(state->trigger_id),
                "a state of \"" + step.name + "\" names trigger " + std::to_string(state->trigger_id) +
                    ", which the field does not have");
    ok &= Check(state->speech_id == 0 || speeches.All().contains(state->speech_id),
                "a state of \"" + step.name + "\" speaks " + std::to_string(state->speech_id) +
                    ", which has no text");
  }
  return ok;
}

bool CheckSubject(const SubjectData& subject, const FieldIds& ids, const PackageSpeeches& speeches) {
  bool ok = Check(subject.speech_id == 0 || speeches.All().contains(subject.speech_id),
                  "a subject speaks " + std::to_string(subject.speech_id) + ", which has no text");
  for (const auto& field : subject.subject_fields) {
    ok &= Check(field->enter_trigger == 0 || ids.triggers.contains(field->enter_trigger) ||
                    ids.entities.contains(field->enter_trigger),
                "a field is entered over " + std::to_string(field->enter_trigger) +
                    ", which the field does not have");
    // The area must be an entity. Unlike enter_trigger above, a trigger's id is not enough here,
    // though 0 is again accepted as none.
    ok &= Check(field->bind_area_id == 0 || ids.entities.contains(field->bind_area_id),
                "a field's area " + std::to_string(field->bind_area_id) + " is not placed");
    for (const AnyObject& item : field->steps) {
      if (const auto step = item.Shared<TeachingStep>()) ok &= CheckStep(*step, ids, speeches);
    }
  }
  return ok;
}

/// A state's speech is played by its text (its reminder, the failure it deducts), so the
/// text needs an error-voice clip too.
void MarkStateTexts(const std::map<std::string, std::shared_ptr<SubjectData>>& subjects,
                    PackageSpeeches& speeches) {
  for (const auto& [name, subject] : subjects) {
    for (const auto& field : subject->subject_fields) {
      for (const AnyObject& item : field->steps) {
        const auto step = item.Shared<TeachingStep>();
        if (!step) continue;
        for (const AnyObject& state_item : step->step_states) {
          const auto state = state_item.Shared<TeachingState>();
          if (state && state->speech_id != 0) speeches.MarkClipText(state->speech_id);
        }
      }
    }
  }
}

/// The subject for a place in an exam: one that another follows drives on to the next field
/// instead of ending at its own end line, so its end steps are left out.
std::shared_ptr<SubjectData> ExamSubject(SourceObject source, bool last) {
  // Builds a subject of its own from the source instead of taking the one in the caller's map. The
  // steps are cut in place below, and a shared subject would lose its end steps in the practice
  // files too.
  std::shared_ptr<SubjectData> subject = TeachingSource::Subject(std::move(source));
  if (last) return subject;
  for (const auto& field : subject->subject_fields) {
    ObjectSequence kept;
    for (const AnyObject& item : field->steps) {
      const auto step = item.Shared<TeachingStep>();
      // Items that are not a TeachingStep are kept, so only end steps drop out and the order of
      // the rest stays the same.
      if (!step || step->step_type != StepType::EndStep) kept.push_back(item);
    }
    field->steps = std::move(kept);
  }
  return subject;
}

// Returns the ids only when the source read without error and the scene was written; nullopt
// stands for either failure.
std::optional<FieldIds> WriteScene(const fs::path& sources, const fs::path& package,
                                   PackageSpeeches& speeches) {
  SourceObject source = SourceObject::Load(sources / "subject2" / "field.json");
  FieldIds ids;
  auto scene = std::make_shared<PersistentScene>();
  scene->version = std::to_string(DataFileWriter::kVersion);
  for (SourceObject item : source.Objects("entities")) {
    auto entity = SceneSource::Entity(item);
    // A repeated id fails the item but does not end the loop, so further duplicates are logged in
    // the same run. The item shares its flag with source, which is how Finish below comes to
    // return false.
    if (!ids.entities.insert(entity->instanceId).second)
      item.Fail("id " + std::to_string(entity->instanceId) + " is used twice");
    scene->entities.push_back(std::move(entity));
  }
  RecordList<AnyObject> triggers;
  std::vector<std::shared_ptr<TriggerData>> lines;
  for (SourceObject item : source.Objects("triggers")) {
    auto trigger = SceneSource::Trigger(item);
    // All placed entities are registered by now, so one look in each set finds a clash regardless
    // of the order within the file.
    if (!ids.triggers.insert(trigger->instance_id).second || ids.entities.contains(trigger->instance_id))
      item.Fail("id " + std::to_string(trigger->instance_id) + " is used twice");
    // lines takes its pointer before the next statement moves trigger away. Both lists then refer
    // to the same trigger.
    lines.push_back(trigger);
    triggers.push_back(AnyObject::Share(std::move(trigger)));
  }
  // Paint is made from the markings together with the triggers and entities read so far, so this
  // has to follow both loops. Its ids go into the entity set, which lets teaching steps name a
  // painted line.
  for (auto& paint : FieldMarkings::Lines(source.Objects("markings"), lines, scene->entities)) {
    if (!ids.entities.insert(paint->instanceId).second || ids.triggers.contains(paint->instanceId))
      source.Fail("the paint of a line takes id " + std::to_string(paint->instanceId) + ", used twice");
    scene->entities.push_back(std::move(paint));
  }
  scene->scene_data = AnyObject::Share(
      SceneSource::Global(source.Object("scene"), false, triggers, speeches, Subject2Writer::kSceneCode));
  // Finish must come after the scene member has been read above, or that member would be reported
  // as unknown.
  if (!source.Finish()) return std::nullopt;
  if (!DataFileWriter::Write<PersistentScene>(package / "subject2" / "scene.txt", scene)) return std::nullopt;
  return ids;
}

}  // namespace

bool Subject2Writer::Write(const fs::path& sources, const fs::path& package, PackageSpeeches& speeches) {
  const std::optional<FieldIds> ids = WriteScene(sources, package, speeches);
  if (!ids) return false;

  SourceObject source = SourceObject::Load(sources / "subject2" / "teaching.json");
  const RecordList<TextSpeech> texts = TeachingSource::Speeches(source, "speeches", speeches, kSceneCode);
  std::map<std::string, std::shared_ptr<SubjectData>> subjects;
  // Taken once and kept, so that it records which subjects were asked for. A subject that is
  // defined but missing from subject_order is reported by Finish as an unknown member.
  SourceObject subject_sources = source.Object("subjects");
  for (const std::string& name : source.Strings("subject_order")) {
    subjects[name] = TeachingSource::Subject(subject_sources.Object(name));
  }
  const std::int32_t total_score = source.Int("total_score", 100);
  const std::int32_t pass_score = source.Int("pass_score", 80);
  bool ok = true;
  std::set<std::string> files;
  // Holds the finished files back until the checks are done, so a mistake in the last one keeps
  // the first from being written.
  std::vector<std::pair<std::string, std::shared_ptr<TeachingData>>> written;
  for (SourceObject file : source.Objects("files")) {
    auto data = std::make_shared<TeachingData>();
    data->version = static_cast<std::int32_t>(DataFileWriter::kVersion);
    data->position_mark = file.Int("position_mark");
    data->total_score = total_score;
    data->pass_score = pass_score;
    // Without the member, the time that a new TeachingData starts with stays in place.
    data->total_time = file.Float("total_time", data->total_time);
    data->text_speeches = texts;
    RecordList<std::shared_ptr<SubjectData>> list;
    const bool exam = file.Bool("exam");
    const std::vector<std::string> names = file.Strings("subjects");
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      const auto found = subjects.find(name);
      if (found == subjects.end()) {
        file.Fail("subject \"" + name + "\" is not among subject_order");
        continue;
      }
      // For an exam over three subjects, i + 1 equals 3 only at i = 2, so the first two lose their
      // end steps and the third keeps them. Outside an exam, files that name the same subject
      // share one object.
      list.push_back(exam ? ExamSubject(subject_sources.Object(name), i + 1 == names.size()) : found->second);
    }
    data->subjects = std::move(list);
    const std::string name = file.String("file");
    // The name becomes a single path component under subject2, hence no separators. The insert
    // comes last, so a name refused by the earlier tests is not recorded as used.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || !files.insert(name).second)
      file.Fail("file \"" + name + "\" is empty, holds a separator or is used twice");
    // A file without position_mark has 0 here and fails unless an entity with id 0 is placed.
    ok &= Check(ids->entities.contains(data->position_mark),
                name + ": the start mark " + std::to_string(data->position_mark) + " is not placed");
    written.emplace_back(name, data);
  }
  if (!source.Finish()) return false;
  // Checking the map is enough: exam subjects are read from the same entries and merely have fewer
  // steps. These failures are gathered in ok, since Check does not touch the source's flag.
  for (const auto& [name, subject] : subjects) ok &= CheckSubject(*subject, *ids, speeches);
  if (!ok) return false;
  // Runs after the checks, so each speech id marked here is known to have a text.
  MarkStateTexts(subjects, speeches);
  for (const auto& [name, data] : written) {
    if (!DataFileWriter::Write<TeachingData>(package / "subject2" / name, data)) return false;
  }
  return true;
}
