/*
 * Builds the light exam record from its JSON source and writes it as a data file. Build reads
 * groups and questions, while Speech checks each spoken text and enters it both in the record and
 * in the package's shared speech list. Faults are collected on the source instead of stopping the
 * work, so Write calls Finish before it puts anything on disk. For the time of writing, the texts
 * also go into the static registry of SpeechUtility.
 */
#include "tools/content-builder/LightExamConfig.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Log.h"
#include "subject3/LightGroupInfo.h"
#include "subject3/LightGroupItem.h"
#include "subject3/LightKind.h"
#include "tools/content-builder/DataFileWriter.h"

namespace {

/// Registers one spoken text; its id must be fresh and in the light exam's range.
std::int32_t Speech(SourceObject& source, std::set<std::int32_t>& used, RecordList<TextSpeech>& texts,
                    PackageSpeeches& speeches, const std::string& description) {
  // The id and text are read before any check, so a bad id does not also make the text an unknown
  // member. An id out of range returns 0 and registers nothing; the other faults are noted and the
  // text is still added to the record.
  const std::int32_t id = source.Int("speech");
  const std::string text = source.String("text");
  if (id < LightExamConfig::kFirstSpeech || id > LightExamConfig::kLastSpeech) {
    source.Fail("speech ids of the light exam lie in 300001..399999");
    return 0;
  }
  if (text.empty()) source.Fail("a speech needs its text");
  // Stricter than the shared list, which accepts the same id again with an equal text: within one
  // exam an id may occur once, the introduction included.
  if (!used.insert(id).second) source.Fail("speech " + std::to_string(id) + " twice");
  if (!speeches.Add(id, text, "light")) source.Fail("speech " + std::to_string(id) + " refused");
  texts.emplace_back(id, text, description);
  return id;
}

}  // namespace

std::shared_ptr<LightSchoolInfo> LightExamConfig::Build(SourceObject& source, PackageSpeeches& speeches) {
  auto info = std::make_shared<LightSchoolInfo>();
  info->Version = source.Int("version", 1);
  info->RandomMethod = source.Int("random_method");
  info->RandomNumber = source.Int("random_number", 4);
  info->PlayNotify = source.Bool("play_notify", true);
  if (info->RandomMethod != 0 && info->RandomMethod != 1) source.Fail("random_method is 0 or 1");
  std::set<std::int32_t> used;
  RecordList<TextSpeech> texts;
  if (source.Has("introduce")) {
    SourceObject introduce = source.Object("introduce");
    info->IntroduceId = Speech(introduce, used, texts, speeches, "灯光组练习开始前介绍语音");
  }
  for (SourceObject group : source.Objects("groups")) {
    auto made = std::make_shared<LightGroupInfo>();
    for (SourceObject question : group.Objects("questions")) {
      auto item = std::make_shared<LightGroupItem>();
      item->m_SpeechId = Speech(question, used, texts, speeches, "灯光考试");
      // One entry per lamp kind, selected when the answer names it.
      std::set<std::int32_t> answer;
      for (const std::string& lamp : question.Strings("lamps")) {
        const std::optional<std::int32_t> kind = LightKind::KindOf(lamp);
        if (!kind) {
          question.Fail("unknown lamp \"" + lamp + "\"");
        } else if (!answer.insert(*kind).second) {
          question.Fail("lamp \"" + lamp + "\" twice");
        }
      }
      if (answer.empty()) question.Fail("a question needs the lamps of its answer");
      // Both lists get an entry for each kind, at the same index. If the answer is kind 1 alone,
      // the flags begin 0, 1 beside the types 0, 1.
      for (std::int32_t k = 0; k < static_cast<std::int32_t>(LightKind::kKinds.size()); ++k) {
        item->m_SubLightFlag.push_back(answer.contains(k) ? 1 : 0);
        item->m_SubLightType.push_back(k);
      }
      made->GroupItems.push_back(std::move(item));
    }
    // Counted after the questions are read, so a group whose list is empty is refused here.
    if (made->GroupItems.empty()) group.Fail("a group needs questions");
    info->LightGroups.push_back(std::move(made));
  }
  if (info->LightGroups.empty()) source.Fail("no question groups");
  // Moved in last, because Speech adds to the list until the final question is read.
  info->text_speeches = std::move(texts);
  return info;
}

bool LightExamConfig::Write(const std::filesystem::path& light_json, const std::filesystem::path& out,
                            PackageSpeeches& speeches) {
  SourceObject source = SourceObject::Load(light_json);
  const std::shared_ptr<LightSchoolInfo> info = Build(source, speeches);
  // Nothing is written from a source with faults, and an output from an earlier run stays as it
  // was.
  if (!source.Finish()) {
    engine::Log::Error(light_json.string() + ": the light exam was not written");
    return false;
  }
  // A writer that takes the speech registry's texts for the record's finds exactly them.
  SpeechUtility::ClearSpeeches(false);
  for (const TextSpeech& text : *info->text_speeches)
    SpeechUtility::RecordSpeech(text.id, text.speech, text.description);
  // The result is kept rather than returned at once, so that the registry is cleared after a
  // failed write too and these texts do not reach the next writer.
  const bool written = DataFileWriter::Write<LightSchoolInfo>(out, info);
  SpeechUtility::ClearSpeeches(false);
  return written;
}
