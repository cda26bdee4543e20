#pragma once

#include <memory>
#include <vector>

#include "persistence/entities/PersistentEntity.h"
#include "scene/TriggerData.h"
#include "tools/content-builder/SourceObject.h"

/// The paint of a field's lines: flat white strips laid along the points of the triggers the
/// judging uses, so that the learner sees what the wheels are judged against. Each strip is a
/// placed solid-line template (asset 517) of its own, numbered trigger id * 100 + segment.
class FieldMarkings {
 public:
  static constexpr std::int64_t kLineAsset = 517;
  static constexpr float kDefaultWidth = 0.15f;

  /// From [{"trigger", "width" (m, 0.15 unless given), "on" (id of a placed solid block whose
  /// top the paint follows, e.g. a ramp; the flat ground unless given)}]. A trigger or block
  /// that is not in the field fails source.
  static std::vector<std::shared_ptr<PersistentEntity>> Lines(
      std::vector<SourceObject> markings, const std::vector<std::shared_ptr<TriggerData>>& triggers,
      const std::vector<std::shared_ptr<PersistentEntity>>& entities);
};
