#pragma once

// Test support: the steps the script recorders are made of (reaching a screen, the learner's
// gestures on a prompt, where the car is), so that a new shipped script is a short recorder of
// its own. Steps that fail assert through gtest; call them under ASSERT_NO_FATAL_FAILURE.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app_main/testing/ScriptDriver.h"
#include "app_main/testing/SessionPlayer.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class S3TrafficLight;
class Subject2Runtime;

namespace scripttest {

// ---- screens ----
void ReachHome(SessionPlayer& player, bool keep_tutorial);
/// A key held for seconds, then half a second more after its release.
void PressKey(SessionPlayer& player, const char* key, double seconds);
void OpenSession(SessionPlayer& player, const std::string& first, std::initializer_list<std::string> next,
                 const std::string& ready);
void EnterSubject2Practice(SessionPlayer& player, const std::string& card);
void BindTheSchool(SessionPlayer& player);
/// The two download confirmations after a school code, then the bound school's home.
void AcceptTheBoundSchoolsPackage(SessionPlayer& player);
/// From the first start, the school bound (its package brings every Subject 2 card), into
/// the practice of card, the car started.
void EnterBoundPractice(SessionPlayer& player, const std::string& card);
void EnterReverseParking(SessionPlayer& player);
/// Taps the centre of part of the open desktop form (a path below its panel); false when the
/// form or its part is not there.
[[nodiscard]] bool TapFormPart(SessionPlayer& player, std::string_view part);
/// The recording written as name into $DF_RECORD_SCRIPTS.
void Save(const SessionPlayer& player, const std::string& name);

// ---- the learner's steps ----
void MoveOff(ScriptDriver& driver);
/// Steps frames (nothing recorded but their time) until a visible text contains part.
[[nodiscard]] bool ShowsWithin(SessionPlayer& player, ScriptDriver& driver, const std::string& part,
                               double seconds);
void FirstGearOffTheHandbrake(SessionPlayer& player, ScriptDriver& driver);
void StopOn(SessionPlayer& player, ScriptDriver& driver, const char* target);
void BackOffInReverse(SessionPlayer& player, ScriptDriver& driver);
void ParkToTheTutorialsEnd(SessionPlayer& player, ScriptDriver& driver);
void BackOff(ScriptDriver& driver);
void StopThenDriveOut(SessionPlayer& player, ScriptDriver& driver, float stop_z);

// ---- where the car is ----
/// "front at x .. z ..", for failure messages.
[[nodiscard]] std::string FrontWhere();
/// "car at x .. z ..", for failure messages.
[[nodiscard]] std::string CarWhere();
[[nodiscard]] float CarZ();
[[nodiscard]] engine::Vector2 Front();
[[nodiscard]] engine::Vector3 RearAxle();
[[nodiscard]] float HeadingX();
[[nodiscard]] bool Entering(float road_x);
[[nodiscard]] const S3TrafficLight* LightNear(float x, float z);
[[nodiscard]] Subject2Runtime* ExamRuntime();

// ---- paths on the ground (x, z) ----
[[nodiscard]] std::vector<engine::Vector2> Arc(float cx, float cz, float r, float a0, float a1);
[[nodiscard]] std::vector<engine::Vector2> Join(std::initializer_list<std::vector<engine::Vector2>> parts);
[[nodiscard]] std::vector<engine::Vector2> WideArc(float cx, float cz, float r, float a0, float a1);

}  // namespace scripttest

/// Inside a recorder with `player` and `driver` in scope: fails unless part shows within seconds.
#define ASSERT_SHOWN(part, seconds)                                     \
  ASSERT_TRUE(::scripttest::ShowsWithin(player, driver, part, seconds)) \
      << (part) << ", " << ::scripttest::FrontWhere()
