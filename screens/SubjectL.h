#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Button;
class CloneMap;
class RectTransform;
}  // namespace engine

/// The beginner-lesson menu: lessons A, B and C, in a guided mode (the tutorial) or a free
/// one. Lesson C exists only for manual gearboxes and is usable only outside the tutorial;
/// in the tutorial lesson B is usable from step 1 on. A lesson starts its scene directly.
class SubjectL : public engine::Behaviour {
 public:
  static constexpr const char* kBasicsScene = "LocalSubjectBasics";

  SubjectL() = default;
  SubjectL(const SubjectL& other) = default;

  void EnterPracticeA() { EnterPractice('A'); }
  void EnterPracticeB() { EnterPractice('B'); }
  void EnterPracticeC() { EnterPractice('C'); }
  /// Guided mode: the tutorial on.
  void SettingStudy();
  /// Free mode: the tutorial off.
  void CancelStudy();

  void RemapReferences(const engine::CloneMap& map) override;
  /// Builds the lesson menu under parent.
  static SubjectL& Build(engine::RectTransform& parent);

  engine::Ref<engine::Button> practiceA;
  engine::Ref<engine::Button> practiceB;
  engine::Ref<engine::Button> practiceC;
  engine::Ref<engine::SceneObject> mes;
  engine::Ref<engine::SceneObject> practiceAM;
  engine::Ref<engine::SceneObject> practiceBM;
  /// Has a descendant "Image2".
  engine::Ref<engine::SceneObject> practiceCM;
  engine::Ref<engine::Button> qut;

 protected:
  void Start() override;

 private:
  void EnterPractice(char type);
  void SetPracticeC(bool interactable) const;
};
