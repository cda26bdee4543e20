// The colour and UV material variants of placed objects. Objects that want the same variant
// of the same base material share one material instance, filed in
// `RuntimeContext::shared_materials` under a `MaterialVariant` key together with the renderers
// that use it; an object leaves the entry of its old key before it joins the new one.

#include <cmath>

#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/RuntimeEntity.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector2;

namespace {

// Compared with a squared distance, so two values count as different from about 1e-5 apart (1e-5
// squared is 1e-10), and rounding noise makes no new variant.
constexpr float kDifference = 1e-10f;

// Tells the caller who still uses the material it held. After kRemovedFromShared other renderers
// go on using it, so it must not be changed in place; after kDropped the caller may alter what it
// holds and file it again under a new key.
enum class LeaveResult { kNotFiled, kRemovedFromShared, kDropped };

auto& Table() {
  return RuntimeContext::shared_materials();
}

bool Differs(const Vector2& a, const Vector2& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy >= kDifference;
}

bool Differs(const Color& a, const Color& b) {
  const float dr = a.r - b.r;
  const float dg = a.g - b.g;
  const float db = a.b - b.b;
  const float da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da >= kDifference;
}

/// Leaves the entry under key: the renderer is removed from a shared entry; an entry with at
/// most one live user is dropped (its material stays with whoever holds it).
LeaveResult Leave(const MaterialVariant& key, MeshRenderer* renderer) {
  const auto found = Table().find(key);
  if (found == Table().end()) return LeaveResult::kNotFiled;
  if (found->second->Count() >= 2) {
    found->second->Remove(renderer);
    return LeaveResult::kRemovedFromShared;
  }
  Table().erase(found);
  return LeaveResult::kDropped;
}

// The membership test keeps a renderer from being entered twice; Leave goes by the count, and a
// double entry would make a sole user look like two.
void Join(SharedMaterialUsage& usage, MeshRenderer* renderer) {
  if (!usage.Contains(renderer)) usage.Add(renderer);
}

// The pointer belongs to the table's entry, so use it before the next Leave or File on the same
// key.
SharedMaterialUsage* Find(const MaterialVariant& key) {
  const auto found = Table().find(key);
  return found == Table().end() ? nullptr : found->second.get();
}

// Replaces whatever stands under the key, which would cut its users off from the table; callers
// therefore look with Find first and file on a miss.
void File(const MaterialVariant& key, std::shared_ptr<Material> material, MeshRenderer* renderer) {
  Table()[key] = std::make_shared<SharedMaterialUsage>(std::move(material), renderer);
}

// The colour paths pass 0 as img_id and the UV paths pass the entry's own, so a variant is found
// again only with the same id it was filed under.
MaterialVariant KeyOf(const std::shared_ptr<Material>& base, const Vector2& tiling, const Vector2& offset,
                      const Color& color, std::int32_t img_id) {
  MaterialVariant key(base, tiling, offset, color);
  key.img_id = img_id;
  return key;
}

// An axis the entry does not follow keeps the tiling passed in. With scaling (2, 3), scale x 4 and
// scale z 5, an entry following both axes gets (8, 15); inverted, the scales swap and it gets
// (2*5, 3*4) = (10, 12).
Vector2 PreferredTiling(const UVMaterial& entry, const PersistentVector2& scaling, float scale_x,
                        float scale_z, Vector2 tiling) {
  if (entry.FollowsX()) tiling.x = scaling.x * (entry.invert ? scale_z : scale_x);
  if (entry.FollowsZ()) tiling.y = scaling.y * (entry.invert ? scale_x : scale_z);
  return tiling;
}

// Null when the list is absent or too short for the index. The pointer leads into the list itself,
// so writing through it changes the entity's stored preferences.
template <class T>
T* At(std::optional<std::vector<T>>& list, std::size_t index) {
  return list && index < list->size() ? &(*list)[index] : nullptr;
}

}  // namespace

MeshRenderer* RuntimeEntity::ManagedRenderer() const {
  return prefabItem ? prefabItem->custom_renderer.Get() : nullptr;
}

// Moves the object from the variant of its old colour to that of the new one. Say two objects
// share a red variant and one turns blue: it leaves the red entry, finds no blue one and files a
// fresh copy of the base; when the other turns blue too, its red entry is dropped and it joins the
// blue one.
void RuntimeEntity::SetColor(const Color& color) {
  const std::shared_ptr<Material> base = ColorMaterial();
  if (!CanEditColor() || !myMaterial || !base) return;
  CustomColor = color;
  if (Differs(color, myMaterial->MainColor())) {
    MeshRenderer* renderer = ManagedRenderer();
    int index = -1;
    // Remembers which UV entry uses the colour material, so that entry can follow when myMaterial
    // is replaced below; otherwise it would keep pointing at the old variant.
    for (std::size_t i = 0; i < uvMaterials.size(); ++i) {
      if (uvMaterials[i] == myMaterial) {
        index = static_cast<int>(i);
        break;
      }
    }
    const Vector2 tiling = myMaterial->MainTextureScale();
    const Vector2 offset = myMaterial->MainTextureOffset();
    // CustomColor already holds the new colour here, so the old entry can only be found through
    // last_color.
    const MaterialVariant old_key = KeyOf(base, tiling, offset, last_color, 0);
    const MaterialVariant new_key = KeyOf(base, tiling, offset, CustomColor, 0);
    if (!(old_key == new_key) && Leave(old_key, renderer) == LeaveResult::kRemovedFromShared) {
      // The shared copy stays with its other users; a material of our own is made below.
      myMaterial = base;
    }
    if (SharedMaterialUsage* usage = Find(new_key)) {
      myMaterial = usage->material;
      Join(*usage, renderer);
    } else {
      // The asset's base material is copied before it is recoloured. A variant this object alone
      // was using is kept, recoloured in place and filed under the new key.
      if (!myMaterial || myMaterial == base) myMaterial = std::make_shared<Material>(*base);
      File(new_key, myMaterial, renderer);
    }
    if (myMaterial) {
      if (index >= 0) uvMaterials[static_cast<std::size_t>(index)] = myMaterial;
      myMaterial->SetMainColor(color);
      if (renderer != nullptr) renderer->SetSharedMaterial(myMaterial);
    }
  }
  // Updated even when the material already had the colour, since the next call builds its old key
  // from it.
  last_color = CustomColor;
}

void RuntimeEntity::CheckMaterials() {
  MeshRenderer* renderer = ManagedRenderer();
  if (!prefabItem || renderer == nullptr) return;
  if (!uvMaterials.empty()) {
    CheckUVMaterials(*prefabItem, *renderer);
  } else {
    CheckColorMaterial(*renderer);
  }
}

// Starts over from the asset's own slot materials, applies the wanted colour, then gives each
// entry with preferences the tiling that fits last_scale, through a shared variant where one is
// filed.
void RuntimeEntity::CheckUVMaterials(PrefabItem& item, MeshRenderer& renderer) {
  const std::shared_ptr<Material> base = ColorMaterial();
  std::vector<std::shared_ptr<Material>> slots = item.inMaterials;
  int color_slot = -1;
  const auto& entries = item.uvMaterials;
  // Pairs each slot with the first metadata entry naming the same material. The colour slot is
  // found here too, so a colour material that no UV entry names leaves color_slot at -1 and is not
  // recoloured.
  for (std::size_t s = 0; s < slots.size() && !entries.empty(); ++s) {
    for (std::size_t j = 0; j < entries.size(); ++j) {
      if (entries[j] == nullptr || entries[j]->material != slots[s]) continue;
      if (slots[s] == base) color_slot = static_cast<int>(s);
      if (j < uvMaterials.size()) uvMaterials[j] = slots[s];
      break;
    }
  }
  renderer.SetSharedMaterials(slots);
  const bool edits_color = color_slot >= 0 && CanEditColor();
  if (edits_color) {
    // The asset's shared colour material itself takes the wanted colour.
    myMaterial = slots[static_cast<std::size_t>(color_slot)];
    if (myMaterial) myMaterial->SetMainColor(CustomColor);
  }
  const bool has_preferences = !entries.empty() && uvPrefers.scalings && !uvPrefers.scalings->empty();
  for (std::size_t i = 0; has_preferences && i < uvMaterials.size(); ++i) {
    if (uvMaterials[i] != nullptr && uvMaterials[i] == base) uvMaterials[i] = myMaterial;
    if (i >= entries.size() || entries[i] == nullptr) continue;
    const UVMaterial& entry = *entries[i];
    PersistentVector2* scaling = At(uvPrefers.scalings, i);
    PersistentVector2* preferred_offset = At(uvPrefers.offsets, i);
    // An entry that does not scale has its preferences reset to neutral values, tiling 1 and
    // offset 0, and its material is left alone.
    if (entry.scaleType == UVScaleType::SCALE_NONE) {
      if (scaling != nullptr) *scaling = {1.0f, 1.0f};
      if (preferred_offset != nullptr) *preferred_offset = {0.0f, 0.0f};
      continue;
    }
    std::shared_ptr<Material>& current = uvMaterials[i];
    if (current == nullptr || scaling == nullptr) continue;
    const Vector2 tiling =
        PreferredTiling(entry, *scaling, last_scale.x, last_scale.z, current->MainTextureScale());
    const Vector2 offset = preferred_offset != nullptr ? preferred_offset->ToVector2() : Vector2();
    const std::shared_ptr<Material>& entry_material = entry.material;
    // The key the entry's material has with its own tiling, offset and colour. It is left before
    // the wanted key is looked up, unless the two are equal.
    const MaterialVariant base_key =
        entry_material ? KeyOf(entry_material, entry_material->MainTextureScale(),
                               entry_material->MainTextureOffset(), entry_material->MainColor(), entry.img_id)
                       : KeyOf(nullptr, Vector2(1.0f, 1.0f), Vector2(), Color::kWhite, entry.img_id);
    const MaterialVariant wanted_key =
        KeyOf(entry_material, tiling, offset, current->MainColor(), entry.img_id);
    if (!(base_key == wanted_key)) Leave(base_key, &renderer);
    // Noted before current is replaced; afterwards the comparison with the base could no longer
    // tell that myMaterial has to move along.
    const bool was_color_material = current == base;
    if (SharedMaterialUsage* usage = Find(wanted_key)) {
      current = usage->material;
      if (was_color_material) myMaterial = current;
      Join(*usage, &renderer);
    } else {
      const auto& renderer_slots = renderer.SharedMaterials();
      const bool in_own_slot = i < renderer_slots.size() && renderer_slots[i] == current;
      const bool needs_variant =
          Differs(tiling, current->MainTextureScale()) || Differs(offset, current->MainTextureOffset());
      if (needs_variant && in_own_slot) {
        current = std::make_shared<Material>(*renderer_slots[i]);
        if (was_color_material) myMaterial = current;
        File(wanted_key, current, &renderer);
      }
    }
    current->SetMainTextureScale(tiling);
    current->SetMainTextureOffset(offset);
  }
  if (edits_color) last_color = CustomColor;
}

// Runs for the first choice of a colour material; once myMaterial is set, later changes go through
// SetColor.
void RuntimeEntity::CheckColorMaterial(MeshRenderer& renderer) {
  const std::shared_ptr<Material> base = ColorMaterial();
  if (!base || !CanEditColor() || myMaterial) return;
  const MaterialVariant base_key =
      KeyOf(base, base->MainTextureScale(), base->MainTextureOffset(), base->MainColor(), 0);
  Leave(base_key, &renderer);
  // An object wanting the base's own colour uses the base material itself, filed under its own
  // key; any other colour gets a shared copy, so the base keeps its colour.
  if (Differs(base->MainColor(), CustomColor)) {
    const MaterialVariant wanted_key =
        KeyOf(base, base->MainTextureScale(), base->MainTextureOffset(), CustomColor, 0);
    if (SharedMaterialUsage* usage = Find(wanted_key)) {
      myMaterial = usage->material;
      Join(*usage, &renderer);
    } else {
      myMaterial = std::make_shared<Material>(*base);
      File(wanted_key, myMaterial, &renderer);
    }
  } else if (SharedMaterialUsage* usage = Find(base_key)) {
    myMaterial = usage->material;
    Join(*usage, &renderer);
  } else {
    myMaterial = base;
    File(base_key, base, &renderer);
  }
  myMaterial->SetMainColor(CustomColor);
  last_color = CustomColor;
}

// Moves each scaling entry from the variant of the old scale to that of the new one. Height is
// ignored, as the tiling depends on x and z alone.
void RuntimeEntity::CheckScaleUV() {
  if (uvMaterials.empty()) return;
  const engine::Vector3 scale = GetTransform().LocalScale();
  if (last_scale.x == scale.x && last_scale.z == scale.z) return;
  PrefabItem* item = prefabItem.Get();
  MeshRenderer* renderer = ManagedRenderer();
  bool changed = false;
  for (std::size_t c = 0; item != nullptr && c < uvMaterials.size() && c < item->uvMaterials.size(); ++c) {
    const UVMaterial* entry = item->uvMaterials[c].get();
    PersistentVector2* scaling = At(uvPrefers.scalings, c);
    PersistentVector2* preferred_offset = At(uvPrefers.offsets, c);
    std::shared_ptr<Material>& current = uvMaterials[c];
    if (entry == nullptr || entry->scaleType == UVScaleType::SCALE_NONE || current == nullptr ||
        scaling == nullptr || preferred_offset == nullptr) {
      continue;
    }
    const Vector2 unit(1.0f, 1.0f);
    // Both tilings start from the same unit value, so the keys differ only through the scale. An
    // entry following x with scaling (2, 3) goes from (2, 1) to (8, 1) when x grows from 1 to 4;
    // if only z changes, its keys stay equal and nothing is left.
    const Vector2 old_tiling = PreferredTiling(*entry, *scaling, last_scale.x, last_scale.z, unit);
    const Vector2 new_tiling = PreferredTiling(*entry, *scaling, scale.x, scale.z, unit);
    const Vector2 offset = preferred_offset->ToVector2();
    const MaterialVariant old_key =
        KeyOf(entry->material, old_tiling, offset, current->MainColor(), entry->img_id);
    const MaterialVariant new_key =
        KeyOf(entry->material, new_tiling, offset, current->MainColor(), entry->img_id);
    // Others still use the old variant, so this object falls back to the entry's material and
    // takes a variant for the new tiling below.
    if (!(old_key == new_key) && Leave(old_key, renderer) == LeaveResult::kRemovedFromShared) {
      current = entry->material;
    }
    // The entry's own material may not be retiled for one object, so a differing tiling calls for
    // a variant.
    const bool shares_base =
        current == entry->material && Differs(current ? current->MainTextureScale() : unit, new_tiling);
    if (current == nullptr || shares_base) {
      const std::shared_ptr<Material> previous = current;
      if (SharedMaterialUsage* usage = Find(new_key)) {
        current = usage->material;
        if (myMaterial == previous) myMaterial = current;
        usage->Add(renderer);
        changed = true;
      } else if (entry->material) {
        current = std::make_shared<Material>(*entry->material);
        if (myMaterial == previous) myMaterial = current;
        File(new_key, current, renderer);
        changed = true;
      }
    } else if (Find(new_key) == nullptr) {
      File(new_key, current, renderer);
    }
    if (current == nullptr) continue;
    current->SetMainTextureScale(new_tiling);
    // The slot list is kept current for each entry, but the renderer is handed it once, after the
    // loop, and only if a material was replaced; a material retiled in place is already the one it
    // holds.
    if (entry->sub_index >= 0 && static_cast<std::size_t>(entry->sub_index) < item->inMaterials.size()) {
      item->inMaterials[static_cast<std::size_t>(entry->sub_index)] = current;
    }
  }
  if (changed && renderer != nullptr && item != nullptr) renderer->SetSharedMaterials(item->inMaterials);
  last_scale = scale;
}
