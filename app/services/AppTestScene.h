#pragma once
// Test support: the framework's test scene with the application state on top.

#include "app/framework/FrameworkTestScene.h"
#include "app/services/StateController.h"
#include "platform/core/SceneObject.h"

namespace apptest {

/// The framework scene with, on request, the application state.
class AppScene : public FrameworkScene {
 public:
  /// The application state, created on first use.
  StateController& State() {
    if (StateController* state = StateController::Instance()) return *state;
    return engine::SceneObject::Create("StateController").AddComponent<StateController>();
  }
};

}  // namespace apptest
