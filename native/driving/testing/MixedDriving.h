#pragma once
// A scripted learner for long runs: a 100 s lesson repeated with variations — pull away,
// shift through three gears, brake hard, reverse on full lock, stall by dumping the clutch,
// restart, creep in circles on the half clutch, park and switch off. Test and benchmark only.

#include <algorithm>
#include <cmath>

#include "native/driving/testing/DrivingHarness.h"

namespace driving::rig {

class MixedDriving {
 public:
  static constexpr double kCycle = 100.0;

  /// Advances the car by one step of the script.
  void Step(DrivingHarness& car) {
    const double t = car.Time();
    const int cycle = int(t / kCycle);
    const double tau = t - cycle * kCycle;
    const double side = cycle % 2 == 0 ? 1.0 : -1.0;
    const double bite = car.Record().clutchPoint;
    Controls c;
    c.gear = kNeutral;
    c.clutch = 1.0;
    if (At(tau, 0.0) || (At(tau, 66.0) && !car.EngineRunning())) car.StartEngine();
    if (At(tau, 95.0)) car.StopEngine(c);

    if (tau < 2.0) {
      c.brake = 1.0;
    } else if (tau < 12.0) {
      c.gear = kFirst;
      c.clutch = Ramp(tau, 3.0, 6.0, 1.0, 0.0);
      c.throttle = tau < 6.0 ? 0.25 : 0.5 + 0.3 * std::sin(tau);
      c.steer = 0.4 * std::sin(0.7 * tau + cycle);
    } else if (tau < 24.0) {
      c.gear = kFirst + 1;
      c.clutch = Ramp(tau, 13.0, 14.0, 1.0, 0.0);
      c.throttle = tau < 13.0 ? 0.0 : 0.6 + 0.3 * std::sin(1.3 * tau);
      c.steer = 0.3 * std::sin(0.5 * tau);
    } else if (tau < 36.0) {
      c.gear = kFirst + 2;
      c.clutch = Ramp(tau, 25.0, 26.0, 1.0, 0.0);
      c.throttle = tau < 25.0 ? 0.0 : 0.9;
      c.steer = 0.2 * std::sin(0.9 * tau) * side;
    } else if (tau < 42.0) {
      c.gear = tau < 39.0 ? kFirst + 2 : kNeutral;
      c.clutch = tau < 38.0 ? 0.0 : 1.0;
      c.brake = 0.8;
      c.throttle = tau < 37.0 ? 1.0 : 0.0;  // both pedals at once for a moment
    } else if (tau < 45.0) {
      c.handbrake = 1.0;
    } else if (tau < 58.0) {
      c.gear = kReverse;
      c.clutch = Ramp(tau, 47.0, 50.0, 1.0, bite - 0.05);
      c.throttle = 0.15;
      c.steer = side;
    } else if (tau < 62.0) {
      c.gear = tau < 60.0 ? kNeutral : kFirst;
      c.brake = tau < 60.0 ? 1.0 : 0.0;
    } else if (tau < 66.0) {
      c.gear = kFirst;
      c.clutch = cycle % 2 == 1 ? 0.0 : Ramp(tau, 62.0, 65.0, 1.0, bite - 0.1);  // dump: stall
    } else if (tau < 68.0) {
      c.brake = 0.5;
    } else if (tau < 90.0) {
      c.gear = kFirst;
      c.clutch = Ramp(tau, 68.0, 70.0, 1.0, bite - 0.02);
      c.steer = -side;
    } else {
      c.brake = 1.0;
      c.handbrake = 1.0;
    }
    car.Step(c);
  }

 private:
  static constexpr int kReverse = 0;
  static constexpr int kNeutral = 1;
  static constexpr int kFirst = 2;

  static bool At(double tau, double moment) {
    return tau >= moment && tau < moment + 0.5 * DrivingHarness::kStep;
  }
  static double Ramp(double tau, double from, double to, double a, double b) {
    const double s = std::clamp((tau - from) / (to - from), 0.0, 1.0);
    return a + (b - a) * s;
  }
};

}  // namespace driving::rig
