#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class AICarControl;
class BasicsBase;
namespace engine {
class CloneMap;
class SceneObject;
class Transform;
}  // namespace engine

/// The driver of the beginner-lesson scene, which has no scene file, teaching file or
/// subject runtime: it loads the shared bundles and the recorded error voices, creates the
/// learner's car (and for lesson C the lead car) at the chosen lesson's start point, hands
/// the lesson to its component and runs the lesson's current step every frame. It restarts
/// the lesson behind the reset mask on a repeat or after a mistake of lesson A or B; a
/// repeat asked for while one is under way is not stacked. Main thread only.
class SubjectBasicsManager : public engine::Behaviour {
 public:
  static constexpr std::string_view kLearnerCarName = "baolai";
  static constexpr std::string_view kLeadCarName = "baolai_AI";
  /// The tag of code-driven cars.
  static constexpr const char* kLeadCarTag = "AICar";
  /// The lead car stands this far ahead of the start point, metres.
  static constexpr float kLeadCarAhead = 10.0f;
  static constexpr int kVehicle = 20001;

  /// The scene's manager; set on creation when no live one exists.
  static inline engine::Ref<SubjectBasicsManager> Instance;

  SubjectBasicsManager() = default;
  SubjectBasicsManager(const SubjectBasicsManager& other) = default;

  /// Starts (is_mask true) or, behind the reset mask, restarts (false) the chosen lesson.
  void ResumeBasicsTab(bool isMask);
  /// A restart behind the mask has been asked for and not yet run.
  [[nodiscard]] bool RestartPending() const { return restart_pending_; }
  void InstallBasicsA();
  void InstallBasicsB();
  void InstallBasicsC();
  void InstallMyCar();
  void InstallAICar();
  /// A new car from the car template, under this object; null without a template.
  engine::SceneObject* CreationCar();
  /// Reads the error-voice map into the session's recorded clips.
  void ReadSolidificationClip();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::SceneObject> _myCar;
  engine::Ref<engine::SceneObject> _aiCar;
  engine::Ref<AICarControl> myAICarControl;
  engine::Ref<engine::SceneObject> myCamera;
  engine::Ref<engine::Transform> basicsA;
  engine::Ref<engine::Transform> basicsB;
  engine::Ref<engine::Transform> basicsC;
  engine::Ref<BasicsBase> _basics;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartLesson();
  /// Moves this object to a start point; false (logged) without one.
  bool MoveTo(const engine::Ref<engine::Transform>& start);
  template <class Lesson>
  Lesson* LessonAt(const engine::Ref<engine::Transform>& start);

  bool restart_pending_ = false;
};
