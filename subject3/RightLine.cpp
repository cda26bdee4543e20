/*
 * Picks one road line from the assist triggers and measures the car's gap to it. Nearest filters
 * by tag and component and keeps a running minimum; its result may be null and must be tested
 * before GapCm, which takes a reference.
 */
#include "subject3/RightLine.h"

#include <algorithm>
#include <limits>

#include "persistence/entities/RuntimeSelectable.h"
#include "platform/core/SceneObject.h"
#include "scene/ConditionCheck.h"
#include "subject3/Subject3Runtime.h"
#include "vehicle/CarStateInfo.h"

const ConditionCheck* RightLine::Nearest(const TriggerMap& assist, const engine::Vector3& position,
                                         const engine::Vector3& right) {
  const ConditionCheck* nearest = nullptr;
  // With side distances -0.5, 1.2 and 0.8 the line at 0.8 wins.
  float best = std::numeric_limits<float>::max();
  for (const auto& [id, ref] : assist) {
    const RuntimeSelectable* object = ref.Get();
    if (object == nullptr) continue;
    if (object->InstanceTag != Subject3Runtime::kCenterLineType &&
        object->InstanceTag != Subject3Runtime::kSideLineType)
      continue;
    const auto* line = object->Owner().GetComponent<ConditionCheck>();
    if (line == nullptr) continue;
    const float side = line->DistaceToSide(position, right);
    // On equal distances the line with the lower id stays, as the map is walked in id order.
    if (side > 0.0f && side < best) {
      best = side;
      nearest = line;
    }
  }
  return nearest;
}

float RightLine::GapCm(const ConditionCheck& line, const CarStateInfo& car, float wheel_offset_cm) {
  const engine::Vector3 right = car.BodyRight();
  // Distances of 0.40 and 0.35 with an offset of 5 give 35 and 30, so the gap is 30.
  const float front = line.DistaceToSide(car.FRWPoint(), right) * 100.0f - wheel_offset_cm;
  const float rear = line.DistaceToSide(car.RRWPoint(), right) * 100.0f - wheel_offset_cm;
  return std::min(front, rear);
}
