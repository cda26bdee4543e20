/*
 * Gives each material its own id and combines the surface values of two touching colliders.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::uint64_t NextMaterialId() {
  // Atomic only so that asset loading on a worker can create materials safely.
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough because only uniqueness matters; counting from 1 keeps 0 unused.
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

PhysicMaterial::PhysicMaterial(std::string name) : name_(std::move(name)), id_(NextMaterialId()) {}

PhysicMaterial::PhysicMaterial(const PhysicMaterial& other)
    : dynamic_friction(other.dynamic_friction),
      static_friction(other.static_friction),
      bounciness(other.bounciness),
      friction_combine(other.friction_combine),
      bounce_combine(other.bounce_combine),
      name_(other.name_),
      id_(NextMaterialId()) {}

std::shared_ptr<PhysicMaterial> PhysicMaterial::Create(std::string name) {
  return std::make_shared<PhysicMaterial>(std::move(name));
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine mode_a, float b, PhysicMaterialCombine mode_b) {
  // Relies on the enumerators being declared from weakest to strongest; reordering them changes
  // the results. Average 0.6 against Multiply 0.5 picks Multiply and gives 0.3.
  switch (std::max(mode_a, mode_b)) {
    case PhysicMaterialCombine::Average:
      return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
  }
  // Reached only by a value outside the four enumerators.
  return (a + b) * 0.5f;
}

}  // namespace engine
