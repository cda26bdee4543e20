/*
 * Collects the texts the package speaks and writes them as tab-separated lists. Add is the gate
 * for texts with an id; MarkClipText then picks out ids already added, and AddClipText takes texts
 * that have none. The two writers turn what has been collected so far into files, so they belong
 * after the scenes have registered their speeches.
 */
#include "tools/content-builder/PackageSpeeches.h"

#include "platform/base/Log.h"
#include "tools/content-builder/OutputFile.h"

bool PackageSpeeches::Add(std::int32_t id, const std::string& text, const std::string& scene_code) {
  if (id <= 200000) {
    engine::Log::Error("speech " + std::to_string(id) + ": ids start at 200001");
    return false;
  }
  // A tab separates the columns and a line break the rows of the lists, so neither may occur
  // inside a text.
  if (text.empty() || text.find_first_of("\t\r\n") != std::string::npos) {
    engine::Log::Error("speech " + std::to_string(id) + ": its text is empty or holds a tab or line break");
    return false;
  }
  // An existing entry is left untouched, so the first text stays when a conflicting one is
  // refused, and an identical repeat succeeds.
  const auto [at, added] = speeches_.try_emplace(id, Speech{text, scene_code});
  if (!added && (at->second.text != text || at->second.scene_code != scene_code)) {
    engine::Log::Error("speech " + std::to_string(id) + " is used twice: \"" + at->second.text + "\" (" +
                       at->second.scene_code + ") and \"" + text + "\" (" + scene_code + ")");
    return false;
  }
  return true;
}

std::vector<std::int32_t> PackageSpeeches::IdsOf(const std::string& scene_code) const {
  std::vector<std::int32_t> ids;
  for (const auto& [id, speech] : speeches_) {
    if (speech.scene_code == scene_code) ids.push_back(id);
  }
  return ids;
}

bool PackageSpeeches::MarkClipText(std::int32_t id) {
  // The id must have been added before, which is what lets WriteClipTexts look up its text without
  // a check.
  if (!speeches_.contains(id)) {
    engine::Log::Error("speech " + std::to_string(id) + " is spoken by its text but was never recorded");
    return false;
  }
  clip_ids_.insert(id);
  return true;
}

bool PackageSpeeches::AddClipText(const std::string& text) {
  if (text.empty() || text.find_first_of("\t\r\n") != std::string::npos) {
    engine::Log::Error("a text spoken by its text is empty or holds a tab or line break");
    return false;
  }
  built_texts_.insert(text);
  return true;
}

bool PackageSpeeches::WriteList(const std::filesystem::path& file) const {
  std::string text;
  for (const auto& [id, speech] : speeches_) text += std::to_string(id) + "\t" + speech.text + "\n";
  return OutputFile::WriteIfChanged(file, text);
}

bool PackageSpeeches::WriteClipTexts(const std::filesystem::path& file) const {
  std::string text;
  for (const std::int32_t id : clip_ids_) text += std::to_string(id) + "\t" + speeches_.at(id).text + "\n";
  // Texts without an id get 0 in the id column, which cannot be mistaken for a speech since real
  // ids start at 200001.
  for (const std::string& built : built_texts_) text += "0\t" + built + "\n";
  return OutputFile::WriteIfChanged(file, text);
}
