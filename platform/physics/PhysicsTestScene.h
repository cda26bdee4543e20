#pragma once

// Test-only helpers for the physics tests: a headless world that steps 20 ms frames (one
// fixed step each) and a behaviour that records the physics hooks it receives.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine::physicstest {

/// One line per hook: "<label> <Hook> <other object's name> @<frame>".
struct HookLog {
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  std::vector<std::vector<ContactPoint>> contacts;
};

class HookRecorder : public Behaviour {
 public:
  HookRecorder(HookLog& log, std::string label) : log_(&log), label_(std::move(label)) {}
  HookRecorder(const HookRecorder&) = default;

  std::function<void(HookRecorder&)> on_fixed_update;
  std::function<void(HookRecorder&)> on_update;
  /// Runs after each recorded hook, with the other party's collider.
  std::function<void(HookRecorder&, Collider&)> on_hook;

  void OnTriggerEnter(Collider& other) override { Record("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Record("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Record("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override { RecordCollision("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { RecordCollision("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { RecordCollision("CollisionExit", c); }

 protected:
  void FixedUpdate() override {
    if (on_fixed_update) on_fixed_update(*this);
  }
  void Update() override {
    if (on_update) on_update(*this);
  }

 private:
  void Record(const char* hook, Collider& other, const Collision* collision = nullptr) {
    log_->lines.push_back(label_ + " " + hook + " " + other.Owner().Name() + " @" +
                          std::to_string(Time::FrameCount()));
    if (collision != nullptr) {
      log_->collisions.push_back(*collision);
      log_->contacts.emplace_back(collision->contacts.begin(), collision->contacts.end());
    }
    if (on_hook) on_hook(*this, other);
  }
  void RecordCollision(const char* hook, const Collision& collision) {
    Record(hook, *collision.collider, &collision);
  }

  HookLog* log_;
  std::string label_;
};

/// A box object; a trigger when asked, on layer.
inline BoxCollider& MakeBox(const std::string& name, const Vector3& position, const Vector3& size,
                            bool trigger = false, int layer = 0) {
  SceneObject& object = SceneObject::Create(name);
  object.SetLayer(layer);
  object.GetTransform().SetPosition(position);
  auto& box = object.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(trigger);
  return box;
}

/// A sphere body without gravity moving at velocity.
inline Rigidbody& MakeMovingSphere(const std::string& name, const Vector3& position, const Vector3& velocity,
                                   float radius = 0.5f) {
  SceneObject& object = SceneObject::Create(name);
  object.GetTransform().SetPosition(position);
  object.AddComponent<SphereCollider>().SetRadius(radius);
  auto& body = object.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetSleepingAllowed(false);
  body.SetVelocity(velocity);
  return body;
}

/// Lines of log that contain text.
inline std::vector<std::string> Matching(const HookLog& log, const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& line : log.lines) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

}  // namespace engine::physicstest
