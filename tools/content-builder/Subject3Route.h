#pragma once

#include <cstdint>
#include <filesystem>

#include "tools/content-builder/PackageSpeeches.h"

/// The road test's scene and settings files from content/school/subject3: the route (roads,
/// legs driven, items with their triggers, markings, signs and traffic lights, the ground,
/// look points)
/// and its teaching source beside it.
///
/// Trigger ids follow the item's type t: its check-list trigger 300 + t, brake trigger
/// 400 + t, speed trigger 430 + t, turn-start trigger 500 + t, zebra crossing 525 + t, stop
/// line 560 + t; the light at that stop line is object 700 + t. Look point i takes 850 + 4i
/// (its trigger), the next id (the trigger closing its view) and the two after (the points it
/// shows).
class Subject3Route {
 public:
  static constexpr std::int32_t kItemBase = 300;
  static constexpr std::int32_t kBrakeBase = 400;
  static constexpr std::int32_t kSpeedBase = 430;
  static constexpr std::int32_t kTurnStartBase = 500;
  static constexpr std::int32_t kZebraBase = 525;
  static constexpr std::int32_t kStopLineBase = 560;
  static constexpr std::int32_t kLightBase = 700;
  static constexpr std::int32_t kFirstPolyline = 900;

  /// Writes the scene file and the teaching file (unchanged files are left alone) and records
  /// every speech under the scene code "subject3". False, logged, when a source is wrong or
  /// a file cannot be written.
  static bool Write(const std::filesystem::path& route_json, const std::filesystem::path& scene_out,
                    const std::filesystem::path& teaching_out, PackageSpeeches& speeches);
};
