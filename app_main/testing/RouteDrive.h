#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app_main/testing/ScriptDriver.h"
#include "platform/math/Vector2.h"

namespace scripttest {

class SessionPlayer;

/// The learner on our route: lane following at a speed, the stops, gear changes and lamps.
class RouteDrive {
 public:
  explicit RouteDrive(SessionPlayer& player) : player_(player), driver_(player) {}

  ScriptDriver& Driver() { return driver_; }

  /// Follows path at kmh until done (or its end); fails the test on time out.
  void Go(const std::vector<engine::Vector2>& path, float kmh, const std::function<bool()>& done = {},
          float max_wheel = 540.0f, float lookahead = 8.0f);
  /// Brakes along path until the car is below kmh (a firm press, as the approach rows ask).
  void SlowTo(const std::vector<engine::Vector2>& path, float kmh);
  /// How far the right wheels sit right of the car's centre line, metres.
  static float WheelOffset();
  /// Prints the running score whenever it changes, with where the car is.
  void Watch();
  /// Clutch down and brake until the car stands, wheel let go.
  void Stop();
  /// From standing with the clutch down and the brake held: first gear, brake off, clutch eased
  /// up with the throttle, second gear at 10 km/h.
  void MoveOff();
  /// Waits standing until the light near (x, z) is green.
  void WaitForGreen(float x, float z);
  /// Waits standing until the light near (x, z) is red, then moves off.
  void WaitForRed(float x, float z);
  /// Prints where the car is, its speed, and the score and rows so far.
  void Log();

 private:
  SessionPlayer& player_;
  ScriptDriver driver_;
  bool clutch_down_ = false;
  std::string score_;
};

}  // namespace scripttest
