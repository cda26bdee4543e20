#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app_main/testing/ScriptDriver.h"
#include "platform/math/Vector2.h"

namespace scripttest {

class SessionPlayer;

/// The learner in the Subject 2 exam: forward legs between the fields at a steady creep, the
/// stops, and a print of the exam's state whenever it changes.
class ExamDrive {
 public:
  explicit ExamDrive(SessionPlayer& player) : driver_(player) {}

  ScriptDriver& Driver() { return driver_; }

  void Watch();
  /// Follows path forwards at kmh until done or its end; fails the test on time out.
  void Go(const std::vector<engine::Vector2>& path, float kmh, const std::function<bool()>& done = {},
          float lookahead = 4.0f);
  /// Throttle off, clutch down and brake until the car stands.
  void Stop();
  /// From standing (clutch and brake down) in gear: brake let go, clutch eased up.
  void Off(int gear);
  /// Steps seconds with the state printed.
  void Wait(double seconds);
  /// Reverses with the wheel held at angle until done.
  bool Reverse(float angle, const std::function<bool()>& done, double seconds = 30.0);

 private:
  ScriptDriver driver_;
  std::string state_;
};

}  // namespace scripttest
