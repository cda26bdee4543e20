#pragma once

#include "persistence/teaching/TeachingEnums.h"
#include "platform/math/Vector3.h"

class ConditionCheck;
struct CarPoints;

/// Which point of the car stands for each car part of a trigger condition, and which way
/// distances to a region are measured from it.
class TriggerPartPoint {
 public:
  /// A part's point and its measuring direction.
  struct Point {
    engine::Vector3 position;
    engine::Vector3 direction;
  };

  /// The point of part: front, side, rear and wheel parts their reference points (the
  /// front and rear wheels the left one), the body and "any wheel" the body's origin.
  /// Direction: the body's forward axis, reversed in reverse gear; the side parts
  /// measure outwards along the front point's right axis. Unknown parts read as the body.
  [[nodiscard]] static Point Of(TriggerPart part, const CarPoints& car);
  /// The wheel parts (front, rear, any wheel), which are tested wheel by wheel.
  [[nodiscard]] static bool IsWheel(TriggerPart part) {
    return static_cast<int>(part) > static_cast<int>(TriggerPart::车身);
  }
  /// Whether the front point (车头) or a wheel of the part lies inside region: front
  /// wheels either front wheel, rear wheels either rear wheel, any wheel any of the four;
  /// false for the other parts.
  [[nodiscard]] static bool ContainPart(TriggerPart part, const CarPoints& car, const ConditionCheck& region);
};
