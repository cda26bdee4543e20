/*
 * Builds the subject configuration from subjects.json and writes it into the package. Each card is
 * read and checked in full, then left out if a file it names is missing from the package, and
 * otherwise given its voice list from the recorded speeches. The data files and the speeches must
 * therefore be complete before Write runs. A fault in the source stops the configuration from
 * being written, while a missing file costs only its card.
 */
#include "tools/content-builder/SchoolConfigWriter.h"

#include <memory>
#include <set>
#include <system_error>

#include "app/services/FlowDataManager.h"
#include "app/services/SubjectConfigData.h"
#include "platform/base/Log.h"
#include "tools/content-builder/DataFileWriter.h"
#include "tools/content-builder/SourceObject.h"

namespace fs = std::filesystem;

namespace {

// Reads a number that has to fit a byte-sized field; both bounds are allowed, so with a highest of
// 1 the values 0 and 1 pass and 2 is reported.
std::uint8_t Byte(SourceObject& source, const std::string& key, int highest) {
  const std::int32_t value = source.Int(key);
  if (value < 0 || value > highest) source.Fail(key + " must lie between 0 and " + std::to_string(highest));
  return static_cast<std::uint8_t>(value);
}

/// A package path ("/subject2/scene.txt") that stays inside the package.
bool InPackage(const std::string& path) {
  if (path.empty() || path.front() != '/' || path.find('\\') != std::string::npos) return false;
  // Normalizing first resolves inner steps: "/a/../b" becomes "b" and passes, "/../b" keeps its
  // leading ".." and is refused.
  const fs::path relative = fs::path(path.substr(1)).lexically_normal();
  return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

}  // namespace

std::string SchoolConfigWriter::VoicePath(std::int32_t id) {
  return "/voice/" + std::to_string(id) + ".wav";
}

bool SchoolConfigWriter::Write(const fs::path& sources, const fs::path& package,
                               const PackageSpeeches& speeches) {
  SourceObject source = SourceObject::Load(sources / "subjects.json");
  auto config = std::make_shared<SubjectConfigData>();
  // The built-in package is told by its school's name: the setting's default, not a copy.
  config->drivingSchool = FlowDataManager::kBuiltinSchoolDefault;
  std::set<std::int16_t> card_ids;
  for (SourceObject item : source.Objects("cards")) {
    auto card = std::make_shared<SubjectInformation>();
    const std::int32_t id = item.Int("id");
    if (id < 0 || id > 32767) item.Fail("id must lie between 0 and 32767");
    card->id = static_cast<std::int16_t>(id);
    card->st = Byte(item, "st", 4);
    card->gt = Byte(item, "gt", 2);
    card->ie = Byte(item, "ie", 1);
    card->sc = item.String("sc");
    card->sn = item.String("sn");
    card->tp = item.String("tp");
    card->sp = item.String("sp");
    card->ip = item.String("ip");
    card->sd = std::make_shared<Descrs>();
    SourceObject texts = item.Object("sd");
    card->sd->na = texts.String("na");
    card->sd->to = texts.String("to");
    card->sd->tt = texts.String("tt");
    card->sd->co = texts.String("co");
    card->sd->ct = texts.String("ct");
    // Id 0 may be shared by several cards; only the other ids have to be unique.
    if (card->id != 0 && !card_ids.insert(card->id).second)
      item.Fail("card id " + std::to_string(id) + " is used twice");
    // Read before a card can be left out, so that the member counts as known.
    const std::string code = item.String("voices");
    bool present = true;
    for (const std::string* path : {&card->tp, &card->sp}) {
      if (path->empty()) continue;
      if (!InPackage(*path)) {
        item.Fail("\"" + *path + "\" is not a path inside the package");
        continue;
      }
      std::error_code error;
      // The error_code form does not throw, so a path that cannot be examined counts as absent.
      if (!fs::is_regular_file(package / path->substr(1), error)) present = false;
    }
    if (!card->IsSceneEntry() && (card->tp.empty() || card->sp.empty())) item.Fail("a card needs tp and sp");
    if (!present) {
      engine::Log::Warning("subjects.json: card \"" + card->sn +
                           "\" left out: its files are not in the package");
      continue;
    }
    if (!code.empty()) {
      // The ids come ascending and are all recorded, so the list is ordered by id and at() finds
      // each one.
      for (const std::int32_t voice : speeches.IdsOf(code)) {
        auto info = std::make_shared<VoiceInfo>();
        info->id = voice;
        info->vp = VoicePath(voice);
        info->vt = speeches.All().at(voice).text;
        card->sv.push_back(info);
      }
      if (card->sv.empty()) {
        engine::Log::Warning("subjects.json: no speech is recorded under \"" + code + "\" for \"" + card->sn +
                             "\"");
        // A scene entry is of use only for its voices and is dropped without them; a card stays,
        // with an empty list.
        if (card->IsSceneEntry()) continue;
      }
    }
    config->subjectInformation.push_back(card);
  }
  // Asked after the whole walk, so the faults of all cards are reported before the write is given
  // up.
  if (!source.Finish()) return false;
  return DataFileWriter::Write<SubjectConfigData>(package / kFileName, config);
}
