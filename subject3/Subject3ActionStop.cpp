/*
 * Judges pulling over and stopping and, unless it is the final stop, setting off again.
 * SetMissionTitle turns the settings into checklist rows and picks the row whose decision marks
 * the car as stopped. Each frame Run judges the stop first and the restart second, because the
 * restart waits for rows the stop decides. The indicators are judged by separate turn-light
 * objects whose results are copied into this item's states. A final stop ends through a closing
 * announcement, while the other form pauses the checklist until the car has driven clear.
 */
#include "subject3/Subject3ActionStop.h"

#include <algorithm>
#include <limits>

#include "app/media/SpeechManager.h"
#include "hud/MessageNotify.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "scene/TriggerCheck.h"
#include "subject3/ItemSession.h"
#include "subject3/S3MissionInfo.h"
#include "vehicle/CarStateInfo.h"

namespace {

using S = STOP_STATE;
constexpr int kSideLineType = 24;
constexpr int kSideLineRow2 = 3;

CarStateInfo* Car() {
  CarStateInfo* car = CarStateInfo::Instance.Get();
  return (car != nullptr && car->SelectCar) ? car : nullptr;
}

/// Settings row of a sub-check: row 3 is the second side-line limit, so rows from 4 on
/// belong to the sub-check one below.
int RowOfState(int state) {
  return state <= S::STATE_SIDELINE_DIST ? state : state + 1;
}

}  // namespace

// A final stop has no restart: its states end at STATE_FLAMEOUT and m_LeftLight stays null, so
// uses of the left judge have to allow for that.
Subject3ActionStop::Subject3ActionStop(bool final_stop) : final_end_stop(final_stop) {
  m_RightLight = std::make_unique<Subject3ActionTurnLight>(RIGHT_LIGHT);
  if (!final_stop) m_LeftLight = std::make_unique<Subject3ActionTurnLight>(LEFT_LIGHT);
  SetStateCount(final_stop ? S::STATE_FLAMEOUT + 1 : S::STOP_STATE_NUM);
  Subject3ActionNormal::ResetAct();
}

void Subject3ActionStop::SetActStep(int step) {
  Subject3ActionNormal::SetActStep(step);
  m_RightLight->SetActStep(-1);
  if (m_LeftLight) m_LeftLight->SetActStep(-1);
}

void Subject3ActionStop::SetNormalFileData(NormalConfig* data) {
  Subject3ActionNormal::SetNormalFileData(data);
  m_RightLight->SetNormalFileData(data);
  if (m_LeftLight) m_LeftLight->SetNormalFileData(data);
}

// Without enable_flameout the answer is true. With it, the answer turns false once the checklist
// reaches STATE_CLOSE_RIGHT or the flameout row is decided; a missing checklist counts as row -1,
// leaving only the second test.
bool Subject3ActionStop::CheckFlameout() {
  if (!enable_flameout) return true;
  const int row = m_TipText ? ItemSession::CurrentRow(*m_TipText) : -1;
  return row < S::STATE_CLOSE_RIGHT && !Decided(State(S::STATE_FLAMEOUT));
}

void Subject3ActionStop::SetMissionTitle(const std::string& /*name*/, int id, bool check_brake,
                                         bool ignore_mission) {
  std::string title = ItemSession::StepTitle(m_NormalConfig, m_CurStep);
  if (title.empty()) title = "前方请靠边停车";
  Subject3ActionNormal::SetMissionTitle(title, id, check_brake, ignore_mission);
  if (m_IgnoreOptions.option1) {
    IgnoreAllMissions();
    return;
  }
  if (!m_FileData) {
    engine::Log::Error("SubjectStop: SetFileData ,Erro  m_FileData == null ！");
    return;
  }
  auto row_on = [&](int row) {
    const RoadEditUnitInfo* unit = Row(row);
    return unit != nullptr && unit->m_Number0 > 0;
  };
  // These flags have to be set before the loop below, which uses them to switch off the rows that
  // depend on an indicator.
  m_RightLight->m_IsExistTurnLight = row_on(0);
  if (m_LeftLight) m_LeftLight->m_IsExistTurnLight = row_on(RowOfState(S::STATE_LEFT_LIGHT));

  mission_info = ItemSession::NewInfo();
  STEP_SKIPD_NUM = 0;
  // There is one settings row more than there are states, because the side line uses two. The cap
  // also drops restart rows from a final stop.
  const int rows = std::min(ItemSession::UnitCount(*m_FileData), STEP_STATE_NUM + 1);
  for (int r = 0; r < rows; ++r) {
    RoadEditUnitInfo* unit = ItemSession::MutableUnitAt(*m_FileData, r);
    if (unit == nullptr) continue;
    // The second side-line limit gets no checklist row and is not counted as skipped; it only
    // supplies the text and marks for the larger gap. Its tip text stands in when the error text
    // is empty.
    if (r == kSideLineRow2) {
      if (unit->m_Number0 > 0) {
        side_error_speech = SpeechUtility::GetSpeechById(unit->m_ErrSpeech);
        if (side_error_speech.empty()) side_error_speech = SpeechUtility::GetSpeechById(unit->m_TipSpeech);
        side_error_score = unit->m_DeductMarks;
      }
      continue;
    }
    // The inverse of RowOfState: rows 0 to 2 keep their number, row 4 becomes state 3 and row 5
    // state 4.
    const int state = r < kSideLineRow2 ? r : r - 1;
    if (state == S::STATE_SIDELINE_DIST) m_SideLineDeductMarks = unit->m_DeductMarks;
    if (state == S::STATE_FLAMEOUT && unit->m_Number0 > 0) enable_flameout = true;
    const bool needs_right = state == S::RIGHT_LIGHT_TIME || state == S::STATE_CLOSE_RIGHT;
    const bool needs_left = state == S::LEFT_LIGHT_TIME;
    // An indicator's time and switch-off rows cannot be judged when the indicator row itself is
    // off, because its judge is then not run. They would stay open and be failed by Stop. The
    // change is written into the loaded settings, so later readers of the same data see it.
    if (unit->m_Number0 > 0 && ((needs_right && !m_RightLight->m_IsExistTurnLight) ||
                                (needs_left && m_LeftLight && !m_LeftLight->m_IsExistTurnLight))) {
      unit->m_Number0 = 0;
    }
    if (unit->m_Number0 <= 0) {
      SetState(state, OPERATE_SUCCESS);
      ++STEP_SKIPD_NUM;
    }
    ItemSession::AddRow(*mission_info, SpeechUtility::GetSpeechById(unit->m_TipSpeech), unit->m_Number0 > 0,
                        unit->m_DeductMarks, SpeechUtility::GetSpeechById(unit->m_ErrSpeech),
                        unit->m_TipSpeech, unit->m_ErrSpeech);
  }
  // Takes the first enabled row in this order as the sign that the car has stopped. With the
  // handbrake row off and the gear row on, it is STATE_WITH_GEAR0. This comes after the loop, so
  // rows switched off there are not chosen.
  STOPPED_MARK_ID = S::STATE_CLOSE_RIGHT;
  for (const int state : {S::STATE_HANDBRAKE, S::STATE_WITH_GEAR0, S::STATE_FLAMEOUT, S::STATE_CLOSE_RIGHT}) {
    if (row_on(RowOfState(state))) {
      STOPPED_MARK_ID = state;
      break;
    }
  }
  if (m_TipText) {
    ItemSession::InitMission(*m_TipText, *mission_info, ItemSession::ActiveTips(m_NormalConfig),
                             final_end_stop ? "全部训练完成" : "完成");
    ItemSession::IgnoreWait(*m_TipText, S::STATE_SIDELINE_DIST);
    if (!final_end_stop) ItemSession::IgnoreWait(*m_TipText, S::STATE_START_TIP);
    if (State(S::STATE_SIDELINE_DIST) != OPERATE_SUCCESS) ItemSession::SetManualEnd(*m_TipText);
  }
  // Zero means that the car has not come to rest yet; CheckStopping stamps the time once when it
  // finds 0.
  m_RestartTimer = 0.0f;
  m_NullGearTime = 0.0f;
  if (CarStateInfo* car = Car()) m_LastStateGear = car->StateGear();
}

// An open state changes nothing, so callers may use this before the row is decided.
void Subject3ActionStop::MarkRow(int index) {
  if (!m_TipText) return;
  const float state = State(index);
  if (state == OPERATE_SUCCESS) {
    ItemSession::PassRow(*m_TipText, index, false);
  } else if (state == OPERATE_FAILED) {
    ItemSession::FailRow(*m_TipText, index, false);
  }
}

void Subject3ActionStop::Run() {
  Subject3ActionNormal::Run();
  if (m_Completed || m_IgnoreOptions.option1) return;
  CheckStopping();
  CheckRestart();
  if (final_end_stop) {
    if (has_ever_stopped) CheckFinalComplete();
    return;
  }
  // CheckRestart paused the checklist when the left indicator's time was decided. It resumes once
  // the car is more than 5 from restart_position.
  if (waiting_extra_dis &&
      engine::Vector3::Distance(ItemSession::CarPosition(m_RuntimeLogic), restart_position) > 5.0f) {
    waiting_extra_dis = false;
    if (m_TipText) ItemSession::Resume(*m_TipText);
  }
}

void Subject3ActionStop::CheckStopping() {
  CarStateInfo* car = Car();
  if (car == nullptr) return;
  const float dt = engine::Time::DeltaTime();
  const bool right_required = m_RightLight->m_IsExistTurnLight;
  if (right_required) {
    m_RightLight->Run();
    // The judge's result is copied only while the row is open, so a decision, once taken here,
    // stays even if the judge changes later.
    if (!Decided(State(S::STATE_RIGHT_LIGHT))) {
      SetState(S::STATE_RIGHT_LIGHT, m_RightLight->m_TurnLightState[Subject3ActionTurnLight::kOpening]);
    }
    if (IsOperateCompleted(S::STATE_RIGHT_LIGHT, true) && !IsOperateCompleted(S::RIGHT_LIGHT_TIME, true)) {
      SetState(S::RIGHT_LIGHT_TIME, m_RightLight->m_TurnLightState[Subject3ActionTurnLight::kMinTime]);
    }
    // CLOSE_RIGHT is otherwise judged only after the indicator row is decided. If the car stops
    // with that row open, CLOSE_RIGHT is failed here, since has_ever_stopped waits for it.
    if (Decided(State(STOPPED_MARK_ID)) && STOPPED_MARK_ID != S::STATE_CLOSE_RIGHT &&
        !Decided(State(S::STATE_RIGHT_LIGHT))) {
      SetState(S::STATE_CLOSE_RIGHT, OPERATE_FAILED);
    }
  }
  // The restart waits are timed from coming to rest, whether or not an indicator is judged.
  if (Decided(State(STOPPED_MARK_ID)) && m_RestartTimer == 0.0f)
    m_RestartTimer = engine::Time::UnscaledTime();
  CheckSideLine();
  // Time in the rest gear adds up over frames and is not cleared on leaving it: 0.6 s and later
  // 0.4 s make the 1 s a manual gearbox needs, while an automatic needs 2 s.
  if (!IsOperateCompleted(S::STATE_WITH_GEAR0, true)) {
    const bool automatic = car->isAutoGear();
    const bool in_rest_gear = automatic ? car->StateAutoGear() == 1 : car->StateGear() == 1;
    if (in_rest_gear) {
      m_NullGearTime += dt;
      if (m_NullGearTime >= (automatic ? 2.0f : 1.0f)) {
        SetState(S::STATE_WITH_GEAR0, OPERATE_SUCCESS);
        MarkRow(S::STATE_WITH_GEAR0);
      }
    }
  }
  if (Decided(State(S::STATE_HANDBRAKE))) {
    ItemSession::SetLastEngineState(m_RuntimeLogic, car->StateEngine());
  } else if (car->StateHandbrake() && (car->StateVeloKMh() < 0.05f || car->StateBrakeInput() > 0.1f)) {
    SetState(S::STATE_HANDBRAKE, OPERATE_SUCCESS);
    MarkRow(S::STATE_HANDBRAKE);
  }
  if (right_required && !Decided(State(S::STATE_CLOSE_RIGHT))) {
    if (State(S::STATE_RIGHT_LIGHT) == OPERATE_FAILED) {
      SetState(S::STATE_CLOSE_RIGHT, OPERATE_FAILED);
      MarkRow(S::STATE_CLOSE_RIGHT);
    } else if (State(S::STATE_RIGHT_LIGHT) == OPERATE_SUCCESS && !car->TurnRightLightsOn()) {
      SetState(S::STATE_CLOSE_RIGHT, OPERATE_SUCCESS);
      MarkRow(S::STATE_CLOSE_RIGHT);
    }
  }
  // Judged only after the stop is marked, unless this row is itself the mark. An engine off in
  // gear above 0.1 km/h is a failure: at 3 km/h in gear 2 the row fails, at 0.05 km/h it passes.
  if (!Decided(State(S::STATE_FLAMEOUT)) &&
      (STOPPED_MARK_ID == S::STATE_FLAMEOUT || Decided(State(STOPPED_MARK_ID)))) {
    if (car->StateGear() != 1 && !car->StateEngine() && car->StateVeloKMh() > 0.1f) {
      SetState(S::STATE_FLAMEOUT, OPERATE_FAILED);
      MarkRow(S::STATE_FLAMEOUT);
      if (!Decided(State(S::STATE_CLOSE_RIGHT)) && m_TipText)
        ItemSession::FailRow(*m_TipText, S::STATE_CLOSE_RIGHT, false);
    } else if (!car->StateEngine()) {
      SetState(S::STATE_FLAMEOUT, OPERATE_SUCCESS);
      MarkRow(S::STATE_FLAMEOUT);
    }
  }
}

// Decided once, with the car at 0.1 km/h or less and the stop marked, so that the gap is measured
// where the car came to rest.
void Subject3ActionStop::CheckSideLine() {
  CarStateInfo* car = Car();
  if (car == nullptr || car->StateVeloKMh() > 0.1f || !Decided(State(STOPPED_MARK_ID)) ||
      Decided(State(S::STATE_SIDELINE_DIST))) {
    return;
  }
  const engine::Vector3 right = car->BodyRight();
  const engine::Vector3 position = CarPosition();
  const ConditionCheck* line = nullptr;
  float best = std::numeric_limits<float>::max();
  // Looks for the nearest side line along the car's right-hand direction. A gap of 0 or less is
  // skipped.
  for (const auto& [id, selectable] : *m_AssistList) {
    RuntimeSelectable* object = selectable.Get();
    if (object == nullptr || object->InstanceTag != kSideLineType) continue;
    const auto* check = object->Owner().GetComponent<ConditionCheck>();
    if (check == nullptr) continue;
    const float gap = check->DistaceToSide(position, right);
    if (gap > 0.0f && gap < best) {
      best = gap;
      line = check;
    }
  }
  // The row stays open without a line, so the search repeats each frame while the notice appears
  // once. In a final stop CheckFinalComplete closes the row.
  if (line == nullptr) {
    if (!trigger_messaged) {
      trigger_messaged = true;
      if (MessageNotify* notice = MessageNotify::Instance.Get())
        notice->Show("错误! 没有找到边线触发器!", 5.0f);
    }
    return;
  }
  const float front_cm = line->DistaceToSide(car->FRWPoint(), right) * 100.0f - 12.0f;
  const float rear_cm = line->DistaceToSide(car->RRWPoint(), right) * 100.0f - 12.0f;
  // The smaller of the two wheel gaps is judged: 0.40 m in front and 0.45 m behind give 28 and 33,
  // so 28 counts.
  const float gap_cm = std::min(front_cm, rear_cm);
  // The larger limit is tested first, because a gap beyond it also exceeds the smaller one. With
  // limits of 30 and 50, 28 passes, 45 fails with the row's own marks and 60 with those of the
  // second row.
  if (gap_cm > static_cast<float>(m_SideLineDist2)) {
    SetState(S::STATE_SIDELINE_DIST, OPERATE_FAILED);
    // The text and marks are replaced before MarkRow reports the failure, so that the report
    // carries the second limit's values.
    if (mission_info)
      ItemSession::SetRowError(*mission_info, S::STATE_SIDELINE_DIST, side_error_speech, side_error_score);
    if (m_TipText)
      ItemSession::SetErrorInfo(*m_TipText, S::STATE_SIDELINE_DIST, side_error_speech, side_error_score);
  } else if (gap_cm > static_cast<float>(m_SideLineDist1)) {
    SetState(S::STATE_SIDELINE_DIST, OPERATE_FAILED);
  } else {
    SetState(S::STATE_SIDELINE_DIST, OPERATE_SUCCESS);
  }
  MarkRow(S::STATE_SIDELINE_DIST);
}

void Subject3ActionStop::CheckRestart() {
  CarStateInfo* car = Car();
  if (car == nullptr) return;
  // Rows switched off in the settings were passed at set-up, so they count as decided and do not
  // hold this back.
  has_ever_stopped = Decided(State(STOPPED_MARK_ID)) && Decided(State(S::STATE_CLOSE_RIGHT)) &&
                     Decided(State(S::STATE_WITH_GEAR0)) && Decided(State(S::STATE_HANDBRAKE));
  if (final_end_stop) return;
  const float now = engine::Time::UnscaledTime();
  // The tip passes 10 s after coming to rest, or earlier if ready_go_again was set by the left
  // indicator or by driving off. Until then restart_position is renewed each frame.
  if (!Decided(State(S::STATE_START_TIP)) && has_ever_stopped) {
    if (ready_go_again) {
      SetState(S::STATE_START_TIP, OPERATE_SUCCESS);
    } else {
      restart_position = CarPosition();
      if (now - m_RestartTimer > 10.0f) {
        SetState(S::STATE_START_TIP, OPERATE_SUCCESS);
        ready_go_again = true;
      }
    }
  }
  if (m_LeftLight && m_LeftLight->m_IsExistTurnLight && !Decided(State(S::LEFT_LIGHT_TIME))) {
    m_LeftLight->Run();
    if (!Decided(State(S::STATE_LEFT_LIGHT))) {
      SetState(S::STATE_LEFT_LIGHT, m_LeftLight->m_TurnLightState[Subject3ActionTurnLight::kOpening]);
    }
    // The time is copied only after the opening is decided, so the two rows close in that order.
    if (Decided(State(S::STATE_LEFT_LIGHT))) {
      MarkRow(S::STATE_LEFT_LIGHT);
      ready_go_again = true;
      SetState(S::LEFT_LIGHT_TIME, m_LeftLight->m_TurnLightState[Subject3ActionTurnLight::kMinTime]);
      if (Decided(State(S::LEFT_LIGHT_TIME))) {
        MarkRow(S::LEFT_LIGHT_TIME);
        if (!waiting_extra_dis) {
          waiting_extra_dis = true;
          if (m_TipText) ItemSession::Pause(*m_TipText);
        }
      }
    }
  }
  // Judged from 2 s after coming to rest. Handbrake on with the engine off fails; handbrake off,
  // gear 2 or higher, engine running and more than 1 km/h passes. Any other mix leaves the row
  // open for the next frame.
  if (has_ever_stopped && now - m_RestartTimer > 2.0f && !Decided(State(S::STATE_GEAR_AGAIN))) {
    if (car->StateHandbrake() && !car->StateEngine()) {
      SetState(S::STATE_GEAR_AGAIN, OPERATE_FAILED);
    } else if (!car->StateHandbrake() && car->StateGear() >= 2 && car->StateEngine() &&
               car->StateVeloKMh() > 1.0f) {
      SetState(S::STATE_GEAR_AGAIN, OPERATE_SUCCESS);
      ready_go_again = true;
    }
    MarkRow(S::STATE_GEAR_AGAIN);
  }
}

// Called each frame once the car has stopped. With all rows decided it waits 4 s, starts the
// closing clip once and calls Stop when nothing is being spoken any more.
void Subject3ActionStop::CheckFinalComplete() {
  int open = 0;
  int last_open = -1;
  for (int i = 0; i < STEP_STATE_NUM; ++i) {
    if (!Decided(State(i))) {
      ++open;
      last_open = i;
    }
  }
  if (open == 0) {
    m_CompleteTime += engine::Time::DeltaTime();
    if (m_CompleteTime <= 4.0f) return;
    if (!stoptip_speaking) {
      stoptip_speaking = true;
      if (SpeechManager* speech = SpeechManager::Instance()) speech->Stop();
      ItemSession::PlayClip("训练完成，全面评价如下");
    }
    if (!ItemSession::Speaking()) {
      Stop();
      m_CompleteTime = 0.0f;
    }
    return;
  }
  // CheckSideLine has already run in this frame, so a side-line row that alone is still open is
  // treated as a missing line. It is failed with 100 marks, and from the next frame the 4 s wait
  // can begin.
  if (open == 1 && last_open == S::STATE_SIDELINE_DIST) {
    const std::string text = "边线触发器缺失，请重新检查制作.";
    if (mission_info) ItemSession::SetRowError(*mission_info, S::STATE_SIDELINE_DIST, text, 100);
    SetState(S::STATE_SIDELINE_DIST, OPERATE_FAILED);
    if (m_TipText) {
      ItemSession::SetErrorInfo(*m_TipText, S::STATE_SIDELINE_DIST, text, 100);
      ItemSession::FailRow(*m_TipText, S::STATE_SIDELINE_DIST, true);
      ItemSession::ClearManualEnd(*m_TipText);
      ItemSession::TipComplete(*m_TipText);
    }
  }
}

// Rows still at 0 are failed before the base's Stop, so that it finds none of them open. The car
// state is reset only after a final stop, since otherwise the drive goes on.
void Subject3ActionStop::Stop() {
  for (int i = 0; i < STEP_STATE_NUM; ++i) {
    if (State(i) == 0.0f) {
      SetState(i, OPERATE_FAILED);
      if (m_TipText) ItemSession::FailRow(*m_TipText, i, false);
    }
  }
  Subject3ActionNormal::Stop();
  if (final_end_stop) ItemSession::ResetCarState(m_RuntimeLogic, true);
}
