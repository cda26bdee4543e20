#pragma once

class CarController;

/// A car component that reads the input holder currently driving the car (brake lamps,
/// steering-wheel model). The vehicle bridge points it at the holder when the mode changes.
class HolderFollower {
 public:
  virtual ~HolderFollower() = default;
  /// holder may be null; it is owned by the car.
  virtual void FollowCarController(CarController* holder) = 0;
};
