#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/TurnLightType.h"

class TurnLightConfig;

/// Indicator judge and base of the items that require an indicator: an opening state (the
/// required lamp came on) and a minimum-time state (it stayed on long enough). Also used
/// stand-alone by items that judge an indicator as part of their own rows.
class Subject3ActionTurnLight : public Subject3ActionNormal {
 public:
  /// Indices into m_TurnLightState.
  static constexpr int kOpening = 0;
  static constexpr int kMinTime = 1;

  Subject3ActionTurnLight();
  explicit Subject3ActionTurnLight(TurnLightType type);

  TurnLightType m_TurnLightType = LEFT_LIGHT;
  /// Whether an indicator is required at all.
  bool m_IsExistTurnLight = true;
  /// For LEFT_OR_RIGHT_LIGHT: the left lamp is the required one.
  bool m_LeftLane = true;
  /// The car's forward direction when the indicator came on.
  engine::Vector3 start_car_forward;
  /// Seconds.
  float m_MinLightTime = 0.0f;
  /// The indicator rules of the whole-course settings; not owned.
  const TurnLightConfig* m_TurnLight = nullptr;
  /// Opening state, minimum-time state (running seconds while open).
  std::vector<float> m_TurnLightState;

  void ResetAct() override;
  void SetNormalFileData(NormalConfig* data) override;
  void Run() override;
  virtual void CheckTurnLightState();

  /// Indicator state `type` decided (outside the array counts as decided).
  [[nodiscard]] bool IsOperateLightCompleted(int type) const;
  void CheckTurnLightMinTime();
  /// The opening check; true once the minimum-time check may run.
  bool IsFirstOpenTurnLight();
  /// The minimum-time error text when the lamp was opened but switched off too early; adds
  /// its marks to m_DeductMarks.
  [[nodiscard]] std::vector<std::string> GetTurnLightError();
};
