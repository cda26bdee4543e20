#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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

  /// Writes "id<TAB>text" lines, ascending by id; the file is replaced only when its
  /// content changes, so the voices made from it stay up to date without being remade.
  [[nodiscard]] bool WriteList(const std::filesystem::path& file) const;

 private:
  std::map<std::int32_t, Speech> speeches_;
};
