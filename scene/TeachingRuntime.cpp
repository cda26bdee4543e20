#include "scene/TeachingRuntime.h"

#include "persistence/teaching/SpeechUtility.h"
#include "scene/RuntimeEditor.h"
#include "vehicle/CarController.h"
#include "vehicle/Drivetrain.h"

void TeachingRuntime::OnSceneLoaded() {
  const RuntimeEditor* host = RuntimeEditor::Instance.Get();
  select_car = host != nullptr ? host->select_car : engine::Ref<engine::Transform>();
}

bool TeachingRuntime::CheckAssistLook(engine::Transform* car, int show_side, bool checkRightCamera) {
  (void)car;
  (void)show_side;
  (void)checkRightCamera;
  return false;
}

void TeachingRuntime::OnDestroy() {
  OnDestroyed();
  // Speech texts of the scene file and the teaching file belong to this session only.
  SpeechUtility::ClearSpeeches(false);
}
