/*
 * Measures a lane change against a stored reference pose and polls the line being crossed.
 */
#include "subject3/LaneCrossing.h"

#include <cmath>

#include "scene/TriggerCheck.h"
#include "vehicle/CarStateInfo.h"

LaneCrossing::WheelPair LaneCrossing::Wheels(const CarStateInfo& car, bool to_left) {
  return to_left ? WheelPair{car.FLWPoint(), car.RRWPoint()} : WheelPair{car.FRWPoint(), car.RLWPoint()};
}

void LaneCrossing::TakeReference(const CarStateInfo& car) {
  min_steer_angle = std::fabs(car.StateSteerAngle());
  last_driving_pos = car.FrontPoint();
  last_body_right = car.BodyRight();
}

// With a reference right of (1, 0, 0), a move of (0.5, 0, 3) gives 0.5: forward travel drops out.
float LaneCrossing::SideMove(const CarStateInfo& car) const {
  return engine::Vector3::Dot(car.FrontPoint() - last_driving_pos, last_body_right);
}

float LaneCrossing::LineSide(const CarStateInfo& car, const TriggerCheck& line) {
  return line.DistaceToSide(car.FrontPoint(), car.BodyRight());
}

bool LaneCrossing::StillOnLine() {
  TriggerCheck* line = last_enter_trigger.Get();
  if (line == nullptr) return false;
  line->Check();
  return line->IfGetValue();
}

// 180 lies above kStraightSteer, so the cleared angle cannot pass for a straight pose.
void LaneCrossing::Finish() {
  min_steer_angle = 180.0f;
  last_enter_trigger = nullptr;
}
