#pragma once

#include <map>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class CarStateInfo;
class ConditionCheck;
class RuntimeSelectable;

/// The road line nearest to the car's right: among the session's centre and side lines, the
/// one with the smallest positive side distance along the car's right direction.
class RightLine {
 public:
  using TriggerMap = std::map<int, engine::Ref<RuntimeSelectable>>;

  /// None when no line lies to the right (lines are not polled for the car inside them).
  [[nodiscard]] static const ConditionCheck* Nearest(const TriggerMap& assist,
                                                     const engine::Vector3& position,
                                                     const engine::Vector3& right);
  /// Gap in cm of the car's right wheels to line: the smaller of the front-right and
  /// rear-right wheel points' side distances, less wheel_offset_cm.
  [[nodiscard]] static float GapCm(const ConditionCheck& line, const CarStateInfo& car,
                                   float wheel_offset_cm);
};
