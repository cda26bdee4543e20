#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/ShadowCastingMode.h"
#include "platform/render/Texture.h"

namespace engine {

/// What every drawn component has: an enabled flag, material slots (slot i draws sub-mesh
/// i), a property block overriding material values for this renderer only, shadow flags
/// and world bounds.
///
/// Slots hold shared materials. Materials() gives this renderer private copies instead:
/// on first access each slot's material is replaced by a copy named "<name> (Instance)"
/// that only this renderer uses; later accesses return the same copies. Instantiate shares
/// the slots' materials with the copy, which makes its own copies on its first access.
class Renderer : public Component {
 public:
  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    NoteSceneChange();
  }

  [[nodiscard]] int MaterialCount() const { return static_cast<int>(slots_.size()); }
  [[nodiscard]] const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return slots_; }
  /// Counts the changes of the slots (which material each holds): the same count on the same
  /// renderer means the same materials, without reading them.
  [[nodiscard]] std::uint64_t SlotsRevision() const { return slots_revision_; }
  /// Replaces every slot; null entries are empty slots.
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// The first slot's material; null without slots.
  [[nodiscard]] std::shared_ptr<Material> SharedMaterial() const;
  /// Puts material into the first slot (making one when there is none).
  void SetSharedMaterial(std::shared_ptr<Material> material);

  /// The slots' materials as this renderer's own copies (see the class comment). Empty
  /// slots stay empty.
  [[nodiscard]] std::vector<std::shared_ptr<Material>> Materials();
  /// The first slot's own copy; null without slots or with an empty first slot.
  [[nodiscard]] std::shared_ptr<Material> GetMaterial();
  /// Replaces every slot with materials taken as this renderer's own (not copied again).
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// Puts material into the first slot as this renderer's own.
  void SetMaterial(std::shared_ptr<Material> material);

  /// Copies block as this renderer's overrides; an empty block removes them.
  void SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
    has_block_ = !block_.IsEmpty();
    NoteSceneChange();
  }
  /// Copies the current overrides into block (cleared first).
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  [[nodiscard]] bool HasPropertyBlock() const { return has_block_; }

  /// The value drawn for slot's material: the property block's when set, else the
  /// material's (its neutral default for an empty slot or a slot outside the range).
  [[nodiscard]] Color ResolvedColor(int slot, std::string_view name) const;
  [[nodiscard]] float ResolvedFloat(int slot, std::string_view name) const;
  [[nodiscard]] Vector4 ResolvedVector(int slot, std::string_view name) const;
  [[nodiscard]] std::shared_ptr<Texture> ResolvedTexture(int slot, std::string_view name) const;

  [[nodiscard]] ShadowCastingMode ShadowCasting() const { return shadow_casting_; }
  void SetShadowCasting(ShadowCastingMode mode) {
    if (shadow_casting_ == mode) return;
    shadow_casting_ = mode;
    NoteSceneChange();
  }
  [[nodiscard]] bool ReceiveShadows() const { return receive_shadows_; }
  void SetReceiveShadows(bool receive) {
    if (receive_shadows_ == receive) return;
    receive_shadows_ = receive;
    NoteSceneChange();
  }

  /// Axis-aligned world-space box around what this renderer draws; a renderer with nothing
  /// to draw gives a zero-size box at its object's position.
  [[nodiscard]] virtual Bounds WorldBounds() const = 0;

 protected:
  Renderer() = default;
  /// Shares the slots, block and flags; the copies Materials() made stay the original's.
  Renderer(const Renderer& other);

  /// local transformed by the object's local-to-world matrix, boxed again in world axes.
  [[nodiscard]] Bounds ToWorld(const Bounds& local) const;

 private:
  [[nodiscard]] const Material* SlotMaterial(int slot) const;
  [[nodiscard]] bool OwnsInstance(const Material& material) const;

  bool enabled_ = true;
  std::vector<std::shared_ptr<Material>> slots_;
  /// Instance ids of the materials this renderer made or was given as its own.
  std::vector<std::int32_t> instance_ids_;
  std::uint64_t slots_revision_ = 0;
  MaterialPropertyBlock block_;
  bool has_block_ = false;
  ShadowCastingMode shadow_casting_ = ShadowCastingMode::On;
  bool receive_shadows_ = true;
};

}  // namespace engine
