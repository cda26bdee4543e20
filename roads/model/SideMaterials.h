#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "roads/model/MatrialParam.h"
#include "roads/model/SideMaterial.h"
#include "roads/records/SideId.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

/// The material set of a route or section: seven fixed slots and an optional per-side list.
/// A slot or entry whose colour times brightness is not white answers a renderer with a
/// tinted copy shared road-wide through the colour-material cache.
class SideMaterials {
 public:
  static constexpr int kSlotCount = 7;

  SideMaterials() = default;

  /// The material of a road side; param takes the side's values (the configuration's side
  /// default when the list lacks the side).
  std::shared_ptr<engine::Material> GetMaterialForSide(SideId side, MatrialParam& param,
                                                       engine::MeshRenderer* renderer);
  /// The material of fixed slot index (0 to 6); another index gives none, param unchanged.
  std::shared_ptr<engine::Material> GetMaterialForIndex(int index, MatrialParam& param,
                                                        engine::MeshRenderer* renderer);
  /// Inherits the slots this set lacks and the source's side order.
  void CopyFrom(const SideMaterials& source);
  /// Forgets the renderers registered by the last build.
  void InitForRebuild();
  [[nodiscard]] MatrialParam* Slot(int index);

  /// The shared tinted copy of source for tint (made on first request), with the renderer
  /// registered on it.
  static std::shared_ptr<engine::Material> TintedMaterial(const std::shared_ptr<engine::Material>& source,
                                                          const engine::Color& tint,
                                                          const engine::Color& base_color,
                                                          engine::MeshRenderer* renderer);
  /// The sweep: entries drop the renderers under root (when given), then entries without a
  /// live renderer leave the cache, and their tinted copies with them.
  static void ReleaseShared(const engine::Transform* root);

  MatrialParam default_material;
  MatrialParam midbelt_covr_mat;
  MatrialParam sidbelt_covr_mat;
  MatrialParam default_kerb_mat;
  MatrialParam custom_bed_mat;
  MatrialParam invert_side_mat;
  MatrialParam belts_kerb_mat;
  std::optional<std::vector<SideMaterial>> side_mat_list;
  std::array<std::vector<engine::Ref<engine::MeshRenderer>>, kSlotCount> extra_renders;
};
