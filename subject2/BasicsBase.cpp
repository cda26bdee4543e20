/*
 * Supplies what the driving lessons share: readers for the car's state, the start-up and parking
 * steps, and a watch that reacts to mistakes. A lesson is a list of step functions; RunStep calls
 * the one at CurrenIndex, which stays current until the index moves or another list is installed.
 * Beside it the CheckForErrors routine looks at IsReset once a frame. Steps, the collision handler
 * and the engine inspection only raise that flag; the routine alone carries out the restart, with
 * IsAbort holding steps and collisions off meanwhile.
 */
#include "subject2/BasicsBase.h"

#include <utility>

#include "app/framework/UIPanelManager.h"
#include "app/services/StateController.h"
#include "hud/ActualCombatPanel.h"
#include "hud/ScrollMessage.h"
#include "hud/SessionHooks.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Wait.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "scene/ResetMsakS2.h"
#include "scene/TriggerCheck.h"
#include "subject2/SubjectBasicsManager.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"
#include "vehicle/VehicleEnums.h"

namespace {

// Gear numbers of a manual car, compared with what SelectedGear returns; an automatic car is read
// through Lever and AutoGear instead.
constexpr int kReverse = 0;
constexpr int kNeutral = 1;
constexpr int kFirst = 2;
// Below this the car counts as standing (km/h): moving off beltless skips the belt steps.
constexpr float kMovingKmh = 0.2f;
// Above this (km/h) the parking steps stop waiting for neutral.
constexpr float kGaveUpNeutralKmh = 2.0f;
// A clutch input of 1 is the pedal on the floor; anything below this value counts as being let up.
constexpr float kClutchUp = 0.9f;

/// The object, or one of its parents, is one of the two lesson cars: a car's colliders sit
/// on objects below its root, so the touched object itself is rarely the named one.
bool PartOfLessonCar(const engine::SceneObject& other) {
  for (const engine::Transform* node = &other.GetTransform(); node != nullptr; node = node->Parent()) {
    const std::string& name = node->Owner().Name();
    if (name == BasicsBase::kLearnerCarName || name == BasicsBase::kLeadCarName) return true;
  }
  return false;
}

}  // namespace

// Copies the saved pose and leaves everything else at its defaults. The step functions capture the
// source's this, and a copied collision_handler_ would make StartEvent skip registering the copy
// and let OnDestroy remove the source's handler.
BasicsBase::BasicsBase(const BasicsBase& other)
    : engine::Behaviour(other), InitPosition(other.InitPosition), InitRotation(other.InitRotation) {}

// ---- what the steps read -----------------------------------------------------------------

bool BasicsBase::Automatic() {
  return InputMapping::autoClutch;
}
CarStateInfo* BasicsBase::Car() {
  return CarStateInfo::Instance.Get();
}
CarController* BasicsBase::Controller() {
  CarStateInfo* car = Car();
  return car != nullptr ? car->carController.Get() : nullptr;
}
ActualCombatPanel* BasicsBase::Panel() {
  return ActualCombatPanel::Instance.Get();
}
bool BasicsBase::TutorialOn() {
  const StateController* state = StateController::Instance();
  return state != nullptr && state->CurrentStateStudyHelp();
}
bool BasicsBase::BeltFastened() {
  // Without a car the readers return a resting value: belt open, handbrake released, engine off,
  // speed and pedals 0. A step that waits for a pedal or the belt then simply keeps waiting.
  const CarController* controller = Controller();
  return controller != nullptr && controller->lightsInput.beltSafeInput;
}
bool BasicsBase::HandbrakePulled() {
  const CarController* controller = Controller();
  return controller != nullptr && controller->handbrakeInput > 0.5f;
}
bool BasicsBase::EngineRunning() {
  const CarStateInfo* car = Car();
  return car != nullptr && car->StateEngine();
}
float BasicsBase::SpeedKmh() {
  const CarStateInfo* car = Car();
  return car != nullptr ? car->StateVeloKMh() : 0.0f;
}
float BasicsBase::Brake() {
  const CarStateInfo* car = Car();
  return car != nullptr ? car->StateBrakeInput() : 0.0f;
}
float BasicsBase::Clutch() {
  const CarStateInfo* car = Car();
  return car != nullptr ? car->StateClutchInput() : 0.0f;
}
int BasicsBase::SelectedGear() {
  const CarStateInfo* car = Car();
  return car != nullptr ? car->StateGearInput() : static_cast<int>(CarStateInfo::kNoCar);
}
int BasicsBase::Lever() {
  const CarStateInfo* car = Car();
  // No car reads as N, so InNeutral answers true for an automatic without one.
  return car != nullptr ? car->StateAutoGear() : static_cast<int>(AutoGear::N);
}
bool BasicsBase::InNeutral() {
  return Automatic() ? Lever() == static_cast<int>(AutoGear::N) : SelectedGear() == kNeutral;
}

void BasicsBase::Headline(const std::string& text, bool speak) {
  SessionHooks::Current().LessonHeadline(text, speak);
}
void BasicsBase::Popup(const std::string& text, bool speak) {
  SessionHooks::Current().LessonPopup(text, speak);
}
void BasicsBase::PopupOff() {
  SessionHooks::Current().LessonPopupOff();
}
void BasicsBase::Scroll(const std::string& text) {
  if (ScrollMessage* line = ScrollMessage::Instance.Get()) line->Show(text, false);
}

// ---- running -----------------------------------------------------------------------------

void BasicsBase::RunStep() {
  if (IsAbort) return;
  // An index past the end runs nothing, so a list whose last step has advanced just falls silent.
  if (CurrenIndex < 0 || CurrenIndex >= MaxIndex || CurrenIndex >= static_cast<int>(StepList.size())) return;
  // A step may install another list; run a copy so the running one stays alive.
  const StepRoutine step = StepList[static_cast<std::size_t>(CurrenIndex)];
  // Asked before each step: while the engine has to be started again, the step is held back and
  // keeps its place.
  if (RestartEngineFirst()) return;
  if (step) step();
}

// Turns a stall in the tutorial into a prompt. The engine must have run at least once since the
// list was installed, otherwise the normal start-up steps would be interrupted before their own
// request to start it. When the engine runs again, _isMessage is raised so that the held step
// repeats its prompt, which the restart prompt had replaced.
bool BasicsBase::RestartEngineFirst() {
  if (EngineRunning()) {
    engine_has_run_ = true;
    if (restarting_engine_) {
      restarting_engine_ = false;
      _isMessage = true;  // the interrupted step shows its prompt again
    }
    return false;
  }
  // Only the tutorial's overlay keeps the key out of reach; the parking steps ask for the
  // engine off on purpose.
  if (!engine_has_run_ || engine_off_asked_ || !TutorialOn()) return false;
  if (!restarting_engine_) {
    restarting_engine_ = true;
    Popup("启动发动机", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study2();
  }
  return true;
}

// Often called from inside a running step, whose list is replaced here. The engine flags start
// afresh with each list; _isMessage is left as it is, so StartEvent sets it itself.
void BasicsBase::InstallSteps(std::vector<StepRoutine> steps) {
  StepList = std::move(steps);
  MaxIndex = static_cast<int>(StepList.size());
  CurrenIndex = 0;
  engine_has_run_ = engine_off_asked_ = restarting_engine_ = false;
}

// Raising _isMessage lets the next step show its prompt once. A step that only increments
// CurrenIndex leaves the flag as it was.
void BasicsBase::Advance() {
  ++CurrenIndex;
  _isMessage = true;
}

void BasicsBase::GetPromptPanel(int index) {
  SessionHooks& hooks = SessionHooks::Current();
  hooks.ShowLessonPanel();
  // Any index other than 1 or 2 opens the panel with an empty headline.
  const char* headline = index == 1 ? "起步停车倒车" : (index == 2 ? "直线曲线倒车" : "");
  hooks.LessonHeadline(headline, false);
}

void BasicsBase::StartEvent(StepRoutine custom) {
  // The custom step comes seventh, after Step_05, and usually installs the lesson's own list in
  // place of this one.
  InstallSteps({[this] { Step_00(); }, [this] { Step_01(); }, [this] { Step_02(); }, [this] { Step_03(); },
                [this] { Step_04(); }, [this] { Step_05(); }, std::move(custom)});
  IsAbort = false;
  // Must be false before the watch starts: its loop runs only while IsReset is false, so a
  // leftover true would begin a restart at once.
  IsReset = false;
  _isStateEngine = false;
  _isMessage = true;
  // Ends the earlier watch first, so that a repeated start does not leave two of them reacting to
  // the same flag.
  StopRoutine(_checkUpdateErrors);
  _checkUpdateErrors = StartRoutine(CheckForErrors());
  CarStateInfo* car = Car();
  // 0 means not registered. A second StartEvent keeps the existing handler, so one collision is
  // reported once.
  if (car != nullptr && collision_handler_ == 0) {
    const engine::Ref<BasicsBase> self(this);
    collision_handler_ = car->OnCollisionEvent.Add([self](engine::SceneObject& other, bool is_enter) {
      if (BasicsBase* lesson = self.Get()) lesson->OnCollisionCheck(other, is_enter);
    });
  }
}

void BasicsBase::OnDestroy() {
  if (collision_handler_ != 0) {
    // The car may already be gone, in which case there is nothing to remove from. Clearing the
    // number makes a second call harmless.
    if (CarStateInfo* car = Car()) car->OnCollisionEvent.Remove(collision_handler_);
    collision_handler_ = 0;
  }
}

void BasicsBase::ParkingEvents() {
  InstallSteps({[this] { Stop_00(); }, [this] { Stop_01(); }, [this] { Stop_02(); }, [this] { Stop_03(); },
                [this] { Stop_04(); }, [this] { Stop_05(); }});
}

// Takes the hit as it reads it: one arrival finishes one step, unless Check records the car again.
// A missing region answers false, so its step waits.
bool BasicsBase::Reached(TriggerCheck* region) {
  if (region == nullptr) return false;
  region->Check();
  if (!region->IfGetValue()) return false;
  region->Reset();
  return true;
}

void BasicsBase::SavePose() {
  const CarController* controller = Controller();
  if (controller == nullptr) return;
  const engine::Transform& car = controller->GetTransform();
  InitPosition = car.Position();
  // Kept as Euler angles, which PutBackBehindMask turns back into a quaternion. Without a
  // controller the earlier pose stays.
  InitRotation = car.EulerAngles();
}

// ---- start-up steps ----------------------------------------------------------------------

void BasicsBase::Step_00() {
  const bool belt = BeltFastened();
  if (!belt && SpeedKmh() > kMovingKmh) {
    // Index 3 is Step_03 in the list from StartEvent, so Step_01 and Step_02 are passed over as
    // well.
    CurrenIndex = 3;
    Popup("没有要求系安全带 ！", false);
  }
  if (belt) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    Popup("系安全带", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study1();
  }
}

// Step_01 to Step_04 ask for different things by gearbox. Manual: engine, first gear, handbrake
// off, clutch up. Automatic: full brake, engine, lever to D, handbrake off. Each shows its prompt
// once and then only tests its condition, so something already done passes without a prompt.
void BasicsBase::Step_01() {
  const bool done = Automatic() ? Brake() == 1.0f : EngineRunning();
  if (done) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    ActualCombatPanel* panel = Panel();
    if (Automatic()) {
      Popup("踩刹车", true);
      if (panel != nullptr) panel->Study6();
    } else {
      Popup("启动发动机", true);
      if (panel != nullptr) panel->Study2();
    }
  }
}

void BasicsBase::Step_02() {
  const bool done = Automatic() ? EngineRunning() : SelectedGear() == kFirst;
  if (done) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    ActualCombatPanel* panel = Panel();
    if (Automatic()) {
      Popup("启动发动机", true);
      if (panel != nullptr) panel->Study2();
    } else {
      Popup("挂一档", true);
      if (panel != nullptr) panel->Study3(1, "1");
    }
  }
}

void BasicsBase::Step_03() {
  const bool done = Automatic() ? Lever() == static_cast<int>(AutoGear::D) : !HandbrakePulled();
  if (done) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    ActualCombatPanel* panel = Panel();
    if (Automatic()) {
      Popup("挂D档", false);
      if (panel != nullptr) panel->Study3(1, "1");
    } else {
      Popup("松手刹", true);
      if (panel != nullptr) panel->Study4();
    }
  }
}

void BasicsBase::Step_04() {
  const bool done = Automatic() ? !HandbrakePulled() : Clutch() < kClutchUp;
  if (done) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    ActualCombatPanel* panel = Panel();
    if (Automatic()) {
      Popup("松手刹", true);
      if (panel != nullptr) panel->Study4();
    } else {
      Popup("慢抬离合", true);
      if (panel != nullptr) panel->Study5(false);
    }
  }
}

void BasicsBase::Step_05() {
  Popup(Automatic() ? "控制刹车，调整车速" : "控制离合，调整车速", false);
  if (ActualCombatPanel* panel = Panel()) panel->StubyEf();
  // Waits for nothing, so it runs once. A bare increment is enough: Step_04 left through Advance
  // and _isMessage is still true.
  ++CurrenIndex;
}

// Not part of the start-up list; a lesson puts it in its own list where the car has to back up.
void BasicsBase::Step_06() {
  const bool done = Automatic() ? Lever() == static_cast<int>(AutoGear::R) : SelectedGear() == kReverse;
  if (done) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    Popup("挂倒档", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study3(-1, "R");
  }
}

// ---- parking steps -----------------------------------------------------------------------

void BasicsBase::Stop_00() {
  // An automatic car has no clutch to press and passes at once; a manual one needs the pedal fully
  // down, so 0.99 still waits.
  if (Automatic() || Clutch() == 1.0f) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    Popup("离合踩到底", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study5(true);
  }
}

void BasicsBase::Stop_01() {
  if (Brake() == 1.0f) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    Popup("踩刹车", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study6();
  }
}

void BasicsBase::Stop_02() {
  if (InNeutral()) {
    Advance();
    return;
  }
  if (!Automatic() && SpeedKmh() > kGaveUpNeutralKmh) {
    ++CurrenIndex;
    Headline("未按要求换挡", false);
    PopupOff();
  }
  if (_isMessage) {
    _isMessage = false;
    Popup("挂空挡", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study3(0, "空");
  }
}

void BasicsBase::Stop_03() {
  if (HandbrakePulled()) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    Popup("拉起手刹", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study4();
  }
}

void BasicsBase::Stop_04() {
  // Set before the engine is tested. Once the driver switches it off, RestartEngineFirst runs
  // ahead of this step; without the flag it would ask for the engine again and the parking could
  // not finish.
  engine_off_asked_ = true;
  if (!EngineRunning()) {
    Advance();
  } else if (_isMessage) {
    _isMessage = false;
    Popup("关闭发动机", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study2();
  }
}

// The last step does not advance: it shows the closing messages once and then stays current, doing
// nothing.
void BasicsBase::Stop_05() {
  if (!_isMessage) return;
  _isMessage = false;
  Popup("结束", false);
  if (ActualCombatPanel* panel = Panel()) {
    panel->StubyEf();
    panel->StudyOff("本次新手教学指导完成。");
  }
}

// ---- the watch ---------------------------------------------------------------------------

void BasicsBase::GeneralInspection() {
  const bool running = EngineRunning();
  if (running && !_isStateEngine) {
    _isStateEngine = true;
    const CarStateInfo* car = Car();
    if (car != nullptr && car->StateGear() != kNeutral && !IsReset) {
      Scroll("带档打火");
      IsReset = true;
    }
  } else if (!running && _isStateEngine) {
    _isStateEngine = false;
    if (!IsReset) Scroll("车辆熄火");
  }
}

void BasicsBase::OnCollisionCheck(engine::SceneObject& other, bool isEnter) {
  // While a restart is under way the car is held or being moved; a touch then is part of it.
  if (!isEnter || IsAbort) return;
  // Touching a lesson car gives a reminder and the lesson goes on; touching anything else restarts
  // it.
  if (PartOfLessonCar(other)) {
    Scroll("提醒： 你碰撞到前方车辆，注意控制车速");
    return;
  }
  Scroll("车辆发生碰撞，即将重置");
  IsReset = true;
}

engine::Routine BasicsBase::CheckForErrors() {
  while (!IsReset) {
    GeneralInspection();
    co_await engine::Wait::NextFrame();
  }
  // Raised before the hold, so that neither steps nor collisions act on the car while the routine
  // waits.
  IsAbort = true;
  if (CarStateInfo* car = Car()) car->StateCarOtherInput();
  co_await engine::Wait::Seconds(kHoldSeconds);
  // Cleared before a new watch can start, or that watch would end on its first test.
  IsReset = false;
  // Only the lesson object with this name puts its car back and goes on. The others are handed to
  // the manager for a repeat, and IsAbort stays set until StartEvent clears it.
  if (Owner().Name() != kLessonCName) {
    if (SubjectBasicsManager* manager = SubjectBasicsManager::Instance.Get()) manager->ResumeBasicsTab(false);
    co_return;
  }
  PutBackBehindMask();
}

void BasicsBase::PutBackBehindMask() {
  SubjectBasicsManager* manager = SubjectBasicsManager::Instance.Get();
  // A repeat of the whole lesson is already under way: it brings new cars.
  if (manager != nullptr && manager->RestartPending()) return;
  const engine::Ref<BasicsBase> self(this);
  // Runs from the mask's callback or directly below, possibly after the lesson is gone, hence the
  // reference. CurrenIndex is not touched, so the lesson goes on with the step it was on.
  const auto put_back = [self] {
    BasicsBase* lesson = self.Get();
    if (lesson == nullptr) return;
    CarStateInfo* car = Car();
    if (CarController* controller = Controller()) {
      engine::Transform& transform = controller->GetTransform();
      transform.SetPositionAndRotation(lesson->InitPosition, engine::Quaternion::Euler(lesson->InitRotation));
      if (engine::Rigidbody* body = controller->Owner().GetComponent<engine::Rigidbody>()) {
        // Without this the body would carry its old speed and spin over to the restored place.
        body->SetVelocity(engine::Vector3::kZero);
        body->SetAngularVelocity(engine::Vector3::kZero);
      }
    }
    if (car != nullptr) car->StateCarUNLock(false);
    // The hold switched the engine off; what the watch saw before is no longer news.
    lesson->_isStateEngine = EngineRunning();
    // Lets the steps run again; the new watch follows because the old one ends with this restart.
    lesson->IsAbort = false;
    // The watch that asked for this has ended (or ends right after a put-back without mask).
    lesson->_checkUpdateErrors = lesson->StartRoutine(lesson->CheckForErrors());
  };
  ResetMsakS2* mask = UIPanelManager::Instance().ShowActivateAnnularViewUI<ResetMsakS2>();
  // With no mask to hide the move, the car is put back at once, so the lesson does not stay
  // aborted.
  if (mask == nullptr) {
    put_back();
    return;
  }
  mask->StartEffect(put_back, {}, {});
}
