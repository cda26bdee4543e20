#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "subject2/BasicsBase.h"

namespace engine {
class SceneObject;
}

/// Lesson B (headline "直线曲线倒车"): drive into the numbered bays 2, 3 and 1 in turn,
/// leaving each bay in the direction opposite to the one it was entered, with checks for
/// the wrong route and the wrong direction (both restart the lesson).
class BasicsB : public BasicsBase {
 public:
  static constexpr const char* kIntroSound = "50060";

  BasicsB() = default;
  BasicsB(const BasicsB& other) = default;

  void LifeBegan();
  /// Installs the lesson's own 10 steps (the three bays in a loop).
  void ResumeBasicsB();
  /// Runs the current step of the sub-list that leaves a bay.
  void MyRunStep();
  /// Installs the sub-list for leaving the bay region and notes how the car entered it.
  void InstallStepShare(TriggerCheck* region);
  /// Highlights the target bay (1 to 3; 0 none).
  void EffectShow(int index);
  /// The indicator hint while approaching the first bay.
  void RemindOperate();
  /// The lesson's mistakes: the wrong bay's region, or driving the wrong way.
  void DeviationRromCourse();

  void Step00();
  void Step01();
  void Step02();
  void Step03();
  void Step04();
  void Step05();
  void Step06();
  void StepShare00();
  void StepShare01();
  void StepShare02();
  void StepShare03();
  void StepShare04();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<TriggerCheck> T1;
  engine::Ref<TriggerCheck> T2;
  engine::Ref<TriggerCheck> T3;
  engine::Ref<TriggerCheck> T4;
  engine::Ref<TriggerCheck> T5;
  engine::Ref<TriggerCheck> T6;
  engine::Ref<TriggerCheck> E1;
  engine::Ref<TriggerCheck> E2;
  engine::Ref<TriggerCheck> E3;
  engine::Ref<engine::SceneObject> effect1;
  engine::Ref<engine::SceneObject> effect2;
  engine::Ref<engine::SceneObject> effect3;
  /// The car entered the last bay nose first.
  bool isHead = false;
  bool myIsMessage = false;
  std::vector<StepRoutine> ShareList;
  int myCurrenIndex = 0;
  int myMaxIndex = 0;
  std::uint8_t effectIndex = 0;

 private:
  void AdvanceShare();
};
