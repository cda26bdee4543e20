#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/TerrainData.h"

namespace engine {

/// A height-mapped ground whose corner of minimum x and z lies at its object's position;
/// its shape is its TerrainData, which is shared (Instantiate copies the handle). The
/// object's rotation and scale do not apply to terrains. Drawn with its material (texture
/// coordinates in metres, so a texture's tiling is its repeats per metre); without one, in a
/// plain ground colour.
class Terrain : public Behaviour {
 public:
  Terrain() = default;
  Terrain(const Terrain&) = default;

  /// Null while the terrain has no data.
  [[nodiscard]] const std::shared_ptr<TerrainData>& GetTerrainData() const { return data_; }
  void SetTerrainData(std::shared_ptr<TerrainData> data) {
    data_ = std::move(data);
    NoteSceneChange();
  }

  /// Null: the renderer's plain ground.
  [[nodiscard]] const std::shared_ptr<Material>& MaterialTemplate() const { return material_; }
  void SetMaterialTemplate(std::shared_ptr<Material> material) { material_ = std::move(material); }

  /// World position of the terrain's origin corner.
  [[nodiscard]] Vector3 GetPosition() const;
  /// Height of the ground under world_position, metres above the terrain's own position
  /// (add GetPosition().y for a world height), bilinear between samples. Outside the
  /// terrain the nearest edge applies; 0 without data.
  [[nodiscard]] float SampleHeight(const Vector3& world_position) const;

 private:
  std::shared_ptr<TerrainData> data_;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
