/*
 * Turns each armed deadline into at most one abandon call: the frame hook runs Check, which
 * compares real time with both deadlines, where a negative value means not armed.
 */
#include "persistence/scene/AnswerWatchdog.h"

#include <string>

#include "persistence/scene/PersistentScene.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "platform/base/Settings.h"

AnswerWatchdog::AnswerWatchdog(engine::World& world) : world_(world) {
  hook_ = world_.AddHook(engine::Stage::LateUpdate, [this] { Check(); });
}

AnswerWatchdog::~AnswerWatchdog() {
  world_.RemoveHook(hook_);
}

double AnswerWatchdog::TimeoutSeconds() {
  const float seconds = engine::Settings::GetFloat("persistence.asset_answer_timeout_s", 10.0f);
  // Zero and negative settings fall back to 10 seconds.
  return seconds > 0.0f ? seconds : 10.0;
}

void AnswerWatchdog::ArmEntities(double timeout_s) {
  entities_deadline_ = world_.Times().RealtimeSinceStartup() + timeout_s;
}

void AnswerWatchdog::ArmMaterials(double timeout_s) {
  materials_deadline_ = world_.Times().RealtimeSinceStartup() + timeout_s;
}

void AnswerWatchdog::Check() {
  const double now = world_.Times().RealtimeSinceStartup();
  if (entities_deadline_ >= 0.0 && now >= entities_deadline_) {
    // Disarmed before the abandon call, because completing the load raises events whose handlers
    // may start another load and arm a new deadline; clearing it afterwards would wipe that one.
    entities_deadline_ = -1.0;
    if (!PersistentScene::loading_entites().empty()) {
      PersistentScene::AbandonPendingEntities("no answer within " + std::to_string(TimeoutSeconds()) + " s");
    }
  }
  if (materials_deadline_ >= 0.0 && now >= materials_deadline_) {
    materials_deadline_ = -1.0;
    if (RuntimeSaveLoadScene::MaterialsPending()) {
      RuntimeSaveLoadScene::AbandonPendingMaterials("no answer within " + std::to_string(TimeoutSeconds()) +
                                                    " s");
    }
  }
}
