#pragma once

#include <filesystem>

#include "tools/content-builder/PackageSpeeches.h"

/// Subject 2: the field's scene file from subject2/field.json and its teaching files from
/// subject2/teaching.json (one file per manoeuvre and the exam), under the scene code
/// "subject2". A file marked "exam" drives its subjects one after another and ends at the
/// last one's end line: the other subjects' end steps are left out of it.
class Subject2Writer {
 public:
  static constexpr const char* kSceneCode = "subject2";

  /// Writes package/subject2/scene.txt and the teaching files named by the source. Every
  /// trigger, area, start mark and speech a teaching file names must exist in the field or
  /// among the texts; false (logged) otherwise or when a source does not read.
  [[nodiscard]] static bool Write(const std::filesystem::path& sources, const std::filesystem::path& package,
                                  PackageSpeeches& speeches);
};
