/*
 * Keeps a renderer's material slots, finds the value a slot draws with and boxes local bounds in
 * world space. Ownership runs through instance_ids_: Materials(), SetMaterials() and SetMaterial()
 * add ids, SetSharedMaterials() drops those whose material left the slots, and a material whose id
 * is absent is copied at the next Materials() call. The slot setters all pass through
 * SetSharedMaterials(), which raises the revision and notes the scene change.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace engine {

// instance_ids_ starts empty, so the new renderer owns none of the shared materials and its first
// Materials() call duplicates them; its slot revision restarts at 0.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      enabled_(other.enabled_),
      slots_(other.slots_),
      block_(other.block_),
      has_block_(other.has_block_),
      shadow_casting_(other.shadow_casting_),
      receive_shadows_(other.receive_shadows_) {}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  slots_ = std::move(materials);
  ++slots_revision_;
  NoteSceneChange();
  // Copies that left the slots are no longer this renderer's concern.
  std::erase_if(instance_ids_, [this](std::int32_t id) {
    return std::none_of(slots_.begin(), slots_.end(),
                        [id](const auto& m) { return m && m->InstanceId() == id; });
  });
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
  return slots_.empty() ? nullptr : slots_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  std::vector<std::shared_ptr<Material>> slots = slots_;
  if (slots.empty()) {
    slots.push_back(std::move(material));
  } else {
    slots.front() = std::move(material);
  }
  SetSharedMaterials(std::move(slots));
}

bool Renderer::OwnsInstance(const Material& material) const {
  return std::find(instance_ids_.begin(), instance_ids_.end(), material.InstanceId()) != instance_ids_.end();
}

// A material that fills two slots yields two separate copies, as the second slot still holds the
// unowned original when its turn comes.
std::vector<std::shared_ptr<Material>> Renderer::Materials() {
  for (auto& slot : slots_) {
    if (slot == nullptr || OwnsInstance(*slot)) continue;
    auto copy = std::make_shared<Material>(*slot);
    copy->SetName(slot->Name() + " (Instance)");
    // Must come before the move below, which leaves copy null.
    instance_ids_.push_back(copy->InstanceId());
    slot = std::move(copy);
    ++slots_revision_;
    NoteSceneChange();
  }
  return slots_;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (slots_.empty()) return nullptr;
  // This also copies the unowned materials in the other slots, not just the first.
  return Materials().front();
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  SetSharedMaterials(std::move(materials));
  for (const auto& slot : slots_) {
    if (slot != nullptr && !OwnsInstance(*slot)) instance_ids_.push_back(slot->InstanceId());
  }
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(std::move(material));
  // A first slot exists here even if there was none before, because SetSharedMaterial() adds one.
  const auto& first = slots_.front();
  if (first != nullptr && !OwnsInstance(*first)) instance_ids_.push_back(first->InstanceId());
}

const Material* Renderer::SlotMaterial(int slot) const {
  if (slot < 0 || slot >= MaterialCount()) return nullptr;
  return slots_[static_cast<std::size_t>(slot)].get();
}

Color Renderer::ResolvedColor(int slot, std::string_view name) const {
  // The block is asked before the slot, so its value applies to all slots, even one out of range.
  if (const auto value = block_.FindColor(name)) return *value;
  const Material* material = SlotMaterial(slot);
  return material != nullptr ? material->GetColor(name) : Color::kWhite;
}

float Renderer::ResolvedFloat(int slot, std::string_view name) const {
  if (const auto value = block_.FindFloat(name)) return *value;
  const Material* material = SlotMaterial(slot);
  return material != nullptr ? material->GetFloat(name) : 0.0f;
}

Vector4 Renderer::ResolvedVector(int slot, std::string_view name) const {
  if (const auto value = block_.FindVector(name)) return *value;
  const Material* material = SlotMaterial(slot);
  return material != nullptr ? material->GetVector(name) : Vector4::kZero;
}

std::shared_ptr<Texture> Renderer::ResolvedTexture(int slot, std::string_view name) const {
  if (auto value = block_.FindTexture(name)) return *value;
  const Material* material = SlotMaterial(slot);
  return material != nullptr ? material->GetTexture(name) : nullptr;
}

Bounds Renderer::ToWorld(const Bounds& local) const {
  const Matrix4x4& to_world = GetTransform().LocalToWorldMatrix();
  const Vector3 min = local.Min();
  const Vector3 max = local.Max();
  // Starts from the first transformed corner rather than a default box, which would pull the world
  // origin in. The loop adds the other seven, with bits 1, 2 and 4 choosing max for x, y and z;
  // corner 5 is (max.x, min.y, max.z).
  Bounds world(to_world.MultiplyPoint3x4(min), Vector3::kZero);
  for (int corner = 1; corner < 8; ++corner) {
    const Vector3 point((corner & 1) != 0 ? max.x : min.x, (corner & 2) != 0 ? max.y : min.y,
                        (corner & 4) != 0 ? max.z : min.z);
    world.Encapsulate(to_world.MultiplyPoint3x4(point));
  }
  return world;
}

}  // namespace engine
