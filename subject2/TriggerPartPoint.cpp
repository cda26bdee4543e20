/*
 * Maps a car part to the point and direction used for measuring, and separately tests whether a
 * part lies inside a region. Both work only from the CarPoints passed in.
 */
#include "subject2/TriggerPartPoint.h"

#include "scene/ConditionCheck.h"
#include "subject2/CarPoints.h"

TriggerPartPoint::Point TriggerPartPoint::Of(TriggerPart part, const CarPoints& car) {
  // Starts as the body's answer; each case overrides just what differs. The side parts also
  // replace the direction, so reversing does not affect them.
  Point point{car.origin, car.reversing ? -car.forward : car.forward};
  switch (part) {
    case TriggerPart::车头:
      point.position = car.front;
      break;
    case TriggerPart::车左:
      point.position = car.left;
      point.direction = -car.side_axis;
      break;
    case TriggerPart::车右:
      point.position = car.right;
      point.direction = car.side_axis;
      break;
    case TriggerPart::车尾:
      point.position = car.tail;
      break;
    case TriggerPart::前轮:
      point.position = car.front_left_wheel;
      break;
    case TriggerPart::后轮:
      point.position = car.rear_left_wheel;
      break;
    default:  // 车身, 任意轮 and values outside the list: the body itself
      break;
  }
  return point;
}

// Tests both wheels of an axle, while Of gives only the left one, so a right wheel alone inside
// the region is enough here.
bool TriggerPartPoint::ContainPart(TriggerPart part, const CarPoints& car, const ConditionCheck& region) {
  switch (part) {
    case TriggerPart::车头:
      return region.Contains(car.front);
    case TriggerPart::前轮:
      return region.Contains(car.front_left_wheel) || region.Contains(car.front_right_wheel);
    case TriggerPart::后轮:
      return region.Contains(car.rear_left_wheel) || region.Contains(car.rear_right_wheel);
    case TriggerPart::任意轮:
      return region.Contains(car.front_left_wheel) || region.Contains(car.front_right_wheel) ||
             region.Contains(car.rear_right_wheel) || region.Contains(car.rear_left_wheel);
    // Sides, tail and body give false even when they are inside the region.
    default:
      return false;
  }
}
