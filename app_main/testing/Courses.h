#pragma once

// Test support: our school's courses driven whole, each as a learner drives it, for the
// recorders of the shipped scripts to build on. Call them under ASSERT_NO_FATAL_FAILURE.

#include "app_main/testing/ScriptDriver.h"
#include "app_main/testing/SessionPlayer.h"

namespace scripttest {

class ExamDrive;
class LampPanel;

// ---- lessons ----
void DriveLessonAWithTheTutorial(SessionPlayer& player);
/// Lesson A at a desk (one pointer and the keys) up to its move-off.
void MoveOffLessonAAtTheDesk(SessionPlayer& player);
void StopOnAtTheDesk(SessionPlayer& player, const char* target, const char* gear_key);

// ---- Subject 2 ----
void TurnTheRightAngle(SessionPlayer& player, ScriptDriver& driver);
void HillMoveOff(ExamDrive& drive);
void DriveTheExam(SessionPlayer& player, float hill_short);

// ---- Subject 3 ----
/// Our route driven through every item, in its order, from the car standing at the start with
/// its engine off to the result screen: lane centres (3.5 m lanes either side of each road's
/// centre line), 25 km/h between items and slower in them, the indicator 3 s before each turn,
/// lane change and stop.
struct RouteRun {
  /// The left indicator on before moving off.
  bool start_indicator = true;
  /// The left indicator on before the lane change.
  bool lane_change_indicator = true;
  /// Above 0: the school zone on the east road passed at this speed (km/h) in fourth gear, the
  /// brake only touched on its approach.
  float school_zone_kmh = 0.0f;
  /// Straight on at crossing E on red: stopped at its line until the light is red, then over.
  bool run_the_red_light = false;
};
void DriveTheRoute(SessionPlayer& player, RouteRun run);
void OpenTheMockExam(SessionPlayer& player, LampPanel& lamps);
/// Every light question answered with the lamps it asks for, up to the road part's start.
void AnswerTheLightExam(SessionPlayer& player, LampPanel& lamps);

}  // namespace scripttest
