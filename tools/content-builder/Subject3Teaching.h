#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "subject3/Subject3Config.h"
#include "subject3/TransformInfo.h"
#include "tools/content-builder/PackageSpeeches.h"
#include "tools/content-builder/SourceObject.h"

/// The road test's settings file from its source: the whole-course groups and one group per
/// item (named like the item's trigger type), each a list of rows. Texts become speech ids
/// from kFirstSpeech up in order of first use (one id per distinct text). The groups that pair
/// items with triggers of the route ("trigger": "brake", "speed", "lights" or "looks") take
/// their ids from the route's links; the look points' stored eye poses become the points list.
class Subject3Teaching {
 public:
  static constexpr std::int32_t kFirstSpeech = 250001;
  static constexpr std::int32_t kLastSpeech = 299999;

  /// What the route placed for one item: its check-list trigger and the triggers its
  /// settings name (0 when absent).
  struct ItemLinks {
    std::int32_t item = 0;
    std::int32_t brake = 0;
    std::int32_t speed = 0;
  };
  /// A traffic light at an item's stop line with its phases (seconds).
  struct LightLinks {
    std::int32_t item = 0;
    std::int32_t stop_line = 0;
    std::int32_t light = 0;
    std::int32_t start_light = 0;
    std::int32_t offset = 0;
    std::int32_t green = 20;
    std::int32_t red = 30;
    std::int32_t yellow = 5;
  };
  /// A look point: its trigger, the two points it shows, the trigger that closes its view,
  /// whether it opens a view, what it says and the driver's eye pose it stores (local to the
  /// eye's parent, Euler degrees; none: the eye turns to the looked-at point).
  struct LookLinks {
    std::int32_t trigger = 0;
    std::int32_t looked = 0;
    std::int32_t second = 0;
    std::int32_t end = 0;
    bool shows_view = true;
    std::string tip;
    std::optional<TransformInfo> view;
  };
  struct Links {
    /// By item type.
    std::map<int, ItemLinks> items;
    std::vector<LightLinks> lights;
    std::vector<LookLinks> looks;
  };

  /// The record; its text_speeches hold every text it names. Problems are reported through
  /// source. Every text is also recorded in speeches under scene_code.
  [[nodiscard]] static std::shared_ptr<Subject3Config> Build(SourceObject& source, const Links& links,
                                                             PackageSpeeches& speeches,
                                                             const std::string& scene_code);

  /// The data-file text of the record (the builder's version header and the Base64 body);
  /// empty when it cannot be written (logged). The speech registry is used while writing
  /// and left empty.
  [[nodiscard]] static std::string Encode(const std::shared_ptr<Subject3Config>& config);
};
