#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "subject3/START_STATE.h"
#include "subject3/Subject3ActionNormal.h"

class TurnLightConfig;

/// The vehicle-start item: preparation before moving off, the left indicator's time after
/// moving off, the speed band while starting and the change into second gear. Built once
/// per session at set-up; shares the session's own checklist and whole-course list.
class Subject3ActionStarting : public Subject3ActionNormal {
 public:
  Subject3ActionStarting();

  /// Where the engine was found running; zero after reset.
  engine::Vector3 m_CarBeginPosition;
  /// Indicator rules of the whole-course settings; not owned.
  const TurnLightConfig* m_TurnLight = nullptr;
  /// Allowed speed band, km/h.
  float allowed_min_speed = 0.0f;
  float allowed_max_speed = 100.0f;
  /// Seconds the speed has been outside its band.
  float last_gear_timer = 0.0f;
  int last_gear = 0;

  void ResetAct() override;
  void SetFileData(std::shared_ptr<RoadEditSubject> data) override;
  void SetNormalFileData(NormalConfig* data) override;
  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  void Run() override;
  [[nodiscard]] std::vector<std::string> GetErrorList(bool only_failed) override;

 private:
  void CheckPreparation();
  void CheckMovingOff();
  void CheckSecondGear();
  void CheckSpeed();

  /// The start position was taken on the item's first frame.
  bool begin_recorded_ = false;
  /// The indicator-time deduction was taken; it stays on every later error list.
  bool light_time_deducted_ = false;
};
