#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/MeshRenderer.h"
#include "roads/model/MatrialParam.h"
#include "roads/records/SideId.h"

namespace engine {
class Material;
}  // namespace engine

/// The material of one side of a road (or one crossing part) and the renderers that use it.
struct SideMaterial {
  SideId side_id = SideId::Side_LeftLane;
  float rotation = 0.0f;
  float brightness = 1.0f;
  engine::Color color = engine::Color::kWhite;
  std::shared_ptr<engine::Material> material;
  engine::Vector2 tex_scale{1.0f, 1.0f};
  engine::Vector2 tex_offset{0.0f, 0.0f};
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;

  SideMaterial() { renderers.reserve(2); }
  SideMaterial(SideId side, std::shared_ptr<engine::Material> material_)
      : side_id(side), material(std::move(material_)) {
    renderers.reserve(2);
  }

  /// Takes the six material fields of param; side and renderers stay.
  void Assign(const MatrialParam& param) {
    rotation = param.rotation;
    brightness = param.brightness;
    color = param.color;
    material = param.material;
    tex_scale = param.tex_scale;
    tex_offset = param.tex_offset;
  }
  /// Writes the six material fields into param.
  void CopyTo(MatrialParam& param) const {
    param.rotation = rotation;
    param.brightness = brightness;
    param.color = color;
    param.material = material;
    param.tex_scale = tex_scale;
    param.tex_offset = tex_offset;
  }
};
