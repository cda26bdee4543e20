#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "subject3/S3MissionComp.h"
#include "subject3/S3MissionInfo.h"

namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// The checklist of the running item: a title and a fixed pool of rows, plus the
/// completion row. Rows are indexed from 0; an item row lies in [0, m_MissinoNum).
class S3MissionSwitcher : public engine::Behaviour {
 public:
  S3MissionSwitcher() = default;
  S3MissionSwitcher(const S3MissionSwitcher&) = default;

  /// Current row; -1 none; m_MissinoNum the completion row; above it finished.
  int curMission = -1;
  int m_MissinoNum{};
  engine::Ref<engine::Text> m_MissionTitle;
  std::vector<engine::Ref<S3MissionComp>> m_MissionList;
  engine::Vector3 m_BeginPos;
  int lastTouched{};
  bool m_IsHaveSound = true;

  /// Fills the checklist from mission (the completion row is appended to it).
  void InitMission(S3MissionInfo* mission, bool activeTips, const std::string& completeText);
  /// Sets the title, speaks id and, with sound on, scrolls a non-empty title.
  virtual void SetMissionTitle(const std::string& text, int id);
  /// Once per frame.
  void Run();
  void MissionSuccess();
  void MissionFailed();
  void MissionSuccess(int id, bool ignore_step_next);
  void MissionFailed(int id, bool ignore_step_next);
  void MissionSkip(int id);
  void MissionIgnoreWait(int id);
  void SetIgnoreSpeak(int mission, bool ginore);
  void SetHiddenButScore(int mission);
  void SetErrorInfo(int index, const std::string& speech, int score);
  [[nodiscard]] std::string GetMissionText(int mission) const;
  [[nodiscard]] std::string GetErrorText(int mission) const;
  [[nodiscard]] int GetActiveCount() const;
  [[nodiscard]] int GetCurMission() const { return curMission; }
  void CloseSound();
  void OpenSound();
  void SetActive(bool active);
  void Pause();
  void Restart();
  void TipComplete();

  /// Pool row index, or null (out of range or destroyed).
  [[nodiscard]] S3MissionComp* Row(int index) const;
  [[nodiscard]] bool IsItemRow(int index) const { return index >= 0 && index < m_MissinoNum; }
  /// An exam whose school does not show the item tips: the checklist stays hidden.
  [[nodiscard]] static bool HiddenInExam();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void JudgeCompletion();
  /// The first row after from that is in use and neither passed nor failed, else
  /// m_MissinoNum.
  [[nodiscard]] int NextOpenRow(int from) const;

  bool first_enable_done_ = false;
};
