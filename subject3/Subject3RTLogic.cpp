/*
 * Handles the set-up, the item sequence and the look point of a road-test session. Restart puts
 * the car on the start trigger, clears the last session and lets InitActionsFromTriggers sort the
 * scene's triggers by type into the start item, the check list, the assist list, the global list
 * and the random candidates. CheckNextStep then polls the check list; a reached trigger leaves it,
 * and StepToSubject appends that trigger's item to m_ActionList and makes it current. Global
 * triggers work through events instead: type 28 leaves options for the next item built, and type
 * 29 starts a look point that lasts until its end trigger is entered.
 */
#include "subject3/Subject3RTLogic.h"

#include <string>

#include "app/media/SpeechManager.h"
#include "hud/ActualCombatPanel.h"
#include "hud/MessageNotify.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/RawImage.h"
#include "scene/DriveEventLogic.h"
#include "scene/RuntimeEditor.h"
#include "scene/TriggerCheck.h"
#include "subject3/LightLogManager.h"
#include "subject3/NormalConfig.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/S3MissionNormal.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3ActionChangeLane.h"
#include "subject3/Subject3ActionCrossTurn.h"
#include "subject3/Subject3ActionGearChange.h"
#include "subject3/Subject3ActionMetting.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3ActionOvertake.h"
#include "subject3/Subject3ActionRegionLimit.h"
#include "subject3/Subject3ActionStarting.h"
#include "subject3/Subject3ActionStop.h"
#include "subject3/Subject3ActionStraightLine.h"
#include "subject3/Subject3ActionTurnBack.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3Runtime.h"
#include "subject3/TransformInfo.h"
#include "subject3/TurnLightType.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"
#include "vehicle/Setup.h"

namespace {

CarStateInfo* Car() {
  return CarStateInfo::Instance.Get();
}

Subject3Runtime* Session() {
  return Subject3Runtime::Instance.Get();
}

// An empty result means either no session or no settings under that name, so callers test it
// before use.
std::shared_ptr<RoadEditSubject> ConfigByName(const std::string& name) {
  const Subject3Runtime* session = Session();
  return session != nullptr ? session->GetConfigByName(name) : nullptr;
}

std::string TriggerTypeName(int type) {
  const Subject3Runtime* session = Session();
  return session != nullptr ? session->GetTriggerNameByType(type) : std::string();
}

// Settings marked for one gearbox only leave their triggers out with the other.
bool GearboxExcludes(const RoadEditSubject& settings) {
  // Tag 1 drops out while autoClutch is on and tag 2 while it is off; any other tag is kept with
  // both gearboxes.
  return (settings.m_SubjectTag == 1 && InputMapping::autoClutch) ||
         (settings.m_SubjectTag == 2 && !InputMapping::autoClutch);
}

std::string StepTitle(const NormalConfig& config, int type, const std::string& fallback) {
  const auto found = config.m_StepsTitle.find(type);
  // An entry with an empty title counts as missing and gives the fallback too.
  return found != config.m_StepsTitle.end() && !found->second.empty() ? found->second : fallback;
}

int StepTitleId(const NormalConfig& config, int type) {
  const auto found = config.m_StepsTitleID.find(type);
  return found != config.m_StepsTitleID.end() ? found->second : 0;
}

/// The driver's eye of the bound car, whose camera draws the look point's view.
engine::Transform* DriverEye() {
  const CarStateInfo* info = CarStateInfo::Instance.Get();
  const Setup* setup = info != nullptr ? info->car_setup.Get() : nullptr;
  return setup != nullptr ? setup->drive_look_point.Get() : nullptr;
}

void SpeakId(int id) {
  SpeechManager* speech = SpeechManager::Instance();
  // Id 0 means nothing to say, and returning before Stop lets a running announcement finish in
  // that case. For any other id the running speech is cut off first.
  if (speech == nullptr || id == 0) return;
  speech->Stop();
  speech->Speak(id);
}

}  // namespace

// Clear runs last in the body and reads Subject3Config::Instance(), so that configuration must
// exist before a logic is created.
Subject3RTLogic::Subject3RTLogic(engine::Ref<S3MissionSwitcher> practiceUI,
                                 engine::Ref<S3MissionNormal> normal)
    : m_TipNormal(std::move(normal)),
      m_TipText(std::move(practiceUI)),
      m_NormalConfig(std::make_unique<NormalConfig>()),
      drive_event_logic(std::make_unique<DriveEventLogic>()) {
  m_TipClosed = false;
  if (const ActualCombatPanel* panel = ActualCombatPanel::Instance.Get()) god_look_view = panel->godLook;
  Clear();
}

Subject3RTLogic::~Subject3RTLogic() {
  // The handlers added in AddGlobal hold a pointer to this object and must not outlive it.
  UnsubscribeGlobals();
}

bool Subject3RTLogic::IsExam() const {
  const RuntimeEditor* host = RuntimeEditor::Instance.Get();
  // Without a RuntimeEditor the session counts as practice, not as an exam.
  return host != nullptr && host->subject_mode == SubjectMode::Exam;
}

bool Subject3RTLogic::IsManual() const {
  return !InputMapping::autoClutch;
}

// Has to run while m_GlobalList is still filled, because the list is the only way from an id to
// its trigger.
void Subject3RTLogic::UnsubscribeGlobals() {
  for (auto& [id, trigger] : m_GlobalList) {
    TriggerCheck* check = trigger.Get();
    if (check == nullptr) continue;
    // Rearms the trigger; OnTriggerCheck ignores one that is still marked, so it would stay silent
    // in the next session.
    check->hasTriggered = false;
    // No handler is found for a trigger that has already fired, since OnTriggerCheck removed it
    // then.
    const auto handler = global_handlers_.find(id);
    if (handler != global_handlers_.end()) check->OnEnterEvent.Remove(handler->second);
  }
  global_handlers_.clear();
}

void Subject3RTLogic::ShowScore() const {
  if (ActualCombatPanel* panel = ActualCombatPanel::Instance.Get())
    panel->SetDynamicScoreView(user_score_residue);
}

void Subject3RTLogic::Clear() {
  // Must come before m_GlobalList is emptied further down, or the triggers would keep their
  // handlers.
  UnsubscribeGlobals();
  m_NormalState.fill(0);
  subject_options.Reset();
  fire_error = false;
  m_RandomRoadIndex = -1;
  total_drive_dis = 0.0f;
  complete_timer = 0.0f;
  m_DeductMarks = 0;
  m_LastDeductMarks = 0;
  gear_start_count_ = 0;
  const CarStateInfo* info = Car();
  // With no car selected the gear falls back to 1, which is neutral. All three gear fields start
  // from the same value.
  const int gear = info != nullptr && info->SelectCar.Get() != nullptr ? info->StateGear() : 1;
  m_CurGear = m_LastGear = m_LastActiveGear = gear;
  m_CompactMidLinePos = m_CompactSideLinePos = m_Gear1BeginPos = m_Gear2BeginPos = m_LowSpeedBeginPos =
      m_ClutchTaxiPos = engine::Vector3{};
  m_LowSpeedDist = m_DistGearAcc = m_TimeGearAcc = m_LowGearDis = m_TickRunDist = 0.0f;
  m_LeftLightTime = m_LeftLightDist = m_RightLightTime = m_RightLightDist = 0.0f;
  m_LastLowGearTime = m_ClutchTaxiDist = 0.0f;
  m_ClutchTaxiTime = 0.0f;
  last_left_light = last_right_light = maxrpm_recorded = false;
  left_lightoff_time = right_lightoff_time = 0.0f;
  last_gear_timer = 0.0f;
  last_state_gear = 0.0f;
  m_ClutchReleased = true;
  user_score_residue = 100;
  m_CurActIndex = 0;
  // A cleared logic counts as complete. Restart calls this method first and sets the flag to false
  // afterwards; the other order would leave the new session finished at once.
  m_Complete = true;
  m_TimeOver = false;
  m_CheckList.clear();
  m_AssistList.clear();
  m_GlobalList.clear();
  // Both pointers refer to items owned by m_ActionList, which are destroyed two lines down.
  m_CurAct = nullptr;
  m_LastComplete = nullptr;
  m_ActionList.clear();
  m_RandomSubjects.clear();
  m_RandomIndexs.clear();
  // Shown only now, after the score has gone back to 100.
  ShowScore();
  // One counter for each configured road segment, indexed by m_RandomRoadIndex.
  m_SubjectsRunByRoad.assign(Subject3Config::Instance()->road_segs.size(), 0);
  if (look_unit_info != nullptr) OnHideLookingWnd(lookEndTrigger.Get());
  look_unit_info = nullptr;
  lookEndTrigger = {};
}

void Subject3RTLogic::Restart(const TriggerMap& actList) {
  CarStateInfo* info = Car();
  // Switches the engine back on if it was last remembered as running, but only in neutral, so that
  // the car is not started with a gear engaged.
  if (info != nullptr && m_LastStateEngine && info->NeutralGear()) info->SetStateEngine(true);
  select_car = info != nullptr ? info->SelectCar : engine::Ref<engine::SceneObject>();
  engine::SceneObject* start = Subject3Runtime::StartTrigger.Get();
  // Returning here leaves the last session's lists and score as they are, because Clear has not
  // run yet. It also settles that info is not null further down: without a CarStateInfo,
  // select_car is empty and the method ends here.
  if (select_car.Get() == nullptr || start == nullptr) {
    if (MessageNotify* notice = MessageNotify::Instance.Get()) notice->Show(kStartMissingText, 3.0f);
    engine::Log::Error(
        "Subject3RTLogic: the car or the vehicle-start trigger is missing; no session is set up");
    return;
  }
  const engine::Transform& pose = start->GetTransform();
  select_car.Get()->GetTransform().SetPositionAndRotation(pose.Position(),
                                                          engine::Quaternion::LookRotation(pose.Forward()));
  // An exam takes the engine as it finds it and remembers its state. Practice sets up the drive
  // events instead and switches the engine off after Clear.
  if (IsExam()) {
    m_LastEngineInput = false;
    m_LastStateEngine = info->StateEngine();
  } else {
    drive_event_logic->InitForSubject3();
  }
  info->StateCarUNLock(false);
  Clear();
  if (!IsExam()) ResetCarState(true);
  waiting_random = false;
  m_Complete = false;
  isVIew = true;
  last_error_text.clear();
  m_RandomRoadIndex = -1;
  m_RandomSubject = -1;
  // The configuration has to be filled before the items are created, since they receive a pointer
  // to it and take their titles from it.
  m_NormalConfig->Clear();
  m_NormalConfig->CreateNormalFile();
  // Read after the car was moved, so it holds the start pose and not the place the car came from.
  m_LastCarPos = GetCarPosition();
  if (!actList.empty()) {
    InitActionsFromTriggers(actList);
    // Only the start item can be in the list at this point; the other items are created when their
    // triggers are reached. Without a start trigger there is no current item.
    m_CurAct = m_ActionList.empty() ? nullptr : m_ActionList.front().get();
  }
}

void Subject3RTLogic::InitActionsFromTriggers(const TriggerMap& actList) {
  m_LastDeductMarks = 0;
  auto owned_start = std::make_unique<Subject3ActionStarting>();
  // Stays valid after owned_start is moved into m_ActionList, so a second start trigger can still
  // set up the same item; its position then replaces the first one's. If no start trigger turns
  // up, the item is destroyed at the end of this method.
  Subject3ActionStarting* start_item = owned_start.get();
  start_trigger_count_ = 0;
  for (const auto& [id, ref] : actList) {
    RuntimeSelectable* selectable = ref.Get();
    if (selectable == nullptr) continue;
    TriggerCheck* check = selectable->Owner().GetComponent<TriggerCheck>();
    const int type = selectable->InstanceTag;
    const std::string name = TriggerTypeName(type);
    const std::shared_ptr<RoadEditSubject> settings = ConfigByName(name);
    // Skipped before anything is filed: an excluded trigger is no random candidate, enters no
    // list, and is not counted if it is a start trigger.
    if (settings && GearboxExcludes(*settings)) continue;
    if (check != nullptr) {
      // OnTriggerCheck later gets only the TriggerCheck and uses these two values to find the
      // settings and the row.
      check->customIID = id;
      check->customTag = type;
    }
    // Done before the type is looked at, so a trigger with settings becomes a candidate whichever
    // list it goes to below. The index in this vector is what m_RandomSubject refers to.
    if (settings) m_RandomSubjects.push_back({id, type, false, settings->m_SubjectName});
    if (type == kStartType) {
      ++start_trigger_count_;
      start_item->SetActStep(kStartType);
      start_item->SetTriggerID(id);
      start_item->SetNormalFileData(m_NormalConfig.get());
      start_item->SetFileData(settings);
      start_item->SetCheckList(m_CheckList, m_AssistList);
      start_item->SetMissionTitle(StepTitle(*m_NormalConfig, kStartType, "车辆起步项目"),
                                  StepTitleId(*m_NormalConfig, kStartType), false, false);
      start_item->m_TriggerPos = selectable->Owner().GetTransform().Position();
      // Several start triggers share the one start item; it is listed once so the session
      // neither judges nor reports it twice.
      if (start_trigger_count_ == 1) m_ActionList.push_back(std::move(owned_start));
    } else if (type >= 1 && type <= kFinalStopType) {
      // A gear change cannot be judged with an automatic gearbox, with or without settings.
      const bool gear_change_on_auto = type == 2 && InputMapping::autoClutch;
      // A trigger whose settings mark it as random stays out of the check list, so driving over it
      // does not start its item. Missing settings count as not random.
      if (!gear_change_on_auto && (!settings || !settings->m_RandomSubject)) AddCheck(id, *selectable);
    } else if (type == 22 || type == 27 || type == 30) {
      // Items find their light, brake and speed triggers through their settings.
    } else if (type == 28 || type == 29) {
      if (check != nullptr) AddGlobal(id, *check);
    } else if (type > 17) {
      // The types named above are tested first because this branch takes whatever else lies above
      // 17, for example 18 to 21 or 23 to 26. A negative type matches no branch and is dropped.
      AddAssist(id, *selectable);
    }
  }
  // Zero is logged just like two or more, and the set-up carries on in both cases.
  if (start_trigger_count_ != 1) {
    LightLogManager::GetInstance().WriteToLog(
        LOG_TYPE::LOG_ERROR,
        "车辆启动触发器 数量错误， 找到 " + std::to_string(start_trigger_count_) + " 个");
  }
}

// Builds and appends the item but leaves m_CurAct and m_CurActIndex alone; StepToSubject moves
// them on. A null result means nothing was appended and the waiting subject_options are kept.
Subject3ActionNormal* Subject3RTLogic::AddAction(int trigger_id, bool isRandom) {
  const Subject3Runtime* session = Session();
  if (session == nullptr) return nullptr;
  const int type = session->GetTriggerTypeByID(trigger_id);
  const std::string name = session->GetTriggerNameByType(type);
  const auto found = session->m_RuntimeTriggers.find(trigger_id);
  RuntimeSelectable* selectable = found != session->m_RuntimeTriggers.end() ? found->second.Get() : nullptr;
  // Only a trigger that is registered but unusable is reported. An unknown id leaves selectable
  // null and is turned away silently by the next check.
  if (found != session->m_RuntimeTriggers.end() &&
      (selectable == nullptr || dynamic_cast<RuntimeEntity*>(selectable) == nullptr ||
       selectable->Owner().GetComponent<TriggerCheck>() == nullptr)) {
    engine::Log::Error("Error In AddAction,Not Matched!!!");
    return nullptr;
  }
  // Type 0 is refused as well: the start item is created by InitActionsFromTriggers alone.
  if (type < 1 || type > kFinalStopType || selectable == nullptr) return nullptr;
  std::unique_ptr<Subject3ActionNormal> item;
  switch (type) {
    case 1:
      item = std::make_unique<Subject3ActionStraightLine>();
      break;
    case 2:
      item = std::make_unique<Subject3ActionGearChange>();
      break;
    case 3:
      item = std::make_unique<Subject3ActionOvertake>();
      break;
    case 4:
      item = std::make_unique<Subject3ActionChangeLane>();
      break;
    case 6:
      item = std::make_unique<Subject3ActionTurnBack>();
      break;
    case 5:
      item = std::make_unique<Subject3ActionMetting>(true);
      break;
    case 7:
      // Types 7 and 8 share one judge and differ only in the indicator side they are given.
      item = std::make_unique<Subject3ActionCrossTurn>(LEFT_LIGHT);
      break;
    case 8:
      item = std::make_unique<Subject3ActionCrossTurn>(RIGHT_LIGHT);
      break;
    case 9:
    case 10:
    case 12:
    case 14:
      item = std::make_unique<Subject3ActionRegionLimit>(true);
      break;
    case 11:
    case 13:
    case 15:
      // The same regions without spoken checklist prompts.
      item = std::make_unique<Subject3ActionRegionLimit>(false);
      break;
    case kPullOverType:
      item = std::make_unique<Subject3ActionStop>(false);
      break;
    case kFinalStopType:
      item = std::make_unique<Subject3ActionStop>(true);
      break;
    default:
      // The judges of the other items are not built yet; a plain item keeps the route
      // running (it judges nothing of its own and ends by its item distance).
      item = std::make_unique<Subject3ActionNormal>();
      break;
  }
  item->SetActStep(type);
  item->SetTriggerID(trigger_id);
  item->m_IsRandomAction = isRandom;
  // Options left by a type 28 trigger go to the first item built after it. The Reset below keeps
  // them from reaching the item after that.
  item->m_IgnoreOptions = subject_options;
  item->SetNormalFileData(m_NormalConfig.get());
  item->SetFileData(session->GetConfigByName(name));
  item->SetCheckList(m_CheckList, m_AssistList);
  subject_options.Reset();
  const bool need_brake = item->NeedBrake();
  item->SetMissionTitle(name, StepTitleId(*m_NormalConfig, type), need_brake, false);
  item->m_TriggerPos = selectable->Owner().GetTransform().Position();
  m_LastDeductMarks = 0;
  // The list holds the items through unique_ptr, so m_CurAct and other plain pointers to them stay
  // valid when the vector grows.
  m_ActionList.push_back(std::move(item));
  return m_ActionList.back().get();
}

void Subject3RTLogic::AddCheck(int id, RuntimeSelectable& check) {
  // For a repeated id the first trigger stays in the list and the new one is only logged.
  if (!m_CheckList.try_emplace(id, engine::Ref<RuntimeSelectable>(&check)).second) {
    LightLogManager::GetInstance().WriteToLog(
        LOG_TYPE::LOG_ERROR,
        "主触发器KEY = " + std::to_string(id) + " 已存在 name = " + check.Owner().Name());
  }
}

void Subject3RTLogic::AddAssist(int id, RuntimeSelectable& check) {
  if (!m_AssistList.try_emplace(id, engine::Ref<RuntimeSelectable>(&check)).second) {
    engine::Log::Error("Error in AddAssist ..Add Exsist");
  }
}

void Subject3RTLogic::AddGlobal(int id, TriggerCheck& check) {
  if (!m_GlobalList.try_emplace(id, engine::Ref<TriggerCheck>(&check)).second) {
    engine::Log::Error("Error in AddGlobal ..Add Exsist!");
    // Leaving before the subscription keeps it to one handler per id; a second would overwrite the
    // stored one, which could then no longer be removed.
    return;
  }
  global_handlers_[id] = check.OnEnterEvent.Add([this](TriggerCheck& trigger) { OnTriggerCheck(trigger); });
}

// Polls the list in ascending trigger id, not in the order along the road. If two triggers hold in
// the same call the lower id wins, and the other stays in the list for a later call.
bool Subject3RTLogic::CheckTrigger(int& next_subject) {
  for (auto it = m_CheckList.begin(); it != m_CheckList.end(); ++it) {
    RuntimeSelectable* selectable = it->second.Get();
    if (selectable == nullptr) continue;
    TriggerCheck* check = selectable->Owner().GetComponent<TriggerCheck>();
    if (check == nullptr) continue;
    // Brings the trigger's value up to date before IfGetValue reads it.
    check->Check();
    if (!check->IfGetValue()) continue;
    // The unfinished item is ended before its successor is built, so CheckTrigger has this effect
    // even if the conditions below then turn the trigger down.
    if (m_CurAct != nullptr && !m_CurAct->m_Completed) m_CurAct->Stop();
    if (dynamic_cast<RuntimeEntity*>(selectable) != nullptr && selectable->InstanceTag >= 0) {
      // The id is copied before the erase, which makes the iterator invalid; the return right
      // after it keeps the loop from using it again. Once erased, a trigger cannot start its item
      // a second time in this session.
      next_subject = it->first;
      m_CheckList.erase(it);
      return true;
    }
  }
  return false;
}

void Subject3RTLogic::CheckNextStep() {
  // On a random segment the items are not started by check-list triggers, so the list is not even
  // polled.
  if (IsRandomRoad()) return;
  int next = 0;
  if (CheckTrigger(next) && next != 0) {
    StepToSubject(next);
    maxrpm_recorded = false;
    maxspeed_recorded = false;
  }
}

void Subject3RTLogic::StepToSubject(int subject) {
  // Once the final stop is current no further item is appended. The index then already points at
  // the last entry, and the check below ends the session.
  if (m_CurAct == nullptr || m_CurAct->m_CurStep != kFinalStopType) {
    if (AddAction(subject, false) == nullptr) return;
  }
  // With only the start item the index is 0; the first trigger makes the size 2, and 0 >= 1 is
  // false, so the index goes to 1. With the final stop at index 4 of 5 items, 4 >= 4 holds and
  // FinalOnComplete is called.
  if (m_CurActIndex >= static_cast<int>(m_ActionList.size()) - 1) {
    FinalOnComplete();
    return;
  }
  fire_error = false;
  ++m_CurActIndex;
  m_CurAct = m_ActionList[static_cast<std::size_t>(m_CurActIndex)].get();
}

void Subject3RTLogic::OnTriggerCheck(TriggerCheck& trigger) {
  const int type = trigger.customTag;
  const std::shared_ptr<RoadEditSubject> settings = ConfigByName(TriggerTypeName(type));
  if (!settings || GearboxExcludes(*settings)) return;
  const RoadEditUnitInfo* row = nullptr;
  // One settings object can cover several triggers of a type; the row belonging to this one is
  // found by its id.
  for (const auto& unit : settings->m_UnitList) {
    if (unit && unit->m_ID == trigger.customIID) {
      row = unit.get();
      break;
    }
  }
  // This comes before hasTriggered is set, so a trigger without a row stays armed and only leaves
  // a warning.
  if (row == nullptr) {
    engine::Log::Warning("OnTriggerCheck 找不到匹配文件存储项！");
    return;
  }
  if (trigger.hasTriggered || (type != 28 && type != 29)) return;
  // The mark and the removed handler make the trigger fire once per session. Erasing the stored
  // handler also keeps UnsubscribeGlobals from removing it again.
  trigger.hasTriggered = true;
  const auto handler = global_handlers_.find(trigger.customIID);
  if (handler != global_handlers_.end()) {
    trigger.OnEnterEvent.Remove(handler->second);
    global_handlers_.erase(handler);
  }
  SpeakId(row->m_TipSpeech);
  if (type == 29) {
    // Set before ShowAssistLook, which reads the row from here. The row itself stays owned by the
    // settings.
    look_unit_info = row;
    // m_Number3 names the entity whose trigger ends the look point. The lookup function may be
    // unset, so it is tested before the call.
    engine::SceneObject* end =
        RuntimeContext::GetEntityByID ? RuntimeContext::GetEntityByID(row->m_Number3, false) : nullptr;
    TriggerCheck* end_check = end != nullptr ? end->GetComponent<TriggerCheck>() : nullptr;
    if (end_check != nullptr) {
      lookEndTrigger = engine::Ref<TriggerCheck>(end_check);
      look_end_handler_ = end_check->OnEnterEvent.Add([this](TriggerCheck& t) { OnHideLookingWnd(&t); });
    }
    // With m_Number4 at 3 no view is opened, although the row and the end trigger are already in
    // place.
    if (row->m_Number4 != 3) ShowAssistLook();
  } else {
    // Nothing changes for the current item; the options wait until AddAction hands them to the
    // next one.
    subject_options = DataType::StateOptions(row->m_Number0 > 0, row->m_Number4 > 0, row->m_Number5 > 0);
  }
}

void Subject3RTLogic::ShowAssistLook() {
  if (look_unit_info == nullptr || !RuntimeContext::GetEntityByID) return;
  engine::SceneObject* looked = RuntimeContext::GetEntityByID(look_unit_info->m_Number1, false);
  engine::SceneObject* second = RuntimeContext::GetEntityByID(look_unit_info->m_Number2, false);
  // Both entities must exist before anything is switched on, so the view is never shown with only
  // one of them.
  if (looked == nullptr || second == nullptr) return;
  const ActualCombatPanel* panel = ActualCombatPanel::Instance.Get();
  const std::shared_ptr<engine::RenderTexture> picture = panel != nullptr ? panel->godLookRT : nullptr;
  if (engine::Transform* eye = DriverEye()) {
    TransformInfo view;
    // A stored pose for this look point goes first. Without one, or with one that has no set-up,
    // the eye is simply turned towards the first entity.
    if (Subject3Config::Instance()->GetPointByID(look_unit_info->m_ID, view) >= 0 && view.has_setup) {
      eye->SetLocalPositionAndRotation(view.local_pos, engine::Quaternion::Euler(view.local_euler));
    } else {
      eye->LookAt(looked->GetTransform());
    }
    eye->Owner().SetActive(true);
    if (auto* camera = eye->Owner().GetComponent<engine::Camera>()) {
      camera->SetDepth(kLookCameraDepth);
      // The camera draws into the same texture that the panel's image shows below, which is how
      // the picture reaches the screen.
      camera->SetTargetTexture(picture);
    }
  }
  if (engine::SceneObject* view = god_look_view.Get()) {
    view->SetActive(true);
    if (auto* image = view->GetComponent<engine::RawImage>()) image->SetTexture(picture);
  }
  looked->SetActive(true);
  second->SetActive(true);
}

// Called by the end trigger's event and by Clear. The first line makes a repeated call harmless,
// since look_unit_info is null after the first.
void Subject3RTLogic::OnHideLookingWnd(TriggerCheck* trigger) {
  if (look_unit_info == nullptr || trigger == nullptr) return;
  // The stored end trigger and the one passed in are both unsubscribed; when Clear calls, they are
  // the same object.
  if (TriggerCheck* end = lookEndTrigger.Get()) end->OnEnterEvent.Remove(look_end_handler_);
  trigger->OnEnterEvent.Remove(look_end_handler_);
  look_end_handler_ = {};
  if (RuntimeContext::GetEntityByID) {
    if (engine::SceneObject* a = RuntimeContext::GetEntityByID(look_unit_info->m_Number1, false))
      a->SetActive(false);
    if (engine::SceneObject* b = RuntimeContext::GetEntityByID(look_unit_info->m_Number2, false))
      b->SetActive(false);
  }
  if (engine::Transform* eye = DriverEye()) eye->Owner().SetActive(false);
  if (engine::SceneObject* view = god_look_view.Get()) view->SetActive(false);
  // Reset last, because the entity ids above are read from this row.
  look_unit_info = nullptr;
  lookEndTrigger = {};
}

engine::Vector3 Subject3RTLogic::GetCarPosition() const {
  const engine::SceneObject* car = select_car.Get();
  // Before the first Restart select_car is empty, so the car currently selected in CarStateInfo is
  // used.
  if (car == nullptr) {
    const CarStateInfo* info = Car();
    car = info != nullptr ? info->SelectCar.Get() : nullptr;
  }
  return car != nullptr ? car->GetTransform().Position() : engine::Vector3{};
}

void Subject3RTLogic::ResetCarState(bool engine_off) {
  if (!engine_off) return;
  // Restart switches the engine on again when this is true, so it is cleared together with the
  // engine itself.
  m_LastStateEngine = false;
  m_LastEngineInput = false;
  if (CarStateInfo* info = Car()) info->SetStateEngine(false);
}
