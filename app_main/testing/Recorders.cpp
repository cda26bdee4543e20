// The steps the script recorders are made of: reaching a screen, the learner's gestures and
// where the car is.

#include "app_main/testing/Recorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopForm.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "scene/RuntimeEditor.h"
#include "subject2/Subject2Runtime.h"
#include "subject3/S3TrafficLight.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/GearsControl.h"

namespace scripttest {

namespace fs = std::filesystem;
using engine::Vector2;

/// From the first start to home, signed in by the host; the guided tutorial skipped unless
/// keep_tutorial.
void ReachHome(SessionPlayer& player, bool keep_tutorial) {
  ASSERT_TRUE(player.WaitFor("欢迎使用", 60));
  player.Advance(2.5);  // the loading panel fades out
  player.SendHost("2,learner,token,0");
  player.Advance(0.5);
  if (!keep_tutorial) {
    ASSERT_TRUE(player.Tap("跳过引导"));
    player.Advance(0.5);
  }
}

/// A key held for seconds, then half a second more after its release.
void PressKey(SessionPlayer& player, const char* key, double seconds) {
  player.Key(key, true);
  player.Advance(seconds);
  player.Key(key, false);
  player.Advance(0.5);
}

/// Taps first, then each of next once it shows (a second after it appeared); then waits for
/// ready and 10 s more while the loading panel and the session's title go.
void OpenSession(SessionPlayer& player, const std::string& first, std::initializer_list<std::string> next,
                 const std::string& ready) {
  ASSERT_TRUE(player.Tap(first));
  for (const std::string& text : next) {
    ASSERT_TRUE(player.WaitFor(text)) << ::testing::PrintToString(player.VisibleTexts());
    player.Advance(1.0);
    ASSERT_TRUE(player.Tap(text));
  }
  ASSERT_TRUE(player.WaitFor(ready, 30));
  player.Advance(10.0);
}

/// From home into the driving session of the Subject 2 practice card, the car started.
void EnterSubject2Practice(SessionPlayer& player, const std::string& card) {
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目二", {card, "开始练习"}, "计分：100"));
  ScriptDriver(player).StartTheCar();
}

/// Clutch down, first gear, handbrake off, brake let go, clutch eased up: the car creeps off.
void MoveOff(ScriptDriver& driver) {
  driver.ClutchDown();
  driver.Gear(GearsControl::kManualFirst);
  driver.ToggleHandbrake();
  driver.Brake(false);
  driver.ClutchUp(2.0);
}

std::string FrontWhere() {
  const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
  return "front at x " + std::to_string(front.x) + " z " + std::to_string(front.z);
}

void Save(const SessionPlayer& player, const std::string& name) {
  const char* out = std::getenv("DF_RECORD_SCRIPTS");
  std::ofstream(fs::path(out) / name, std::ios::binary)
      << "# Recorded by session_scripts_tests --gtest_filter=ScriptMaker.* with DF_RECORD_SCRIPTS set.\n"
      << player.Recorded().Write();
}

/// Steps frames (nothing recorded but their time) until a visible text contains part.
bool ShowsWithin(SessionPlayer& player, ScriptDriver& driver, const std::string& part, double seconds) {
  return driver.Until(seconds, [&player, &part] { return player.Shows(part); });
}

/// The lessons' start-up after the engine: first gear, handbrake off, brake let go, each on
/// its prompt.
void FirstGearOffTheHandbrake(SessionPlayer& player, ScriptDriver& driver) {
  ASSERT_SHOWN("挂一档", 2.0);
  driver.Gear(GearsControl::kManualFirst);
  ASSERT_SHOWN("松手刹", 2.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("慢抬离合", 2.0);
  driver.Brake(false);
}

/// The tutorial's stop once target shows: clutch to the floor, brake, neutral, each on its
/// prompt.
void StopOn(SessionPlayer& player, ScriptDriver& driver, const char* target) {
  ASSERT_SHOWN(target, 60.0);
  ASSERT_SHOWN("离合踩到底", 60.0);
  driver.ClutchToTheFloor();
  ASSERT_SHOWN("踩刹车", 2.0);
  driver.Brake(true);
  ASSERT_SHOWN("挂空挡", 2.0);
  player.Advance(1.0);
  driver.Gear(GearsControl::kManualNeutral);
}

/// Reverse gear, brake let go, clutch eased up, each on its prompt.
void BackOffInReverse(SessionPlayer& player, ScriptDriver& driver) {
  ASSERT_SHOWN("挂倒档", 2.0);
  driver.Gear(GearsControl::kManualR);
  ASSERT_SHOWN("慢抬离合", 2.0);
  driver.Brake(false);
  driver.ClutchRegrabUp(2.0);
}

/// The parking steps that end a lesson of the tutorial: handbrake, engine off, its end screen.
void ParkToTheTutorialsEnd(SessionPlayer& player, ScriptDriver& driver) {
  ASSERT_SHOWN("拉起手刹", 2.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("关闭发动机", 2.0);
  driver.StopTheEngine();
  ASSERT_SHOWN("本次新手教学指导完成", 3.0);
  player.Advance(2.0);
}

/// From home, the learner's school bound by its scanned code and its package downloaded
/// (the school service's school 1, ours under another name); back home on it.
void BindTheSchool(SessionPlayer& player) {
  player.SendHost(std::string("3,") + SessionPlayer::kBoundSchoolCode);
  ASSERT_NO_FATAL_FAILURE(AcceptTheBoundSchoolsPackage(player));
  player.Advance(2.0);
}

void AcceptTheBoundSchoolsPackage(SessionPlayer& player) {
  for (const char* confirm : {"点击重新下载", "点击确认下载"}) {
    ASSERT_TRUE(player.WaitFor(confirm, 20)) << ::testing::PrintToString(player.VisibleTexts());
    player.Advance(1.0);
    ASSERT_TRUE(player.TapExactly("确认"));
  }
  // Home titled with the bound school once its package is in place.
  ASSERT_TRUE(player.WaitFor(SessionPlayer::BoundSchoolName(), 120))
      << ::testing::PrintToString(player.VisibleTexts());
}

bool TapFormPart(SessionPlayer& player, std::string_view part) {
  const engine::SceneObject* form = engine::SceneObject::Find("DesktopForm");
  const engine::Transform* panel =
      form != nullptr ? form->GetTransform().Find(engine::DesktopForm::kPanelPath) : nullptr;
  const engine::Transform* found = panel != nullptr ? panel->Find(part) : nullptr;
  const auto* rect = found != nullptr ? found->Owner().GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr) return false;
  player.Down(SessionPlayer::CentreOf(*rect));
  player.Advance(0.1);
  player.Up();
  player.Advance(0.5);
  return true;
}

std::string CarWhere() {
  const CarStateInfo& info = *CarStateInfo::Instance;
  const engine::Vector3 at = info.SelectCar->GetTransform().Position();
  return "car at x " + std::to_string(at.x) + " z " + std::to_string(at.z);
}

/// From the first start, the school bound, into the practice of its card, the car started.
void EnterBoundPractice(SessionPlayer& player, const std::string& card) {
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(BindTheSchool(player));
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目二", {card, "开始练习"}, "计分：100"));
  ScriptDriver(player).StartTheCar();
}

void EnterReverseParking(SessionPlayer& player) {
  EnterBoundPractice(player, "倒车入库");
}

float CarZ() {
  return CarStateInfo::Instance->SelectCar->GetTransform().Position().z;
}

/// Reverse gear, handbrake off, brake let go, clutch eased up: the car backs off the start
/// mark (z 0) straight toward the bay behind it.
void BackOff(ScriptDriver& driver) {
  driver.ClutchDown();
  driver.Gear(GearsControl::kManualR);
  driver.ToggleHandbrake();
  driver.Brake(false);
  driver.ClutchUp(2.0);
}

/// Stopped where the car's centre passed stop_z (clutch and brake down, 3 s held), then first
/// gear and out of the bay over the end line to the result screen.
void StopThenDriveOut(SessionPlayer& player, ScriptDriver& driver, float stop_z) {
  ASSERT_TRUE(driver.Until(30.0, [stop_z] { return CarZ() < stop_z; })) << CarWhere();
  driver.ClutchDown();
  driver.Brake(true);
  player.Advance(3.0);
  driver.Gear(GearsControl::kManualFirst);
  driver.Brake(false);
  driver.ClutchUp(2.0);
  ASSERT_TRUE(driver.Until(40.0, [&player] { return !player.ResultTexts().empty(); }))
      << CarWhere() << " " << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(2.0);
}

/// Points of an arc about (cx, cz), radius r, from angle a0 to a1 (degrees from +x toward +z).
std::vector<Vector2> Arc(float cx, float cz, float r, float a0, float a1) {
  std::vector<Vector2> points;
  const int steps = std::max(2, static_cast<int>(std::fabs(a1 - a0) / 10.0f));
  for (int i = 0; i <= steps; ++i) {
    const float a =
        (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * engine::Mathf::kPi / 180.0f;
    points.push_back({cx + r * std::cos(a), cz + r * std::sin(a)});
  }
  return points;
}

std::vector<Vector2> Join(std::initializer_list<std::vector<Vector2>> parts) {
  std::vector<Vector2> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Vector2 Front() {
  const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
  return {front.x, front.z};
}

/// The traffic light nearest to (x, z).
const S3TrafficLight* LightNear(float x, float z) {
  const S3TrafficLight* best = nullptr;
  float best_d = 1e9f;
  for (const S3TrafficLight* light :
       CarStateInfo::Instance->SelectCar->GetWorld().FindObjectsOfType<S3TrafficLight>()) {
    const engine::Vector3 at = light->GetTransform().Position();
    const float d = (at.x - x) * (at.x - x) + (at.z - z) * (at.z - z);
    if (d < best_d) {
      best_d = d;
      best = light;
    }
  }
  return best;
}

Subject2Runtime* ExamRuntime() {
  const RuntimeEditor* host = RuntimeEditor::Instance.Get();
  return host != nullptr ? host->Owner().GetComponent<Subject2Runtime>() : nullptr;
}

engine::Vector3 RearAxle() {
  const CarStateInfo& car = *CarStateInfo::Instance;
  return (car.RLWPoint() + car.RRWPoint()) * 0.5f;
}

/// An arc for the front to follow that bulges outwards by up to half a metre in its middle:
/// the rear wheels run inside the front's track, so they keep off the inner edge.
std::vector<Vector2> WideArc(float cx, float cz, float r, float a0, float a1) {
  std::vector<Vector2> points;
  constexpr int kSteps = 18;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(kSteps);
    const float a = (a0 + (a1 - a0) * t) * engine::Mathf::kPi / 180.0f;
    const float radius = r + 0.5f * std::sin(engine::Mathf::kPi * t);
    points.push_back({cx + radius * std::cos(a), cz + radius * std::sin(a)});
  }
  return points;
}

/// Whether the front is on a field's road (x past road_x) heading in, 6 m before its entry line.
bool Entering(float road_x) {
  const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
  return front.x > road_x && front.z > -12.0f && front.z < 0.0f;
}

float HeadingX() {
  return CarStateInfo::Instance->SelectCar->GetTransform().Forward().x;
}

}  // namespace scripttest
