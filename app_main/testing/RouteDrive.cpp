/*
 * Drives the car along ground paths and prints score and position on the way. Go hands the path to
 * the ScriptDriver and has Watch run between its frames. WaitForGreen and WaitForRed are built
 * from Stop and MoveOff, which share clutch_down_: MoveOff expects the clutch and brake as Stop
 * leaves them.
 */
#include "app_main/testing/RouteDrive.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app_main/testing/Recorders.h"
#include "app_main/testing/SessionPlayer.h"
#include "hud/ActualCombatPanel.h"
#include "hud/ErrorScore.h"
#include "hud/SummaryPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "subject3/ItemSession.h"
#include "subject3/S3TrafficLight.h"
#include "subject3/Subject3RTLogic.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/GearsControl.h"

namespace scripttest {

void RouteDrive::Go(const std::vector<engine::Vector2>& path, float kmh, const std::function<bool()>& done,
                    float max_wheel, float lookahead) {
  // Watch runs before done is asked, so a score change on the last frame is still printed; an
  // empty done leaves the path's end or the 90 s limit to finish the leg.
  const auto watched = [this, &done] {
    Watch();
    return done && done();
  };
  const bool ok = driver_.FollowLane(path, kmh, 90.0, watched, max_wheel, lookahead);
  EXPECT_TRUE(ok) << FrontWhere();
  Log();
}

void RouteDrive::SlowTo(const std::vector<engine::Vector2>& path, float kmh) {
  // A target of 0 makes KeepSpeed brake at any speed. Given 30 instead, it would only coast at 32,
  // as it brakes above target + 3.
  Go(path, 0.0f, [kmh] { return ScriptDriver::Kmh() < kmh; });
  // KeepSpeed(0) holds the brake once pressed, so it has to be let go here.
  driver_.PedalsOff();
}

float RouteDrive::WheelOffset() {
  const CarStateInfo& car = *CarStateInfo::Instance;
  const engine::Vector3 d = car.FRWPoint() - car.SelectCar->GetTransform().Position();
  const engine::Vector3 right = car.BodyRight();
  // Projecting onto the car's right drops the fore-and-aft part: an offset of (0.8, 1.3) with
  // right at (1, 0) gives 0.8.
  return d.x * right.x + d.z * right.z;
}

void RouteDrive::Watch() {
  std::string score = ScriptDriver::Panel().dynamicScore->GetText();
  if (const Subject3RTLogic* logic = ItemSession::Logic()) {
    for (int kind = 0; kind < Subject3RTLogic::kNormalKinds; ++kind) {
      const int n = logic->m_NormalState[static_cast<std::size_t>(kind)];
      // The counts join the compared text, so a new one prints even if the score stays: kind 3
      // counted twice adds " kind3x2".
      if (n > 0) score += " kind" + std::to_string(kind) + "x" + std::to_string(n);
    }
  }
  if (score == score_) return;
  score_ = score;
  std::string shown;
  for (const std::string& text : player_.VisibleTexts())
    if (text.size() < 90) shown += " |" + text;
  const CarStateInfo& car = *CarStateInfo::Instance;
  std::printf("route: score now %s at %s stall %d texts%s\n", score.c_str(), FrontWhere().c_str(),
              car.stateCarStall ? 1 : 0, shown.c_str());
}

void RouteDrive::Stop() {
  driver_.Throttle(false);
  // A second Stop without a MoveOff between must not put the clutch finger down again.
  if (!clutch_down_) driver_.ClutchDown();
  clutch_down_ = true;
  driver_.Brake(true);
  driver_.Until(15.0, [] { return ScriptDriver::Kmh() < 0.05f; });
  driver_.ReleaseWheel();
  player_.Advance(0.5);
}

void RouteDrive::MoveOff() {
  driver_.Gear(GearsControl::kManualFirst);
  driver_.Brake(false);
  driver_.ClutchUp(1.5);
  clutch_down_ = false;
  driver_.Throttle(true);
  // The shift to second follows after 10 s even if the car is still slower.
  driver_.Until(10.0, [] { return ScriptDriver::Kmh() > 10.0f; });
  driver_.ShiftTo(GearsControl::kManualFirst + 1);
}

void RouteDrive::WaitForGreen(float x, float z) {
  const S3TrafficLight* light = LightNear(x, z);
  // A light already green, or none found, lets the car roll on without stopping.
  if (light == nullptr || light->IsGreenLight()) return;
  Stop();
  driver_.Until(90.0, [light] { return light->IsGreenLight(); });
  MoveOff();
}

void RouteDrive::WaitForRed(float x, float z) {
  const S3TrafficLight* light = LightNear(x, z);
  ASSERT_NE(light, nullptr) << "no light near " << x << ", " << z;
  Stop();
  EXPECT_TRUE(driver_.Until(90.0, [light] { return light->IsRedLight(); }));
  player_.Advance(1.0);
  MoveOff();
}

void RouteDrive::Log() {
  // Recomputed from the summary rows, apart from the panel text Watch reads: rows of 10 and 20
  // give 70.
  int score = 100;
  std::string errors;
  for (const ErrorScore& e : Common::SummaryPanel::Instance().errorScores) {
    score -= e.score;
    errors += " [" + e.error + " -" + std::to_string(e.score) + "]";
  }
  std::printf("route: %s kmh %.1f score %d%s\n", FrontWhere().c_str(),
              static_cast<double>(ScriptDriver::Kmh()), score, errors.c_str());
}

}  // namespace scripttest
