#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// How friction or bounciness of two touching colliders combine.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// Surface properties of a collider. Its identity matters as much as its values: the wheels
/// find their surface by comparing the material of the collider under them with the
/// entries of a table, so colliders share one material through a shared pointer and the
/// same pointer (or Id()) means the same surface.
class PhysicMaterial {
 public:
  /// A material named name with friction 0.6 and no bounce.
  explicit PhysicMaterial(std::string name = "Default");
  /// Shared handle to a new material; the usual way to make one.
  [[nodiscard]] static std::shared_ptr<PhysicMaterial> Create(std::string name = "Default");

  /// Copies the values; the copy is a distinct surface with its own Id().
  PhysicMaterial(const PhysicMaterial& other);
  PhysicMaterial& operator=(const PhysicMaterial&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Unique for the process, never 0; stable for the material's lifetime.
  [[nodiscard]] std::uint64_t Id() const { return id_; }

  /// Friction while sliding, 0..1 and above (clamped at 0).
  float dynamic_friction = 0.6f;
  /// Friction at rest. Kept for callers that read it; the simulation has one coefficient
  /// per contact and uses the dynamic one.
  float static_friction = 0.6f;
  /// 0 (no bounce) to 1 (no energy lost).
  float bounciness = 0.0f;
  PhysicMaterialCombine friction_combine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounce_combine = PhysicMaterialCombine::Average;

  /// Combines two values under the stronger of the two modes (Maximum > Multiply >
  /// Minimum > Average).
  [[nodiscard]] static float Combine(float a, PhysicMaterialCombine mode_a, float b,
                                     PhysicMaterialCombine mode_b);

 private:
  std::string name_;
  std::uint64_t id_;
};

}  // namespace engine
