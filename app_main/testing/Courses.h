#pragma once

// Test support: our school's courses driven whole, each as a learner drives it, for the
// recorders of the shipped scripts to build on. Call them under ASSERT_NO_FATAL_FAILURE.

#include <vector>

#include "app_main/testing/ScriptDriver.h"
#include "app_main/testing/SessionPlayer.h"
#include "platform/math/Vector2.h"

namespace scripttest {

class ExamDrive;
class LampPanel;

// ---- lessons ----
/// Started, moved off and stopped where forward_stop is asked for, then backed off and stopped
/// where back_stop is, well behind the first stop.
void ForwardThenBack(SessionPlayer& player, ScriptDriver& driver, const char* forward_stop,
                     const char* back_stop);
void DriveLessonAWithTheTutorial(SessionPlayer& player);
/// Lesson A at a desk (one pointer and the keys) up to its move-off.
void MoveOffLessonAAtTheDesk(SessionPlayer& player);
void StopOnAtTheDesk(SessionPlayer& player, const char* target, const char* gear_key);

// ---- Subject 2 ----
/// turn_z: where the front is when the wheel goes to full lock (the steering keys take two
/// seconds to reach it, a finger on the rim a fraction of one).
void TurnTheRightAngle(SessionPlayer& player, ScriptDriver& driver, float turn_z = 8.5f);
void HillMoveOff(ExamDrive& drive);
/// From standing on the start mark, the engine running in neutral and the handbrake on:
/// straight back into the bay behind it, stopped with the car's centre 2.25 m inside the bay's
/// mouth (z 0), held 3 s.
void ReverseIntoTheBay(ExamDrive& drive);
/// From standing on the side parking road (x 40.5) with the rear axle past the bay's middle:
/// back into the bay to the right, the wheel full right to half the shift, full left until
/// straight, back to the bay's middle, stopped and held 3 s.
void ParkBesideTheRoad(ExamDrive& drive);
/// The hill's road (x 79.8) from below its entry line over the top, heading +z.
[[nodiscard]] std::vector<engine::Vector2> HillRoad();
/// Up the ramp along path, stopped with the front hill_short metres short of the stop line
/// (z 4), the handbrake pulled for 3 s, moved off without rolling back.
void StopOnTheHill(ExamDrive& drive, const std::vector<engine::Vector2>& path, float hill_short);
/// Near the right-angle corner on its lane (x 119.2) heading +z: the wheel turned full right
/// with the front at z 8, held until the car heads along the new lane.
void TurnRightAtTheCorner(ExamDrive& drive);
/// The curve's road (x 160) from below its entry line and the S on its centre line.
[[nodiscard]] std::vector<engine::Vector2> TheCurve();
/// Along path through the S, slowly, until the result shows or the path ends; stopped.
void DriveTheCurve(SessionPlayer& player, ExamDrive& drive, const std::vector<engine::Vector2>& path);
/// Steps until the result screen shows, then 2 s more.
void UntilTheResult(SessionPlayer& player, ExamDrive& drive);
void DriveTheExam(SessionPlayer& player, float hill_short);
/// The practices from their start marks with the car started, each driven to its result.
void PracticeSideParking(SessionPlayer& player);
void PracticeHillStart(SessionPlayer& player, float hill_short);
void PracticeCurve(SessionPlayer& player);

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
