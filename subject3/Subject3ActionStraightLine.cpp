/*
 * Sets up and judges one straight-driving stretch. SetMissionTitle reads the limits from the
 * configured rows, builds the checklist and marks inactive rows as passed. Run then lets three
 * checks turn rows to failed, and DoOverDistance passes whatever has not failed. The offset row
 * takes its own path: it starts passed and is steered by offsetEnabled, offsetChecked and
 * offsetSpeaked rather than by its state.
 */
#include "subject3/Subject3ActionStraightLine.h"

#include <cmath>

#include "app/media/SpeechManager.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "scene/TriggerCheck.h"
#include "subject3/ItemRows.h"
#include "subject3/ItemSession.h"
#include "subject3/RouteWatch.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionSwitcher.h"
#include "vehicle/CarStateInfo.h"

namespace {

using S = STRAIGHT_LINE_STATE;
constexpr int kCentreLine = 23;
constexpr int kSideLine = 24;

// Gives the car only once it is selected and set up; on null the checks skip the frame and decide
// nothing.
CarStateInfo* Car() {
  CarStateInfo* car = CarStateInfo::Instance.Get();
  return (car != nullptr && car->SelectCar && car->car_setup) ? car : nullptr;
}

}  // namespace

Subject3ActionStraightLine::Subject3ActionStraightLine() {
  SetStateCount(S::STRAIGHT_LINE_NUM);
  // The base reset, as the item names it.
  Subject3ActionNormal::ResetAct();
}

void Subject3ActionStraightLine::SetMissionTitle(const std::string& /*name*/, int id, bool check_brake,
                                                 bool ignore_mission) {
  std::string title = ItemSession::StepTitle(m_NormalConfig, m_CurStep);
  if (title.empty()) title = "进入直线行驶路段";
  Subject3ActionNormal::SetMissionTitle(title, id, check_brake, ignore_mission);
  // An ignored item stops here, before any limit is read; Run tests the same option and judges
  // nothing.
  if (m_IgnoreOptions.option1) {
    IgnoreAllMissions();
    return;
  }
  if (!m_FileData) {
    engine::Log::Error("Subject Straight: SetFileData ,Erro  m_FileData == null ！");
    return;
  }
  offsetSpeaked = false;
  mission_info = ItemSession::NewInfo();
  const RoadEditSubject* group = m_FileData.get();
  // The start distance sits in the steering row but also delays the offset check. Without that row
  // m_BeginDist keeps its value, 0 by default, so judging starts at the trigger itself.
  if (const RoadEditUnitInfo* steer = ItemRows::At(group, S::STEER_ANGLE)) m_BeginDist = steer->m_Number2;
  if (const RoadEditUnitInfo* offset = ItemRows::At(group, S::CAR_OFFSET)) m_MaxOffset = offset->m_Number1;
  for (int i = 0; i < S::STRAIGHT_LINE_NUM; ++i) {
    const RoadEditUnitInfo* row = ItemRows::At(group, i);
    if (i == S::CAR_OFFSET) offsetEnabled = row != nullptr && row->m_Number0 > 0;
    // The offset row never shows: it starts passed and only its failure counts.
    const bool active = ItemRows::On(row) && i != S::CAR_OFFSET;
    ItemRows::Add(*mission_info, row, active);
    // Rows that do not count must start passed. CheckCarAngleOffset never looks at this state, so
    // the offset row can still turn to failed later.
    if (!active) SetState(i, OPERATE_SUCCESS);
  }
  STEP_SKIPD_NUM = ItemRows::Skipped(*mission_info, S::STRAIGHT_LINE_NUM, {});
  if (m_TipText)
    ItemSession::InitMission(*m_TipText, *mission_info, ItemSession::ActiveTips(m_NormalConfig), "完成");
}

void Subject3ActionStraightLine::Run() {
  Subject3ActionNormal::Run();
  if (m_Completed || m_IsOverDistance || m_IgnoreOptions.option1) return;
  CheckSpeed();
  CheckSteerAngle();
  CheckCarAngleOffset();
}

// Measures the direct distance between the car and m_TriggerPos, not the path driven. Without a
// usable car the answer is false, which holds both dependent checks back.
bool Subject3ActionStraightLine::PastBeginDistance() const {
  const CarStateInfo* car = Car();
  if (car == nullptr) return false;
  const engine::Vector3 at = CarPosition();
  return engine::Vector3::Distance(at, m_TriggerPos) >= static_cast<float>(m_BeginDist);
}

void Subject3ActionStraightLine::CheckSpeed() {
  if (ItemRows::Done(*this, S::SPEED, false)) return;
  const RoadEditUnitInfo* row = Row(S::SPEED);
  const CarStateInfo* car = Car();
  if (row == nullptr || car == nullptr) return;
  const float kmh = car->StateVeloMs() * SPEED_RATE;
  // Both ends of the band are allowed: with 20 and 40, exactly 40 holds and 40.5 fails. There is
  // no start distance here, so a standing car fails at once if the lower limit is above 0.
  if (kmh < static_cast<float>(row->m_Number1) || kmh > static_cast<float>(row->m_Number2)) {
    if (m_TipText) ItemSession::FailRow(*m_TipText, S::SPEED, false);
    SetState(S::SPEED, OPERATE_FAILED);
  }
}

void Subject3ActionStraightLine::CheckSteerAngle() {
  if (ItemRows::Done(*this, S::STEER_ANGLE, false) || !PastBeginDistance()) return;
  const RoadEditUnitInfo* row = Row(S::STEER_ANGLE);
  const CarStateInfo* car = Car();
  if (row == nullptr || car == nullptr) return;
  // The absolute value applies one limit to both steering directions; an angle equal to the limit
  // still holds.
  if (std::fabs(car->StateSteerAngle()) > static_cast<float>(row->m_Number1)) {
    if (m_TipText) ItemSession::FailRow(*m_TipText, S::STEER_ANGLE, false);
    SetState(S::STEER_ANGLE, OPERATE_FAILED);
  }
}

// Picks the nearest qualifying line once, keeps it as the reference, then compares each later
// distance with the first one measured.
void Subject3ActionStraightLine::CheckCarAngleOffset() {
  if (offsetChecked || !offsetEnabled || !PastBeginDistance()) return;
  const CarStateInfo* car = Car();
  if (car == nullptr) return;
  const engine::Vector3 right = car->BodyRight();
  if (!minDistTrigger) {
    const engine::Vector3 at = CarPosition();
    float best = 0.0f;
    RouteWatch::ForEachAssist(*m_AssistList, [&](TriggerCheck& line, int type) {
      if (type != kCentreLine && type != kSideLine) return true;
      const float gap = line.DistaceToSide(at, right);
      // An empty minDistTrigger marks the first candidate. Without that test best, starting at 0,
      // could never be undercut by a positive gap and no line would be chosen.
      if (gap > 0.0f && (!minDistTrigger || gap < best)) {
        best = gap;
        minDistTrigger = engine::Ref<TriggerCheck>(&line);
      }
      return true;
    });
    // With no line in reach the search simply repeats on the next call.
    if (!minDistTrigger) return;
  }
  const float offset = minDistTrigger->DistaceToSide(car->FRWPoint(), right);
  if (m_BeginOffset == 0.0f) m_BeginOffset = offset;
  // Metres become centimetres before comparing: a first distance of 1.20 and a present one of 1.55
  // give a drift of 35, which fails a limit of 30. Drift to either side counts.
  if (std::fabs(offset - m_BeginOffset) * 100.0f <= static_cast<float>(m_MaxOffset)) return;
  if (m_TipText) ItemSession::FailRow(*m_TipText, S::CAR_OFFSET, false);
  SetState(S::CAR_OFFSET, OPERATE_FAILED);
  offsetChecked = true;
  // The skipped count already holds the offset row, which never counts on the checklist:
  // its failure leaves the count as it is.
  if (m_TipText) m_TipText->SetHiddenButScore(S::CAR_OFFSET);
  if (!offsetSpeaked) SpeakOffsetError(false);
}

void Subject3ActionStraightLine::SpeakOffsetError(bool /*complete_speak*/) {
  std::string text = m_TipText ? m_TipText->GetErrorText(S::CAR_OFFSET) : std::string{};
  if (text.empty() && mission_info) {
    int marks = 0;
    ItemSession::RowError(*mission_info, S::CAR_OFFSET, text, marks);
  }
  // Leaving without text keeps offsetSpeaked false and offsetEnabled true, so DoOverDistance can
  // try the announcement again.
  if (text.empty()) return;
  m_NeedWaitSpeak = true;
  if (SpeechManager* speech = SpeechManager::Instance()) speech->Stop();
  ItemSession::PlayClip(text);
  offsetSpeaked = true;
  offsetEnabled = false;
}

void Subject3ActionStraightLine::DoOverDistance() {
  for (int i = 0; i < static_cast<int>(m_CurState.size()); ++i) {
    // Failures must survive the end of the item; every other row becomes a pass.
    if (State(i) == OPERATE_FAILED) continue;
    SetState(i, OPERATE_SUCCESS);
    if (m_TipText) ItemSession::PassRow(*m_TipText, i, true);
  }
  if (m_IsOverDistance && State(S::CAR_OFFSET) == OPERATE_FAILED && !offsetSpeaked && offsetEnabled)
    SpeakOffsetError(true);
  Subject3ActionNormal::DoOverDistance();
}
