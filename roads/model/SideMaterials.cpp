/*
 * Picks the material that a road side or fixed slot shows and records the renderers that show it.
 * A lookup fills the caller's param and hands out the stored material itself when its tint is
 * white or no renderer is given; otherwise TintedMaterial supplies a copy kept in
 * PavioContext::color_materials. InitForRebuild belongs before the lookups of a new build, because
 * it clears what they registered. ReleaseShared is the other end of the path: it drops cached
 * copies that have no live renderer left.
 */
#include "roads/model/SideMaterials.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioContext.h"

namespace {

bool IsWhite(const engine::Color& tint) {
  return tint == engine::Color::kWhite;
}

// A null renderer marks a plain query and leaves no trace. One already listed is skipped, so
// repeated lookups for the same mesh do not lengthen the list.
void AddOnce(std::vector<engine::Ref<engine::MeshRenderer>>& list, engine::MeshRenderer* renderer) {
  if (renderer == nullptr) return;
  for (const auto& held : list) {
    if (held.Get() == renderer) return;
  }
  list.emplace_back(renderer);
}

void Take(MatrialParam& param, const MatrialParam& from) {
  param = from;
}

}  // namespace

// The index is shared with extra_renders, and CopyFrom dereferences the result for 0 to kSlotCount
// - 1 without a check, so every index in that range needs a case here.
MatrialParam* SideMaterials::Slot(int index) {
  switch (index) {
    case 0:
      return &default_material;
    case 1:
      return &midbelt_covr_mat;
    case 2:
      return &sidbelt_covr_mat;
    case 3:
      return &default_kerb_mat;
    case 4:
      return &custom_bed_mat;
    case 5:
      return &invert_side_mat;
    case 6:
      return &belts_kerb_mat;
    default:
      return nullptr;
  }
}

// The source must not be null, since a cache miss copies it. The key is source and tint without
// base_color, so a later request with the same pair gets the copy as it was first coloured.
std::shared_ptr<engine::Material> SideMaterials::TintedMaterial(
    const std::shared_ptr<engine::Material>& source, const engine::Color& tint,
    const engine::Color& base_color, engine::MeshRenderer* renderer) {
  auto& cache = PavioContext::color_materials;
  const ColorMaterialKey key{source, tint};
  if (auto it = cache.find(key); it != cache.end()) {
    it->second.AddRenderer(renderer);
    return it->second.material;
  }
  // The tint goes on a copy because the source may be shown untinted elsewhere.
  auto copy = std::make_shared<engine::Material>(*source);
  copy->SetMainColor(tint * base_color);
  cache.emplace(key, ColorMaterial(copy, renderer));
  return copy;
}

std::shared_ptr<engine::Material> SideMaterials::GetMaterialForSide(SideId side, MatrialParam& param,
                                                                    engine::MeshRenderer* renderer) {
  bool defaulted = false;
  if (side_mat_list) {
    for (SideMaterial& entry : *side_mat_list) {
      if (entry.side_id != side) continue;
      AddOnce(entry.renderers, renderer);
      // The whole road's side without a material of its own (its list was made before the
      // road's materials arrived) shows the road's default material.
      if (!entry.material && side == SideId::DefaultRoad && default_material.material != nullptr) {
        // Leaves the loop for the road default below; the flag keeps the configuration's side
        // default and the null return from stepping in first.
        defaulted = true;
        break;
      }
      param.tex_scale = entry.tex_scale;
      param.rotation = entry.rotation;
      param.tex_offset = entry.tex_offset;
      param.color = entry.color;
      param.brightness = entry.brightness;
      // Without a material in the entry, param.material stays as the caller passed it, so a fresh
      // param yields null.
      if (!entry.material) return param.material;
      // Brightness scales the colour before the white test: white at brightness 0.8 is no longer
      // white and needs a copy.
      const engine::Color tint = entry.color * entry.brightness;
      param.material = renderer != nullptr && !IsWhite(tint)
                           ? TintedMaterial(entry.material, tint, entry.material->MainColor(), renderer)
                           : entry.material;
      return param.material;
    }
    const auto index = static_cast<std::size_t>(side);
    const auto& defaults = PavioConfig::road_sessions.side_materials;
    if (!defaulted && index < defaults.size()) {
      defaults[index].CopyTo(param);
      return param.material;
    }
    if (!defaulted) return nullptr;
  }
  const bool own = default_material.material != nullptr;
  // The choice is for the whole parameter set: colour, brightness and texture values come from the
  // same place as the material.
  const MatrialParam& base = own ? default_material : PavioConfig::default_road_mat;
  Take(param, base);
  const engine::Color tint = base.color * base.brightness;
  if (renderer != nullptr && !IsWhite(tint) && base.material) {
    const engine::Color base_color = own ? base.material->MainColor() : base.color;
    param.material = TintedMaterial(base.material, tint, base_color, renderer);
  }
  return param.material;
}

std::shared_ptr<engine::Material> SideMaterials::GetMaterialForIndex(int index, MatrialParam& param,
                                                                     engine::MeshRenderer* renderer) {
  // The renderer is noted before the slot is checked, so it is listed even when the slot has no
  // material.
  if (index >= 0 && index < kSlotCount) AddOnce(extra_renders[static_cast<std::size_t>(index)], renderer);
  const MatrialParam* slot = Slot(index);
  if (slot == nullptr || !slot->material) return nullptr;
  param = *slot;
  const engine::Color tint = slot->color * slot->brightness;
  if (renderer == nullptr || IsWhite(tint)) return slot->material;
  param.material = TintedMaterial(slot->material, tint, slot->material->MainColor(), renderer);
  return param.material;
}

// Slots are settled before the list, because GetMaterialForSide may fall back on default_material
// while the list is built.
void SideMaterials::CopyFrom(const SideMaterials& source) {
  for (int i = 0; i < kSlotCount; ++i) {
    MatrialParam* mine = Slot(i);
    const MatrialParam* theirs = const_cast<SideMaterials&>(source).Slot(i);
    if (!mine->material) *mine = *theirs;
  }
  if (!source.side_mat_list) {
    side_mat_list.reset();
    return;
  }
  std::vector<SideMaterial> list;
  list.reserve(source.side_mat_list->size());
  const bool had_list = side_mat_list.has_value();
  for (const SideMaterial& entry : *source.side_mat_list) {
    if (had_list) {
      SideMaterial own;
      own.side_id = entry.side_id;
      // A new param for each entry, since a lookup can leave it partly or wholly untouched and
      // would then pass on the previous side's values.
      MatrialParam param;
      // The null renderer keeps the lookup from registering anything or storing a tinted copy as
      // the side's own material.
      GetMaterialForSide(entry.side_id, param, nullptr);
      own.Assign(param);
      own.renderers.clear();
      list.push_back(std::move(own));
    } else {
      list.push_back(entry);
    }
  }
  side_mat_list = std::move(list);
}

void SideMaterials::InitForRebuild() {
  if (side_mat_list) {
    for (SideMaterial& entry : *side_mat_list) entry.renderers.clear();
  }
  for (auto& list : extra_renders) list.clear();
}

void SideMaterials::ReleaseShared(const engine::Transform* root) {
  auto& cache = PavioContext::color_materials;
  for (auto it = cache.begin(); it != cache.end();) {
    if (root != nullptr) it->second.RemoveRenderersUnder(*root);
    // The entry takes the cache's hold on its tinted copy with it.
    it = it->second.LiveCount() == 0 ? cache.erase(it) : std::next(it);
  }
}
