/*
 * Runs the second lesson as two nested step lists. The main list leads the car from region to
 * region; on reaching a bay, InstallStepShare fills a sub-list that MyRunStep works through while
 * the main index stands still. The sub-list's last step moves the main index on. isHead, noted on
 * arrival, decides both the gear asked for when leaving and which direction counts as a mistake on
 * the next leg.
 */
#include "subject2/BasicsB.h"

#include "app/media/SourceManager.h"
#include "hud/ActualCombatPanel.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "scene/TriggerCheck.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/VehicleEnums.h"

namespace {

// Gears are numbered upwards from reverse with neutral at 1 between these two, so a test for
// kFirst or more means any forward gear.
constexpr int kReverse = 0;
constexpr int kFirst = 2;
constexpr float kGaveUpNeutralKmh = 2.0f;
constexpr float kClutchUp = 0.9f;

}  // namespace

void BasicsB::RemapReferences(const engine::CloneMap& map) {
  for (auto* region : {&T1, &T2, &T3, &T4, &T5, &T6, &E1, &E2, &E3}) map.Remap(*region);
  for (auto* marker : {&effect1, &effect2, &effect3}) map.Remap(*marker);
}

void BasicsB::LifeBegan() {
  // The callback may run after the lesson is gone, so it goes through a reference and gives up on
  // null.
  const engine::Ref<BasicsB> self(this);
  SourceManager::Instance().PlayMusic(kIntroSound, [self] {
    BasicsB* lesson = self.Get();
    if (lesson == nullptr) return;
    lesson->StartEvent([lesson] { lesson->ResumeBasicsB(); });
    lesson->isHead = false;
    lesson->EffectShow(0);
  });
}

void BasicsB::ResumeBasicsB() {
  // Clears what the regions have recorded, so that a touch from an earlier round does not finish a
  // step of the new one.
  for (const auto* region : {&T1, &T2, &T3, &T4, &T5, &T6, &E1, &E2, &E3}) {
    if (TriggerCheck* live = region->Get()) live->Reset();
  }
  // The step names do not follow the running order: the legs are T2 to T3, T4 to T5 and T6 to T1,
  // so Step00 comes eighth. Each MyRunStep entry must directly follow the step that calls
  // InstallStepShare.
  InstallSteps({[this] { Step01(); }, [this] { Step02(); }, [this] { MyRunStep(); }, [this] { Step03(); },
                [this] { Step04(); }, [this] { MyRunStep(); }, [this] { Step05(); }, [this] { Step00(); },
                [this] { MyRunStep(); }, [this] { Step06(); }});
}

void BasicsB::MyRunStep() {
  if (myCurrenIndex < 0 || myCurrenIndex >= myMaxIndex || myCurrenIndex >= static_cast<int>(ShareList.size()))
    return;
  const StepRoutine step = ShareList[static_cast<std::size_t>(myCurrenIndex)];
  if (step) step();
}

void BasicsB::InstallStepShare(TriggerCheck* region) {
  ShareList = {[this] { StepShare00(); }, [this] { StepShare01(); }, [this] { StepShare02(); },
               [this] { StepShare03(); }, [this] { StepShare04(); }};
  myMaxIndex = static_cast<int>(ShareList.size());
  myCurrenIndex = 0;
  myIsMessage = true;
  const CarStateInfo* car = Car();
  // The car's front point inside the region on arrival means it came in nose first. Without a
  // region or a car that is set up, this falls back to false, as if it had backed in.
  isHead = region != nullptr && car != nullptr && car->car_setup && region->Contains(car->FrontPoint());
  // Moves the main list on to its MyRunStep entry, for example from index 1 (Step02) to 2.
  ++CurrenIndex;
}

void BasicsB::AdvanceShare() {
  ++myCurrenIndex;
  myIsMessage = true;
}

void BasicsB::EffectShow(int index) {
  const engine::Ref<engine::SceneObject>* markers[] = {&effect1, &effect2, &effect3};
  for (int i = 0; i < 3; ++i) {
    // Markers count from 1: index 2 lights effect2 alone, and 0 matches none and turns all off.
    // The number is kept because DeviationRromCourse picks the wrong-way region by it.
    if (engine::SceneObject* marker = markers[i]->Get()) marker->SetActive(i + 1 == index);
  }
  effectIndex = static_cast<std::uint8_t>(index);
}

// myIsMessage serves as a memory of the last hint here, so each hint appears once although the
// step runs repeatedly: the first run starts with both flags false, shows the "on" hint and sets
// the flag.
void BasicsB::RemindOperate() {
  ActualCombatPanel* panel = Panel();
  if (isHead && myIsMessage) {
    Popup("关转向灯", false);
    if (panel != nullptr) panel->Study8('q');
    myIsMessage = false;
  } else if (!isHead && !myIsMessage) {
    Popup("打转向灯", false);
    if (panel != nullptr) panel->Study8('l');
    myIsMessage = true;
  }
}

void BasicsB::DeviationRromCourse() {
  // One mistake is enough: the watch takes the car on the next frame.
  if (IsReset) return;
  TriggerCheck* wrong = nullptr;
  if (effectIndex == 1) wrong = E1.Get();
  if (effectIndex == 2) wrong = E2.Get();
  if (effectIndex == 3) wrong = E3.Get();
  if (Reached(wrong)) {
    Scroll("错误：路线错误");
    IsReset = true;
    return;
  }
  // Neutral is neither way: only a forward gear drives forward, only reverse backward.
  const bool automatic = Automatic();
  const bool forward = automatic ? Lever() == static_cast<int>(AutoGear::D) : SelectedGear() >= kFirst;
  const bool backward = automatic ? Lever() == static_cast<int>(AutoGear::R) : SelectedGear() == kReverse;
  // A car that went in nose first has to back out, so with isHead true gear 2 is a mistake and
  // gear 0 is not; with isHead false it is the other way round.
  if (isHead && forward) {
    Scroll("错误：向前行驶了。");
    IsReset = true;
  } else if (!isHead && backward) {
    Scroll("错误：你倒车了。");
    IsReset = true;
  }
}

// ---- the main list -----------------------------------------------------------------------

void BasicsB::Step01() {
  RemindOperate();
  if (!Reached(T2.Get())) return;
  EffectShow(1);
  Headline("驶入2号库位", true);
  Popup("微调方向", false);
  if (ActualCombatPanel* panel = Panel()) panel->Study7(false);
  Advance();
}

void BasicsB::Step02() {
  DeviationRromCourse();
  if (Reached(T3.Get())) InstallStepShare(T3.Get());
}

void BasicsB::Step03() {
  if (!Reached(T4.Get())) return;
  EffectShow(2);
  Headline("驶入3号库位", true);
  if (ActualCombatPanel* panel = Panel()) panel->Study7(true);
  Advance();
}

void BasicsB::Step04() {
  DeviationRromCourse();
  if (!Reached(T5.Get())) return;
  if (TutorialOn()) {
    // With the tutorial on, the lesson ends after the second bay: the parking list replaces the
    // main one, so the leg to bay 1 is not driven.
    ParkingEvents();
  } else {
    InstallStepShare(T5.Get());
  }
}

void BasicsB::Step05() {
  if (!Reached(T6.Get())) return;
  EffectShow(3);
  Headline("驶入1号库位", true);
  Advance();
}

void BasicsB::Step00() {
  DeviationRromCourse();
  if (Reached(T1.Get())) InstallStepShare(T1.Get());
}

void BasicsB::Step06() {
  ResumeBasicsB();
}

// ---- leaving a bay -----------------------------------------------------------------------

void BasicsB::StepShare00() {
  if (Automatic() || Clutch() == 1.0f) {
    AdvanceShare();
  } else if (myIsMessage) {
    myIsMessage = false;
    Popup("离合踩到底", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study5(true);
  }
}

void BasicsB::StepShare01() {
  if (Brake() == 1.0f) {
    AdvanceShare();
  } else if (myIsMessage) {
    myIsMessage = false;
    Popup("踩刹车", true);
    if (ActualCombatPanel* panel = Panel()) panel->Study6();
  }
}

// In neutral the step ends only once both turn lights are off; with one still on, the car stays on
// this step.
void BasicsB::StepShare02() {
  const CarStateInfo* car = Car();
  const bool indicator = car != nullptr && (car->TurnLeftLightsOn() || car->TurnRightLightsOn());
  ActualCombatPanel* panel = Panel();
  if (InNeutral()) {
    if (!indicator) {
      AdvanceShare();
    } else if (!myIsMessage) {
      myIsMessage = true;
      Popup("关转向灯", false);
      if (panel != nullptr) panel->Study8('q');
    }
    return;
  }
  if (!Automatic() && SpeedKmh() > kGaveUpNeutralKmh) {
    AdvanceShare();
    Headline("未按要求换挡", false);
    PopupOff();
  }
  if (myIsMessage) {
    myIsMessage = false;
    Popup("挂空挡", true);
    if (panel != nullptr) panel->Study3(0, "空");
  }
}

void BasicsB::StepShare03() {
  const bool automatic = Automatic();
  ActualCombatPanel* panel = Panel();
  if (isHead) {
    const bool reverse = automatic ? Lever() == static_cast<int>(AutoGear::R) : SelectedGear() == kReverse;
    if (reverse) {
      AdvanceShare();
    } else if (myIsMessage) {
      myIsMessage = false;
      Popup("挂倒档", true);
      if (panel != nullptr) panel->Study3(-1, "R");
    }
    return;
  }
  // A manual car must be in first gear exactly; a higher forward gear does not finish the step.
  const bool forward = automatic ? Lever() == static_cast<int>(AutoGear::D) : SelectedGear() == kFirst;
  if (forward) {
    AdvanceShare();
  } else if (myIsMessage) {
    myIsMessage = false;
    if (automatic) {
      Popup("挂D档", false);
    } else {
      Popup("挂一档", true);
    }
    if (panel != nullptr) panel->Study3(1, "1");
  }
}

void BasicsB::StepShare04() {
  // A clutch at 0.95 still waits, 0.85 goes on; an automatic car passes at once.
  if (!Automatic() && Clutch() >= kClutchUp) {
    if (myIsMessage) {
      myIsMessage = false;
      Popup("慢抬离合", true);
      if (ActualCombatPanel* panel = Panel()) panel->Study5(false);
    }
    return;
  }
  Popup("微调方向", false);
  // Ends the sub-list by moving the main index. myCurrenIndex stays on this step until
  // InstallStepShare sets it back to 0.
  ++CurrenIndex;
}
