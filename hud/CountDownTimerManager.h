#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// The session's count-down text "计时：MM:SS". It advances on game time, so it stands still
/// while the session is paused. In manual mode every operation except SetTime is ignored.
/// Main thread only.
class CountDownTimerManager : public engine::Behaviour {
 public:
  CountDownTimerManager() = default;
  CountDownTimerManager(const CountDownTimerManager& other);

  /// The first live timer created.
  static inline engine::Ref<CountDownTimerManager> instance;

  /// Minutes, and seconds when below 60 (otherwise the previous seconds stay); starts the
  /// count-down and redraws. callback runs once when the time is up.
  void SetTime(int minute, int second, std::function<void()> callback);
  /// Restarts the second in progress and runs.
  void StartTimer();
  void Pause();
  /// Runs again after Pause or Stop.
  void Recover();
  void Stop();
  /// Seconds left.
  [[nodiscard]] int GetLastSec() const { return m_SecondNum + 60 * m_MinuteNum; }
  /// Borrows a minute when the seconds ran below 0, or ends the count-down at 00:00.
  void CheckTime();
  /// Redraws the text.
  void SetTimer();

  [[nodiscard]] bool Running() const { return m_StartTimer; }

  void RemapReferences(const engine::CloneMap& map) override;

  bool manualMode = false;
  /// Count seconds only, never borrow from the minutes.
  bool m_OnlySecond = false;
  engine::Ref<engine::Text> m_TimerText;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool m_StartTimer = false;
  float m_Timer = 0.0f;
  int m_MinuteNum = 0;
  int m_SecondNum = 0;
  std::function<void()> m_TimeUpCallBackFuc;
  bool refreshNum = false;
};
