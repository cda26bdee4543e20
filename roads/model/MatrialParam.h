#pragma once

#include <memory>

#include "persistence/resources/RuntimeResourceMap.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "roads/records/RoadMaterial.h"

namespace engine {
class Material;
}  // namespace engine

/// One material setting: texture rotation in degrees, brightness, tint, tiling, offset and
/// the material (shared, none when unset).
struct MatrialParam {
  float rotation = 0.0f;
  float brightness = 1.0f;
  engine::Color color = engine::Color::kWhite;
  engine::Vector2 tex_scale{1.0f, 1.0f};
  engine::Vector2 tex_offset{0.0f, 0.0f};
  std::shared_ptr<engine::Material> material;

  MatrialParam() = default;
  explicit MatrialParam(std::shared_ptr<engine::Material> material_) : material(std::move(material_)) {}
  MatrialParam(std::shared_ptr<engine::Material> material_, const engine::Vector2& scale,
               const engine::Vector2& offset, float rotation_)
      : rotation(rotation_), tex_scale(scale), tex_offset(offset), material(std::move(material_)) {}

  /// A stored material setting; the material is the one registered under its id (none when
  /// the id is not registered).
  [[nodiscard]] static MatrialParam FromStored(const RoadMaterial& stored) {
    MatrialParam param(RuntimeResourceMap::Instance().GetMaterialById(stored.material_id),
                       stored.tex_scale.ToVector2(), stored.tex_offset.ToVector2(), stored.rotation);
    param.color = stored.color.ToColor();
    param.brightness = stored.brightness;
    return param;
  }
};
