/*
 * Gathers one frame's judging points from the car facade, starting from the drivetrain's pose and
 * refining it when a set-up is there. Whatever is missing falls back to the pose read so far, so a
 * partly built car still yields a usable set.
 */
#include "subject2/CarPoints.h"

#include "platform/core/Transform.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/Setup.h"

CarPoints CarPoints::Read(const CarStateInfo& car) {
  CarPoints points;
  if (const Drivetrain* drivetrain = car.drivetrain.Get()) {
    const engine::Transform& body = drivetrain->GetTransform();
    points.origin = body.Position();
    points.forward = body.Forward();
    points.side_axis = body.Right();
  }
  points.reversing = car.StateGear() == 0;
  // The facade's point getters need a set-up; a car without one answers with its origin.
  const Setup* setup = car.car_setup.Get();
  if (setup == nullptr) {
    // Without a drivetrain as well, origin still has the struct's default here, and the points
    // collapse onto that.
    points.front = points.tail = points.left = points.right = points.origin;
    points.front_left_wheel = points.front_right_wheel = points.origin;
    points.rear_left_wheel = points.rear_right_wheel = points.origin;
    points.body = AnyBounds(points.forward, points.side_axis);
    points.body.SetCenter(points.origin);
    return points;
  }
  points.front = car.FrontPoint();
  points.tail = car.TailPoint();
  points.left = car.LeftPoint();
  points.right = car.RightPoint();
  points.front_left_wheel = car.FLWPoint();
  points.front_right_wheel = car.FRWPoint();
  points.rear_left_wheel = car.RLWPoint();
  points.rear_right_wheel = car.RRWPoint();
  // Replaces the drivetrain's right axis before the bounds are built, because the fallback box
  // below takes its side direction from side_axis.
  if (setup->FrontPos) points.side_axis = setup->FrontPos->Right();
  if (car.carTransform) {
    points.body = car.BodyBounds();
  } else {
    points.body = AnyBounds(points.forward, points.side_axis);
    points.body.SetCenter(points.origin);
  }
  return points;
}
