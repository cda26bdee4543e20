#pragma once

#include <memory>

#include "persistence/entities/PersistentEntity.h"
#include "persistence/teaching/GlobalData.h"
#include "scene/TriggerData.h"
#include "tools/content-builder/PackageSpeeches.h"
#include "tools/content-builder/SourceObject.h"

/// The parts every scene source shares: placed objects, polyline triggers and the scene's
/// global data. Member names are those of the stored records.
class SceneSource {
 public:
  /// {"id", "asset" (asset number: the bundle's template is asset + 20000), "name",
  /// "position", "rotation" (Euler degrees), "scale", "parent", "visible", "color" [r,g,b,a]}
  static std::shared_ptr<PersistentEntity> Entity(SourceObject source);
  /// {"id", "points" ([x, z] or [x, y, z] each), "width", "height", "usage_tag", "color"}
  static std::shared_ptr<TriggerData> Trigger(SourceObject source);
  /// The global data: defaults of a new record (subject3 picks the Subject 3 ones), then the
  /// source's "brake_min_velo", "brake_max_velo", "event_params", "sky", "school2" (with
  /// "practice_cond", "exam_condition", "hidden_fields"), "school3", the design layer of
  /// `triggers`, and the scene texts "speeches" [{"id", "text"}] and "fixed_prompts"
  /// [{"label", "id", "text"}] (the Subject 2 list, or the Subject 3 one when subject3). Every
  /// text is recorded in speeches under scene_code.
  static std::shared_ptr<GlobalData> Global(SourceObject source, bool subject3,
                                            const RecordList<AnyObject>& triggers, PackageSpeeches& speeches,
                                            const std::string& scene_code);
  static engine::Color ColorOf(SourceObject& source, const std::string& key, engine::Color fallback);
};
