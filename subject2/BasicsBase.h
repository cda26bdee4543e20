#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"
#include "platform/math/Vector3.h"

class ActualCombatPanel;
class CarController;
class CarStateInfo;
class TriggerCheck;
namespace engine {
class SceneObject;
}

/// The base of the three beginner lessons: a list of steps run one per frame by the lesson
/// manager, each checking one operation or one region and moving the lesson on when it is
/// satisfied, prompting once until then. It brings the shared start-up steps (belt, brake,
/// engine, gear, handbrake, clutch), the parking steps that end a lesson, and the watch
/// for engine starts in gear, stalls and collisions with the restart after a mistake. The
/// lessons award no points. Prompts go to the lesson prompt panel through the session
/// hooks; the tutorial spotlight is the driving panel's. Main thread only.
class BasicsBase : public engine::Behaviour {
 public:
  using StepRoutine = std::function<void()>;

  /// Seconds the car is held after a mistake before the restart.
  static constexpr float kHoldSeconds = 5.0f;
  /// Name of lesson C's object: its mistakes put the car back instead of restarting.
  static constexpr std::string_view kLessonCName = "Basics_C";
  /// Names of the two lesson cars (a touch of either only warns).
  static constexpr std::string_view kLearnerCarName = "baolai";
  static constexpr std::string_view kLeadCarName = "baolai_AI";

  BasicsBase() = default;
  BasicsBase(const BasicsBase& other);
  BasicsBase& operator=(const BasicsBase&) = delete;

  /// Runs the current step unless the steps are frozen.
  void RunStep();
  /// Shows the prompt panel with the lesson's headline (not spoken): 1 and 2 name lessons
  /// A and B, any other index clears it.
  void GetPromptPanel(int index);
  /// Installs the start-up steps followed by custom (the lesson's own continuation) and
  /// (re)starts the watch.
  void StartEvent(StepRoutine custom);
  /// Installs the parking steps that end the lesson.
  void ParkingEvents();
  /// The per-frame watch for engine starts in gear and stalls.
  void GeneralInspection();
  /// The car's collision events: a touch of a lesson car warns, anything else restarts.
  void OnCollisionCheck(engine::SceneObject& other, bool isEnter);

  void Step_00();
  void Step_01();
  void Step_02();
  void Step_03();
  void Step_04();
  void Step_05();
  void Step_06();
  void Stop_00();
  void Stop_01();
  void Stop_02();
  void Stop_03();
  void Stop_04();
  void Stop_05();

  engine::Vector3 InitPosition;
  engine::Vector3 InitRotation;
  std::vector<StepRoutine> StepList;
  int CurrenIndex = 0;
  int MaxIndex = 0;
  bool IsAbort = false;
  bool IsReset = false;
  bool _isMessage = false;
  bool _isStateEngine = false;
  engine::RoutineHandle _checkUpdateErrors;

 protected:
  void OnDestroy() override;

  /// Installs a step list at index 0.
  void InstallSteps(std::vector<StepRoutine> steps);
  /// Moves to the next step; its prompt is due.
  void Advance();
  /// With the tutorial on, an engine that stopped (stalled, or the key held too long) while
  /// the steps still need it is asked for again before the step goes on: the overlay would
  /// keep the key out of reach. True while it waits.
  bool RestartEngineFirst();
  /// The watch routine: runs the inspection each frame until a mistake asks for a restart,
  /// then holds the car and restarts.
  engine::Routine CheckForErrors();
  /// Polls a region; when it reports the car, clears it and answers true.
  static bool Reached(TriggerCheck* region);
  /// Saves the car's current pose as the restart pose.
  void SavePose();

  // What the steps read and whom they prompt.
  [[nodiscard]] static bool Automatic();
  [[nodiscard]] static CarStateInfo* Car();
  [[nodiscard]] static CarController* Controller();
  [[nodiscard]] static ActualCombatPanel* Panel();
  [[nodiscard]] static bool TutorialOn();
  [[nodiscard]] static bool BeltFastened();
  [[nodiscard]] static bool HandbrakePulled();
  [[nodiscard]] static bool EngineRunning();
  [[nodiscard]] static float SpeedKmh();
  [[nodiscard]] static float Brake();
  [[nodiscard]] static float Clutch();
  /// The gear the driver selected on the manual stick (0 reverse, 1 neutral, 2 first).
  [[nodiscard]] static int SelectedGear();
  /// The automatic lever (P 1, R 2, N 3, D 4).
  [[nodiscard]] static int Lever();
  [[nodiscard]] static bool InNeutral();
  static void Headline(const std::string& text, bool speak);
  static void Popup(const std::string& text, bool speak);
  static void PopupOff();
  static void Scroll(const std::string& text);

 private:
  /// Lesson C's way back after a mistake: the car at the restart pose behind the mask.
  void PutBackBehindMask();

  /// Our handler on the car-state facade's collision event; 0 while none.
  int collision_handler_ = 0;
  /// Whether the engine ran since the steps were installed; whether a step asked for it off;
  /// whether the engine key is being asked for again.
  bool engine_has_run_ = false;
  bool engine_off_asked_ = false;
  bool restarting_engine_ = false;
};
