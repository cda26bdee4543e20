#pragma once

#include <memory>
#include <string>
#include <vector>

#include "persistence/entities/EntityEnums.h"
#include "persistence/entities/UVMaterial.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

/// Describes a placeable asset to the scene: category, role tag, name prefix, ground
/// snapping, the material whose colour may be changed and the materials whose tiling follows
/// the object's scale. Every object made from the asset carries its own copy (its UV entries
/// copied too; the materials themselves stay shared with the asset).
class PrefabItem : public engine::Behaviour {
 public:
  PrefabItem() = default;
  PrefabItem(const PrefabItem& other);

  std::string NamePrefix;
  PrefabType prefabType = PrefabType::All;
  PointType pointType = PointType::None;
  LookDir lookDir = LookDir::Top;
  RuntimeHandleAxis limixAxis = RuntimeHandleAxis::XZ;
  std::shared_ptr<engine::Material> ColorMaterial;
  std::vector<std::shared_ptr<UVMaterial>> uvMaterials;
  /// The managed renderer's material slots, in slot order.
  std::vector<std::shared_ptr<engine::Material>> inMaterials;
  engine::Ref<engine::MeshRenderer> custom_renderer;
  bool isUsed = false;
  bool SnapGround = true;
  bool SnapLeaning = true;
  bool CustomImage = false;
  bool SnapUnit = false;
  bool EnableSize = false;
  bool CanEditColor = false;
  bool LockedPos = false;
  /// The asset's own collider stays: the entity neither adds nor removes colliders.
  bool KeepCollider = false;
  std::string prefabTag;
  /// Metres above the ground.
  float height_offset = 0.002f;
  engine::Vector3 scale{1.0f, 1.0f, 1.0f};
  /// Resting rotation, Euler degrees.
  engine::Vector3 rotation;

  /// Fits the tiling of the UV entries' slot materials to the object's current scale (these
  /// are the asset's shared materials, seen by every object that shows them).
  void InitToPrefer();
  /// Whether the object shows a text label above it.
  [[nodiscard]] bool NeedHeadText() const;

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  /// The creation step: snapping flags, colour material, managed renderer and slot list.
  void Awake() override;
};
