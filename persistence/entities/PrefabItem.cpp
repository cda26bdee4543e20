/*
 * Prepares a placeable asset's description when its object is created and fits texture tiling to
 * the object's scale. Awake settles which renderer is managed, takes its material slots into
 * inMaterials and then runs InitToPrefer, which reads that list. Copies duplicate the UV entries
 * but share the materials, so tiling written through one object shows on others with the same slot
 * materials.
 */
#include "persistence/entities/PrefabItem.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/render/TextMesh.h"

PrefabItem::PrefabItem(const PrefabItem& other)
    : engine::Behaviour(other),
      NamePrefix(other.NamePrefix),
      prefabType(other.prefabType),
      pointType(other.pointType),
      lookDir(other.lookDir),
      limixAxis(other.limixAxis),
      ColorMaterial(other.ColorMaterial),
      inMaterials(other.inMaterials),
      custom_renderer(other.custom_renderer),
      isUsed(other.isUsed),
      SnapGround(other.SnapGround),
      SnapLeaning(other.SnapLeaning),
      CustomImage(other.CustomImage),
      SnapUnit(other.SnapUnit),
      EnableSize(other.EnableSize),
      CanEditColor(other.CanEditColor),
      LockedPos(other.LockedPos),
      KeepCollider(other.KeepCollider),
      prefabTag(other.prefabTag),
      height_offset(other.height_offset),
      scale(other.scale),
      rotation(other.rotation) {
  // Each object edits its own entries (their material in particular), as a copied asset does.
  uvMaterials.reserve(other.uvMaterials.size());
  for (const auto& entry : other.uvMaterials) {
    // A null entry is copied as null, so an index means the same entry in both lists.
    uvMaterials.push_back(entry ? std::make_shared<UVMaterial>(*entry) : nullptr);
  }
}

void PrefabItem::RemapReferences(const engine::CloneMap& map) {
  map.Remap(custom_renderer);
}

void PrefabItem::Awake() {
  if (!SnapGround) SnapLeaning = false;
  auto* own_renderer = Owner().GetComponent<engine::MeshRenderer>();
  if (CanEditColor && ColorMaterial == nullptr) {
    // The object's own renderer stands in only when the asset names none; with neither,
    // ColorMaterial stays null.
    if (!custom_renderer) custom_renderer = own_renderer;
    if (custom_renderer) ColorMaterial = custom_renderer->SharedMaterial();
  }
  if (!uvMaterials.empty() && !custom_renderer) custom_renderer = own_renderer;
  if (custom_renderer) {
    // Must precede InitToPrefer, which finds its target materials in this list.
    inMaterials = custom_renderer->SharedMaterials();
    InitToPrefer();
  }
  // A text board shows its glyphs through the renderer's first material.
  const auto* text = Owner().GetComponent<engine::TextMesh>();
  if (text != nullptr && text->FontMaterial() != nullptr) {
    if (!custom_renderer) custom_renderer = own_renderer;
    if (custom_renderer) {
      if (const auto material = custom_renderer->SharedMaterial()) {
        material->SetMainTexture(text->FontMaterial()->MainTexture());
      }
    }
  }
}

void PrefabItem::InitToPrefer() {
  const engine::Vector3 local_scale = Owner().GetTransform().LocalScale();
  for (const auto& entry : uvMaterials) {
    if (entry == nullptr) continue;
    // Gives the starting tiling, which a component that does not follow the scale keeps.
    engine::Vector2 tiling =
        entry->material ? entry->material->MainTextureScale() : engine::Vector2(1.0f, 1.0f);
    // With scaling.x 2 and local scale (3, 1, 5) the horizontal tiling is 6, or 10 when invert
    // swaps x and z.
    if (entry->FollowsX()) tiling.x = entry->scaling.x * (entry->invert ? local_scale.z : local_scale.x);
    if (entry->FollowsZ()) tiling.y = entry->scaling.y * (entry->invert ? local_scale.x : local_scale.z);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (entry->sub_index < 0 || static_cast<std::size_t>(entry->sub_index) >= inMaterials.size()) continue;
    const auto& slot = inMaterials[static_cast<std::size_t>(entry->sub_index)];
    if (slot == nullptr) continue;
    slot->SetMainTextureScale(tiling);
    slot->SetMainTextureOffset(entry->offset);
  }
}

bool PrefabItem::NeedHeadText() const {
  if (prefabType == PrefabType::感应) return true;
  if (prefabType == PrefabType::看点 && prefabTag == "Outer") return true;
  if (prefabType == PrefabType::场地 && prefabTag == "ExamField") return true;
  return prefabTag == "ResetPos" || prefabTag == "StartPos";
}
