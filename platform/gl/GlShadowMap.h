#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

/// The depth picture of one directional light over a square around a focus point, sampled
/// by the lit program to darken what lies behind a caster. The square follows its focus in
/// steps of whole texels, so shadow edges stand still while the camera moves. Needs a
/// current OpenGL 3.3 context for its whole life.
class GlShadowMap {
 public:
  /// Texels a side.
  static constexpr int kSize = 1024;
  /// Half the side of the shaded square, metres.
  static constexpr float kHalfExtent = 40.0f;
  /// How far casters may stand from the focus along the light, metres.
  static constexpr float kDepthRange = 150.0f;

  GlShadowMap();
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  /// Aims the light's view at focus for a light turned by rotation (shining along its +Z).
  void Aim(const Quaternion& rotation, const Vector3& focus);
  /// World to the light's clip space, for drawing the casters.
  [[nodiscard]] const Matrix4x4& ViewProjection() const { return view_projection_; }
  /// World to the map's texture coordinates and depth (0..1 each), for sampling.
  [[nodiscard]] const Matrix4x4& TextureMatrix() const { return texture_matrix_; }
  [[nodiscard]] unsigned Framebuffer() const { return framebuffer_; }
  [[nodiscard]] unsigned Texture() const { return texture_; }
  [[nodiscard]] bool Valid() const { return framebuffer_ != 0; }

 private:
  unsigned framebuffer_ = 0;
  unsigned texture_ = 0;
  Matrix4x4 view_projection_ = Matrix4x4::kIdentity;
  Matrix4x4 texture_matrix_ = Matrix4x4::kIdentity;
};

}  // namespace engine
