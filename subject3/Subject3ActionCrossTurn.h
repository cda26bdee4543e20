#pragma once

#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "subject3/Subject3ActionRegionLimit.h"
#include "subject3/TurnLightType.h"

class Subject3ActionTurnLight;
class TriggerCheck;

/// A left or right turn at a crossing: the region rules with the brake trigger at the stop
/// line, plus the indicator of the turn's side on before the stop line, its minimum time, and
/// the car taking its own turn route inside the crossing.
class Subject3ActionCrossTurn : public Subject3ActionRegionLimit {
 public:
  static constexpr int kLeftTurnType = 7;
  static constexpr int kRightTurnType = 8;

  explicit Subject3ActionCrossTurn(TurnLightType type);
  ~Subject3ActionCrossTurn() override;

  /// The indicator judge of the turn's side; never the session's item.
  std::unique_ptr<Subject3ActionTurnLight> m_TurnLight;
  int TURN_LIGHT = 1;
  int TURN_LIGHT_TIME = 2;
  int NEED_INSIDE_TURN = 6;
  /// The car has reached the stop line (the brake trigger).
  bool stopline_passed = false;
  /// The assist trigger handled last by the route check.
  engine::Ref<TriggerCheck> last_hit_trigger;

  void SetNormalFileData(NormalConfig* data) override;
  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  void SetActStep(int step) override;
  void Run() override;
  void HitBrakeTrigger() override;
  void DoOverDistance() override;
  void Stop() override;

  void CheckTurnLight();
  void CheckTurnLightTime();
  void CheckAssistTrigger();

 private:
  /// The own-route row has no pass of its own: it passes at the end once the car took its
  /// own turn's start (or when no stop line is bound and the check never ran).
  void PassOwnRouteAtEnd();
  [[nodiscard]] bool LeftTurn() const;
};
