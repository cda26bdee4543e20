#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

/// Every speech id the package's data files use, with its text and the scene code of the
/// cards that speak it. Feeds the voice list of the subject configuration and the text list
/// the voice prompts are made from.
class PackageSpeeches {
 public:
  struct Speech {
    std::string text;
    std::string scene_code;
  };

  /// Records one speech. Refused (logged, false) for an id outside the speech ranges, an
  /// empty text, or an id already recorded with another text or scene code.
  bool Add(std::int32_t id, const std::string& text, const std::string& scene_code);

  [[nodiscard]] const std::map<std::int32_t, Speech>& All() const { return speeches_; }
  /// The ids recorded for one scene code, ascending.
  [[nodiscard]] std::vector<std::int32_t> IdsOf(const std::string& scene_code) const;

  /// Marks a recorded speech whose text the sessions also look up by the exact text (a
  /// judge's error text, a check-list row played back): it needs an error-voice clip as well
  /// as its speech-id voice. False (logged) for an id never recorded.
  bool MarkClipText(std::int32_t id);
  /// A text the judges build from the data's numbers and speak by the text alone (no speech
  /// id): it needs an error-voice clip. Refused (logged, false) for an empty text or one with
  /// a tab or line break.
  bool AddClipText(const std::string& text);

  /// Writes "id<TAB>text" lines, ascending by id; the file is replaced only when its
  /// content changes, so the voices made from it stay up to date without being remade.
  [[nodiscard]] bool WriteList(const std::filesystem::path& file) const;
  /// The same for the speeches marked as clip texts, then "0<TAB>text" for each text added
  /// without an id, in text order.
  [[nodiscard]] bool WriteClipTexts(const std::filesystem::path& file) const;

 private:
  std::map<std::int32_t, Speech> speeches_;
  std::set<std::int32_t> clip_ids_;
  std::set<std::string> built_texts_;
};
