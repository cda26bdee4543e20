#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class CarController;
class Drivetrain;
namespace engine {
class Camera;
}

/// Base of the subject runtimes: the five operations through which the scene host and the
/// engine's lifecycle reach a subject's own logic. Sits on the scene host's object.
class TeachingRuntime : public engine::Behaviour {
 public:
  /// Once, when the component is created (before any start step of the scene).
  virtual void Awaked() {}
  /// Every driven frame, while this component is enabled (called by the scene host).
  virtual void RunUpdate() {}
  /// Once, when the component is destroyed; the base then removes every speech text.
  virtual void OnDestroyed() {}
  /// End of start-up, and again on each restart of a Subject 2 session: takes the host's car.
  virtual void OnSceneLoaded();
  /// Subject 2 look checks only; false here.
  virtual bool CheckAssistLook(engine::Transform* select_car, int show_side, bool checkRightCamera);

  /// The car, taken from the host by the base OnSceneLoaded.
  engine::Ref<engine::Transform> select_car;
  engine::Ref<CarController> carController;
  engine::Ref<Drivetrain> drivertrain;
  engine::Ref<engine::Camera> top_show_camera;

 protected:
  TeachingRuntime() = default;
  TeachingRuntime(const TeachingRuntime&) = default;

  void Awake() override { Awaked(); }
  void OnDestroy() override;
};
