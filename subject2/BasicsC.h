#pragma once

#include "platform/core/Ref.h"
#include "subject2/BasicsBase.h"

namespace engine {
class SceneObject;
}

/// Lesson C: follow a lead car that creeps with its clutch near the bite point, on a
/// straight and on a curve, then park in a bay. A mistake puts the car back at the last
/// point passed; the lesson goes on from where it was.
class BasicsC : public BasicsBase {
 public:
  BasicsC() = default;
  BasicsC(const BasicsC& other) = default;

  void LifeBegan();
  /// Installs the lesson's own 7 steps (named as lesson A's installer: the manager's
  /// continuation for both).
  void ResumeBasicsA();

  void Step00();
  void Step01();
  void Step02();
  void Step03();
  void Step04();
  void Step05();
  void Step06();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<TriggerCheck> T1;
  engine::Ref<TriggerCheck> T2;
  engine::Ref<TriggerCheck> T3;
  engine::Ref<TriggerCheck> T4;
  engine::Ref<TriggerCheck> T5;
  engine::Ref<TriggerCheck> T6;
  engine::Ref<TriggerCheck> T7;
  /// Shown before the final bay.
  engine::Ref<engine::SceneObject> flashLines;

 private:
  /// A passed point: the headline and, for the points a mistake returns to, the pose.
  void Passed(TriggerCheck* region, const char* headline, bool save_pose);
};
