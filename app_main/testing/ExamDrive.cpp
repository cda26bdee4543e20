/*
 * Drives the car through the exam and logs the exam's state as it changes. Go, Stop, Wait and
 * Reverse poll Watch as they step, while Off works the controls without polling, so a change
 * during it is logged by the next Watch.
 */
#include "app_main/testing/ExamDrive.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app_main/testing/Recorders.h"
#include "app_main/testing/SessionPlayer.h"
#include "hud/ErrorScore.h"
#include "hud/SummaryPanel.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarStateInfo.h"

namespace scripttest {

using engine::Vector2;

void ExamDrive::Watch() {
  const Subject2Runtime* runtime = ExamRuntime();
  std::string state = "no session";
  if (runtime != nullptr) {
    state = (runtime->step ? runtime->step->name : std::string("-")) +
            (runtime->waiting_field ? " (waiting)" : "") + " step " + std::to_string(runtime->step_index) +
            (runtime->waiting_speak ? " speaking" : "") + " score " + std::to_string(runtime->user_score);
  }
  for (const ErrorScore& e : Common::SummaryPanel::Instance().errorScores)
    state += " [" + e.error + " -" + std::to_string(e.score) + "]";
  const CarStateInfo& car = *CarStateInfo::Instance;
  state += std::string(car.StateHandbrake() ? " handbrake" : "") + (car.StateEngine() ? " engine" : "");
  // The position is printed but left out of the comparison, so a moving car with an unchanged
  // state prints nothing.
  if (state == state_) return;
  state_ = state;
  std::printf("exam: %s, %s\n", state.c_str(), FrontWhere().c_str());
}

void ExamDrive::Go(const std::vector<Vector2>& path, float kmh, const std::function<bool()>& done,
                   float lookahead) {
  // Watch runs before done is asked, so the state that ends the leg is logged too. With an empty
  // done the leg runs on to the path's end.
  const auto watched = [this, &done] {
    Watch();
    return done && done();
  };
  EXPECT_TRUE(driver_.FollowLane(path, kmh, 120.0, watched, 540.0f, lookahead)) << FrontWhere();
}

void ExamDrive::Stop() {
  driver_.Throttle(false);
  driver_.ClutchDown();
  driver_.Brake(true);
  driver_.Until(15.0, [this] {
    Watch();
    return ScriptDriver::Kmh() < 0.05f;
  });
}

void ExamDrive::Off(int gear) {
  driver_.Gear(gear);
  driver_.Brake(false);
  driver_.ClutchUp(1.5);
}

void ExamDrive::Wait(double seconds) {
  driver_.Until(seconds, [this] {
    Watch();
    return false;
  });
}

bool ExamDrive::Reverse(float angle, const std::function<bool()>& done, double seconds) {
  // done is asked before each step, so a condition that already holds returns without moving the
  // car. It is called unchecked and must not be empty.
  for (int frame = 0; frame < static_cast<int>(seconds / SessionPlayer::kFrameS); ++frame) {
    Watch();
    if (done()) return true;
    driver_.SteerStep(angle);
  }
  return false;
}

}  // namespace scripttest
