#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/World.h"

namespace engine {
namespace {
// Process-wide so that ids stay unique across the worlds of a test run.
std::atomic<std::int32_t> g_next_instance_id{1};

// The world that owns target; objects of several worlds may exist in one process (tests).
World& WorldOf(Object& target) {
  if (auto* object = dynamic_cast<SceneObject*>(&target)) return object->GetWorld();
  if (auto* component = dynamic_cast<Component*>(&target)) return component->Owner().GetWorld();
  return World::Current();
}

std::int32_t NextInstanceId() {
  std::int32_t id = g_next_instance_id.fetch_add(1, std::memory_order_relaxed);
  if (id <= 0) {  // wrapped: restart above 0, never handing out 0
    g_next_instance_id.store(2, std::memory_order_relaxed);
    id = 1;
  }
  return id;
}
}  // namespace

Object::Object() : instance_id_(NextInstanceId()), life_(std::make_shared<detail::LifeState>()) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
  MarkReleased();
}

void Object::Destroy(Object* target, float delay_s) {
  if (target == nullptr || !target->IsAlive()) return;
  WorldOf(*target).RequestDestroy(target, delay_s);
}

void Object::DestroyImmediate(Object* target) {
  if (target == nullptr || !target->IsAlive()) return;
  WorldOf(*target).DestroyNow(target);
}

}  // namespace engine
