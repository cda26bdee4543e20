/*
 * Runs the first lesson as a step list on top of the base class. StartEvent runs the shared
 * start-up steps and, as its last entry, ResumeBasicsA, which swaps in the lesson's own list.
 */
#include "subject2/BasicsA.h"

#include "app/media/SourceManager.h"
#include "platform/core/CloneMap.h"
#include "scene/TriggerCheck.h"

void BasicsA::RemapReferences(const engine::CloneMap& map) {
  for (auto* region : {&T1, &T2, &T3, &T4, &T5}) map.Remap(*region);
}

void BasicsA::LifeBegan() {
  // The sound's callback may outlive the lesson; the reference then yields null and nothing
  // starts.
  const engine::Ref<BasicsA> self(this);
  SourceManager::Instance().PlayMusic(kIntroSound, [self] {
    if (BasicsA* lesson = self.Get()) lesson->StartEvent([lesson] { lesson->ResumeBasicsA(); });
  });
}

void BasicsA::ResumeBasicsA() {
  // Step_06 asks for reverse between the first stop and the way back; the Stop_ steps serve both
  // stops.
  InstallSteps({[this] { Step00(); }, [this] { Step01(); }, [this] { Step02(); }, [this] { Stop_00(); },
                [this] { Stop_01(); }, [this] { Stop_02(); }, [this] { Step_06(); }, [this] { Step_04(); },
                [this] { Step03(); }, [this] { Step04(); }, [this] { Stop_00(); }, [this] { Stop_01(); },
                [this] { Stop_02(); }, [this] { Step05(); }});
}

void BasicsA::Step00() {
  if (!Reached(T1.Get())) return;
  Headline("车头盖过蓝线停车", true);
  Advance();
}

void BasicsA::Step01() {
  if (!Reached(T2.Get())) return;
  Headline("注意控制车速", true);
  Advance();
}

void BasicsA::Step02() {
  if (Reached(T3.Get())) Advance();
}

void BasicsA::Step03() {
  if (!Reached(T4.Get())) return;
  Headline("车头看到红线停车", true);
  Advance();
}

void BasicsA::Step04() {
  if (Reached(T5.Get())) Advance();
}

void BasicsA::Step05() {
  if (TutorialOn()) {
    Headline("练习完成", false);
    ParkingEvents();
    return;
  }
  Headline("请继续练习", false);
  PopupOff();
  // Reinstalling the list sets the index back to 0, which closes the loop.
  ResumeBasicsA();
}
