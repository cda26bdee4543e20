/*
 * Carries one road-test item from set-up to its end and keeps the state array that the sub-checks
 * write. Set-up depends on order: ResetAct clears the item distance, SetActStep picks the type by
 * which SetNormalFileData finds the distance row, and SetTriggerID has to precede the
 * traffic-light lookup in SetMissionTitle. Run then adds up the driven distance and tries three
 * ways out: early completion, time-out and item distance. Stop hides the checklist and hands the
 * item to the session's error check.
 */
#include "subject3/Subject3ActionNormal.h"

#include <string>

#include "app/framework/GameContext.h"
#include "app/media/SpeechManager.h"
#include "app/services/SubjectInfo.h"
#include "platform/core/Time.h"
#include "subject3/ItemSession.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/Subject3ActionTrafficLight.h"
#include "subject3/Subject3RTLogic.h"
#include "vehicle/CarStateInfo.h"

namespace {

/// Item-distance row of an item type; -1 where the item reads its own rows.
int DistanceRowOf(int type) {
  // Types 6 to 8 have no row here, and the pairs 10/11, 12/13 and 14/15 share one each, so type 11
  // gives 7 and type 16 gives 10. From 18 on the offset is fixed at 6: 18 gives 12, right after
  // the 11 of type 17.
  if (type < 0) return -1;
  if (type <= 5) return type;
  if (type <= 8) return -1;
  if (type == 9) return 6;
  if (type <= 11) return 7;
  if (type <= 13) return 8;
  if (type <= 15) return 9;
  if (type == 16) return 10;
  if (type == 17) return 11;
  return type - 6;
}

}  // namespace

Subject3ActionNormal::Subject3ActionNormal() {
  m_RuntimeLogic = ItemSession::Logic();
  m_TipText = ItemSession::Checklist();
  m_TipNormal = ItemSession::NormalList();
}

// Defined here because the header only forward-declares S3MissionInfo and
// Subject3ActionTrafficLight, which the unique_ptr members must see complete to delete.
Subject3ActionNormal::~Subject3ActionNormal() = default;

bool Subject3ActionNormal::NeedBrake() {
  return false;
}

bool Subject3ActionNormal::CheckFlameout() {
  CarStateInfo* car = CarStateInfo::Instance.Get();
  return car != nullptr && car->SelectCar && !car->StateEngine();
}

bool Subject3ActionNormal::IgnoreCheckClutch() {
  return false;
}

// The number of states, the settings, the trigger id, the ignore options and a bound traffic light
// all survive. A zero m_MaxDistance means no distance end, so SetNormalFileData has to run after
// this. Maps given through SetCheckList are left alone.
void Subject3ActionNormal::ResetAct() {
  m_CurGear = 1;
  m_LastGear = ItemSession::LastGear(m_RuntimeLogic);
  m_DeductMarks = 0;
  m_CurStatus = 0;
  m_RunTime = 0.0f;
  complete_timer = 0.0f;
  m_RunDistance = 0.0f;
  m_MaxDistance = 0.0f;
  m_OverDistTextFailed = 0;
  m_OverDistTextSucceed = 0;
  m_IsOverDistance = false;
  m_Completed = false;
  for (float& state : m_CurState) state = 0.0f;
  m_TriggerPos = engine::Vector3{};
  own_check_list_.clear();
  own_assist_list_.clear();
}

void Subject3ActionNormal::SetFileData(std::shared_ptr<RoadEditSubject> data) {
  m_FileData = std::move(data);
}

void Subject3ActionNormal::SetNormalFileData(NormalConfig* data) {
  m_NormalConfig = data;
  if (m_TipNormal && data != nullptr) ItemSession::InitNormalList(*m_TipNormal, *data, m_CurStep);
  if (data == nullptr) return;
  const int row = DistanceRowOf(m_CurStep);
  if (row < 0) return;
  ItemSession::ItemDistance distance;
  if (!ItemSession::ReadItemDistance(*data, row, distance)) return;
  m_DontWaitDis = distance.dont_wait;
  m_MaxDistance = distance.max_distance_m;
  m_OverDistTextFailed = distance.text_failed;
  m_OverDistTextSucceed = distance.text_succeed;
}

void Subject3ActionNormal::SetMissionTitle(const std::string& name, int id, bool /*check_brake*/,
                                           bool /*ignore_mission*/) {
  // With both options set, the title is blanked, the checklist hidden and no traffic light bound.
  // With option1 alone the title appears, but the return below still skips the light.
  if (m_IgnoreOptions.option1 && m_IgnoreOptions.option2) {
    if (m_TipText) {
      ItemSession::SetTitle(*m_TipText, "", 0);
      ItemSession::SetChecklistActive(*m_TipText, false);
    }
    return;
  }
  if (m_TipText) ItemSession::SetTitle(*m_TipText, name, id);
  if (m_IgnoreOptions.option1) return;
  if (ItemSession::Speaking()) m_StartWaitTime = engine::Time::RealtimeSinceStartup();
  int stop_line = 0;
  int light = 0;
  if (ItemSession::FindTrafficLightRow(m_TriggerID, stop_line, light)) {
    m_TrafficLight = std::make_unique<Subject3ActionTrafficLight>(stop_line, light);
  }
}

void Subject3ActionNormal::SetActStep(int step) {
  m_CurStep = step;
  if (m_TipText) ItemSession::SetChecklistActive(*m_TipText, true);
}

void Subject3ActionNormal::SetTriggerID(int trigger) {
  m_TriggerID = trigger;
}

// Marking the checklist row is a side effect, so a call can be useful even when its result is
// dropped. Only the two exact sentinel values count as decided; another number, such as metres
// being counted in a state, is still open.
bool Subject3ActionNormal::IsOperateCompleted(int index, bool isTouchMission) {
  if (index < 0 || index >= static_cast<int>(m_CurState.size())) return true;
  if (!m_TipText) return false;
  const float state = m_CurState[static_cast<std::size_t>(index)];
  if (!Decided(state)) return false;
  if (isTouchMission && ItemSession::CurrentRow(*m_TipText) == index) {
    if (state == OPERATE_SUCCESS) {
      ItemSession::PassCurrent(*m_TipText);
    } else {
      ItemSession::FailCurrent(*m_TipText);
    }
  }
  return true;
}

void Subject3ActionNormal::Run() {
  const float tick = ItemSession::TickDistance(m_RuntimeLogic);
  // Ticks of 0.01 m or less are dropped, so 0.008 m adds nothing. The distance keeps growing after
  // the item has ended, because the end test comes later.
  if (tick > 0.01f) m_RunDistance += tick;
  if (m_Completed || m_IsOverDistance) return;
  if (m_DontWaitDis && CheckComplete()) return;
  if (m_TrafficLight && !m_IgnoreOptions.option1) m_TrafficLight->CheckTrafficLight();
  OnTimeOver();
  // A time-out that ended a failed exam leaves nothing to judge.
  if (m_Completed && SubjectInfo::current.isExam && ItemSession::Failed(m_RuntimeLogic)) return;
  CheckSubjectDistance();
}

// DoOverDistance runs inside CheckOverDistance and so still sees undecided states as open; they
// become failures only here. That also happens while the end is waiting for speech, since
// CheckOverDistance returns true then too.
void Subject3ActionNormal::CheckSubjectDistance() {
  if (!CheckOverDistance()) return;
  for (int i = 0; i < static_cast<int>(m_CurState.size()); ++i) CloseState(i);
}

void Subject3ActionNormal::CloseState(int index) {
  if (index < 0 || index >= static_cast<int>(m_CurState.size())) return;
  float& state = m_CurState[static_cast<std::size_t>(index)];
  const bool current = m_TipText && ItemSession::CurrentRow(*m_TipText) == index;
  if (state == OPERATE_SUCCESS) {
    if (current) ItemSession::PassCurrent(*m_TipText);
    return;
  }
  if (current) ItemSession::FailCurrent(*m_TipText);
  state = OPERATE_FAILED;
}

void Subject3ActionNormal::DoOverDistance() {
  m_RouteBegin = false;
  bool all_passed = true;
  for (int i = 0; i < static_cast<int>(m_CurState.size()); ++i) {
    float& state = m_CurState[static_cast<std::size_t>(i)];
    if (m_IgnoreOptions.option1) {
      state = OPERATE_SUCCESS;
      if (m_TipText) ItemSession::PassRow(*m_TipText, i, true);
      continue;
    }
    if (state != OPERATE_SUCCESS) all_passed = false;
    // Refreshes the score view only: the marks reach the session through the rows.
    if (!Decided(state) && m_RuntimeLogic != nullptr) ItemSession::Deduct(*m_RuntimeLogic, "", 0, true);
  }
  if (m_TipText) {
    ItemSession::ClearManualEnd(*m_TipText);
    ItemSession::TipComplete(*m_TipText);
  }
  // Clearing m_IsOverDistance lets a later Run come back here; left set, Run would return early
  // and Stop would not be reached. The timer restarts while speech plays, so the end needs 1.5 s
  // of silence: at 0.1 s a tick, about 15 silent ticks.
  if (m_MaxDistance > 0.0f && m_RunDistance > m_MaxDistance && m_NeedWaitSpeak) {
    if (ItemSession::Speaking()) {
      m_IsOverDistance = false;
      complete_timer = 0.0f;
      return;
    }
    complete_timer += engine::Time::DeltaTime();
    if (complete_timer < 1.5f) {
      m_IsOverDistance = false;
      return;
    }
  }
  if (!(m_IgnoreOptions.option1 && m_IgnoreOptions.option3)) {
    m_NeedWaitSpeak = false;
    if (SpeechManager* speech = SpeechManager::Instance()) {
      speech->Stop();
      speech->Speak(all_passed ? m_OverDistTextSucceed : m_OverDistTextFailed);
    }
  }
  // A time-out may already have called Stop earlier in the same Run; this test keeps the session's
  // error check from running twice.
  if (!m_Completed) Stop();
}

// The total restarts from zero, so repeated calls do not add up. Two failed rows of 10 and 100
// marks leave m_DeductMarks at 110. With only_failed false, open states are listed and counted as
// well.
std::vector<std::string> Subject3ActionNormal::GetErrorList(bool only_failed) {
  m_DeductMarks = 0;
  std::vector<std::string> errors;
  for (int i = 0; i < static_cast<int>(m_CurState.size()); ++i) {
    const float state = m_CurState[static_cast<std::size_t>(i)];
    if (state == OPERATE_SUCCESS) continue;
    if (only_failed && state != OPERATE_FAILED) continue;
    // A settings group shorter than the states gives rows without text or marks.
    std::string text;
    int marks = 0;
    if (mission_info) ItemSession::RowError(*mission_info, i, text, marks);
    m_DeductMarks += marks;
    errors.push_back(text + "  -" + std::to_string(marks));
  }
  return errors;
}

void Subject3ActionNormal::Stop() {
  m_Completed = true;
  if (m_TipText) ItemSession::SetChecklistActive(*m_TipText, false);
  if (m_RuntimeLogic != nullptr) ItemSession::CheckOperateError(*m_RuntimeLogic, *this);
}

void Subject3ActionNormal::SetCheckList(const TriggerMap& list, const TriggerMap& assistList) {
  m_CheckList = &list;
  m_AssistList = &assistList;
}

std::string Subject3ActionNormal::GetName() const {
  return ItemSession::TypeName(m_CurStep);
}

void Subject3ActionNormal::IgnoreAllMissions() {
  if (!m_IgnoreOptions.option1) return;
  for (int i = 0; i < STEP_STATE_NUM && i < static_cast<int>(m_CurState.size()); ++i) {
    m_CurState[static_cast<std::size_t>(i)] = OPERATE_SUCCESS;
  }
}

// Besides silence and enough decided states, this needs more than 1.5 s since m_StartWaitTime and
// then 1 s collected in complete_timer. Skipped rows are taken off the decided count: with 8
// decided, 2 skipped and 6 active, 8 - 2 = 6 is enough. An ignored item does not end this way.
bool Subject3ActionNormal::CheckComplete() {
  if (ItemSession::Speaking()) return false;
  int decided = 0;
  for (int i = 0; i < STEP_STATE_NUM && i < static_cast<int>(m_CurState.size()); ++i) {
    if (Decided(m_CurState[static_cast<std::size_t>(i)])) ++decided;
  }
  const int active = m_TipText ? ItemSession::ActiveCount(*m_TipText) : 0;
  if (decided - STEP_SKIPD_NUM < active) return false;
  if (m_IgnoreOptions.option1 || !m_DontWaitDis) return false;
  if (engine::Time::RealtimeSinceStartup() - m_StartWaitTime <= 1.5f) return false;
  complete_timer += engine::Time::DeltaTime();
  if (complete_timer < 1.0f) return false;
  if (m_TipText) ItemSession::TipComplete(*m_TipText);
  DoOverDistance();
  m_Completed = true;
  complete_timer = 0.0f;
  return true;
}

// A standing car cannot end the item by distance, and reaching the limit exactly is not yet over
// it. While m_IsOverDistance stays set, later calls answer true without repeating DoOverDistance.
bool Subject3ActionNormal::CheckOverDistance() {
  if (m_IsOverDistance) return true;
  CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || !(car->StateVeloMs() > 0.0f)) return false;
  if (m_MaxDistance > 0.0f && m_RunDistance > m_MaxDistance) {
    m_IsOverDistance = true;
    DoOverDistance();
    return true;
  }
  return false;
}

void Subject3ActionNormal::OnTimeOver() {
  m_RunTime += engine::Time::DeltaTime();
  if (m_LifeTime > 0.0f && m_RunTime > m_LifeTime && !m_Completed) Stop();
}

bool Subject3ActionNormal::InLightRedTime() const {
  return m_TrafficLight && m_TrafficLight->Valid() && m_TrafficLight->InRedTime();
}

// A negative count gives an empty array although STEP_STATE_NUM keeps the number, so loops bounded
// by STEP_STATE_NUM also have to test the array size.
void Subject3ActionNormal::SetStateCount(int count) {
  STEP_STATE_NUM = count;
  m_CurState.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0.0f);
}

float Subject3ActionNormal::State(int index) const {
  // The 0 reads as an open state, whereas IsOperateCompleted answers true for the same index.
  if (index < 0 || index >= static_cast<int>(m_CurState.size())) return 0.0f;
  return m_CurState[static_cast<std::size_t>(index)];
}

void Subject3ActionNormal::SetState(int index, float value) {
  if (index < 0 || index >= static_cast<int>(m_CurState.size())) return;
  m_CurState[static_cast<std::size_t>(index)] = value;
}

const RoadEditUnitInfo* Subject3ActionNormal::Row(int index) const {
  return m_FileData ? ItemSession::UnitAt(*m_FileData, index) : nullptr;
}

engine::Vector3 Subject3ActionNormal::CarPosition() const {
  return m_RuntimeLogic != nullptr ? m_RuntimeLogic->GetCarPosition() : engine::Vector3{};
}
