/*
 * Counts a minutes and seconds pair down on game time and draws it into a text. SetTime loads the
 * values and starts the run; Update gathers frame time and takes off a second at a time, CheckTime
 * borrows a minute or ends the run, and SetTimer redraws.
 */
#include "hud/CountDownTimerManager.h"

#include <string>

#include "platform/core/CloneMap.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

// The running state, the time left and the callback are not copied, so a copy starts stopped at
// zero.
CountDownTimerManager::CountDownTimerManager(const CountDownTimerManager& other)
    : Behaviour(other),
      manualMode(other.manualMode),
      m_OnlySecond(other.m_OnlySecond),
      m_TimerText(other.m_TimerText) {}

void CountDownTimerManager::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_TimerText);
}

void CountDownTimerManager::Awake() {
  if (!instance) instance = this;
}

void CountDownTimerManager::SetTime(int minute, int second, std::function<void()> callback) {
  m_MinuteNum = minute;
  if (second < 60) m_SecondNum = second;
  m_TimeUpCallBackFuc = std::move(callback);
  refreshNum = true;
  // Setting the time always starts it, manual mode or not.
  m_Timer = 0.0f;
  m_StartTimer = true;
  SetTimer();
}

void CountDownTimerManager::StartTimer() {
  if (manualMode) return;
  m_Timer = 0.0f;
  m_StartTimer = true;
}

void CountDownTimerManager::Pause() {
  if (!manualMode) m_StartTimer = false;
}

void CountDownTimerManager::Recover() {
  if (!manualMode) m_StartTimer = true;
}

void CountDownTimerManager::Stop() {
  if (!manualMode) m_StartTimer = false;
}

void CountDownTimerManager::Update() {
  if (!m_StartTimer || manualMode) return;
  if (refreshNum) {
    SetTimer();
    refreshNum = false;
  }
  m_Timer += engine::Time::DeltaTime();
  // Subtracting 1 instead of clearing keeps the remainder: 1.02 leaves 0.02 for the next second.
  // One update takes off one second at most, so a long frame is caught up over the following ones.
  if (m_Timer > 1.0f) {
    --m_SecondNum;
    m_Timer -= 1.0f;
    CheckTime();
    SetTimer();
  }
}

void CountDownTimerManager::CheckTime() {
  // Zero is still a valid second, so 00:00 stays up for one more tick and the end comes at -1.
  // With 1:00, the first tick gives -1 and becomes 0:59.
  if (manualMode || m_SecondNum >= 0) return;
  if (!m_OnlySecond && m_MinuteNum > 0) {
    --m_MinuteNum;
    m_SecondNum += 60;
    return;
  }
  m_SecondNum = 0;
  // Stopped before the callback runs, so that a SetTime made inside it is not undone.
  m_StartTimer = false;
  if (m_TimeUpCallBackFuc) {
    // The call may set a new time (and callback); keep the one being run alive.
    const std::function<void()> time_up = m_TimeUpCallBackFuc;
    time_up();
  }
}

void CountDownTimerManager::SetTimer() {
  if (!m_TimerText) return;
  const auto digit = [](int value) { return std::to_string(value); };
  m_TimerText->SetText("计时：" + digit(m_MinuteNum / 10) + digit(m_MinuteNum % 10) + ":" +
                       digit(m_SecondNum / 10) + digit(m_SecondNum % 10));
}
