/*
 * Runs lesson C as seven steps in driving order, each waiting on one region. The shared start-up
 * steps run first and their continuation installs these seven; reaching the last region hands over
 * to the parking steps.
 */
#include "subject2/BasicsC.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "scene/TriggerCheck.h"

void BasicsC::RemapReferences(const engine::CloneMap& map) {
  for (auto* region : {&T1, &T2, &T3, &T4, &T5, &T6, &T7}) map.Remap(*region);
  map.Remap(flashLines);
}

void BasicsC::LifeBegan() {
  StartEvent([this] { ResumeBasicsA(); });
  SavePose();
}

void BasicsC::ResumeBasicsA() {
  InstallSteps({[this] { Step00(); }, [this] { Step01(); }, [this] { Step02(); }, [this] { Step03(); },
                [this] { Step04(); }, [this] { Step05(); }, [this] { Step06(); }});
}

void BasicsC::Passed(TriggerCheck* region, const char* headline, bool save_pose) {
  // Reached clears the region as it reports, so the headline and the advance follow a report once.
  if (!Reached(region)) return;
  Headline(headline, false);
  if (save_pose) SavePose();
  Advance();
}

void BasicsC::Step00() {
  Passed(T1.Get(), "直线跟车", true);
}
void BasicsC::Step01() {
  Passed(T2.Get(), "曲线跟车", true);
}
void BasicsC::Step02() {
  Passed(T3.Get(), "注意控制车速", true);
}
void BasicsC::Step03() {
  Passed(T4.Get(), "注意控制车速", true);
}
void BasicsC::Step04() {
  // Saves no pose, so T4's stays the restart pose from here on.
  Passed(T5.Get(), "准备停车", false);
}

void BasicsC::Step05() {
  if (!Reached(T6.Get())) return;
  Headline("前方库位停车", false);
  if (engine::SceneObject* lines = flashLines.Get()) lines->SetActive(true);
  Advance();
}

void BasicsC::Step06() {
  if (Reached(T7.Get())) ParkingEvents();
}
