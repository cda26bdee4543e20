#pragma once

#include <filesystem>

#include "tools/content-builder/PackageSpeeches.h"

/// The subject configuration "subjects.bs" from subjects.json: the built-in school's cards
/// and scene entries. An entry's "voices" names a scene code whose recorded speeches become
/// its voice list (each "/voice/<id>.wav").
class SchoolConfigWriter {
 public:
  static constexpr const char* kFileName = "subjects.bs";

  /// Runs after the data files are written: a card whose teaching or scene file is not in
  /// the package is left out with a warning. False (logged) when the source does not read.
  [[nodiscard]] static bool Write(const std::filesystem::path& sources, const std::filesystem::path& package,
                                  const PackageSpeeches& speeches);
  /// The package path of a speech's clip: "/voice/<id>.wav".
  [[nodiscard]] static std::string VoicePath(std::int32_t id);
};
