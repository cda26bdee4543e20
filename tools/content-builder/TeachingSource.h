#pragma once

#include <memory>
#include <string>

#include "persistence/teaching/TeachingData.h"
#include "persistence/teaching/TeachingState.h"
#include "persistence/teaching/TeachingStep.h"
#include "persistence/teaching/TriggerCond.h"
#include "tools/content-builder/PackageSpeeches.h"
#include "tools/content-builder/SourceObject.h"

/// Teaching records from their sources. Member names are those of the stored records; the
/// enumerations by their names ("BoxePark", "车身", "Contain", "倒车入库"). A member a source
/// leaves out keeps the value a new record of its kind has, as the editor makes new records.
class TeachingSource {
 public:
  /// Fills condition (a new default one when null) from the source; omitted members keep its values.
  static std::shared_ptr<TriggerCond> Condition(SourceObject source,
                                                std::shared_ptr<TriggerCond> condition = nullptr);
  static std::shared_ptr<TeachingState> State(SourceObject source);
  static std::shared_ptr<TeachingStep> Step(SourceObject source);
  /// {"subject_type", "speech_id", "start_trigger", "subject_fields": [{"enter_trigger",
  /// "leave_trigger", "bind_area_id", "usage_tag", "binded_entities", "steps"}]}
  static std::shared_ptr<SubjectData> Subject(SourceObject source);
  /// Texts [{"id", "text", "description"}] of a teaching file (ids 200001..399999), each
  /// recorded in speeches under scene_code.
  static RecordList<TextSpeech> Speeches(SourceObject& source, const std::string& key,
                                         PackageSpeeches& speeches, const std::string& scene_code);
};
