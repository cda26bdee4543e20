/*
 * Owns a depth texture with a framebuffer to draw casters into, and works out the matrices for
 * drawing and sampling it. Aim must run before the matrices are used for a light, as they start as
 * identity.
 */
#include "platform/gl/GlShadowMap.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/base/Log.h"

namespace engine {

GlShadowMap::GlShadowMap() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Linear filtering with the comparison on gives every tap a 2 x 2 percentage-closer blend.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the result of the comparison, not the depth: a point passes when its own
  // depth is at most the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so drawing and reading colour are turned off; GL 3.3 would
  // otherwise call the framebuffer incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning(
        "GlShadowMap: the driver cannot draw into a depth texture; scenes are drawn without shadows");
    glDeleteFramebuffers(1, &framebuffer_);
    // Zero makes Valid() false; the texture stays until the destructor.
    framebuffer_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

GlShadowMap::~GlShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void GlShadowMap::Aim(const Quaternion& rotation, const Vector3& focus) {
  // The light's view about the world origin; the square is placed around the focus in it.
  const Matrix4x4 view = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::Rotate(rotation).Inverse();
  const Vector3 centre = view.MultiplyPoint3x4(focus);
  // 80 m over 1024 texels is 0.078125 m; a centre at x = 1.0 is 12.8 texels and snaps down to 12,
  // or 0.9375.
  const float texel = 2.0f * kHalfExtent / static_cast<float>(kSize);
  const float x = std::floor(centre.x / texel) * texel;
  const float y = std::floor(centre.y / texel) * texel;
  // The view looks along -Z, so negating gives the distance ahead.
  const float distance = -centre.z;
  const Matrix4x4 projection =
      Matrix4x4::Ortho(x - kHalfExtent, x + kHalfExtent, y - kHalfExtent, y + kHalfExtent,
                       distance - kDepthRange, distance + kDepthRange);
  view_projection_ = projection * view;
  // Maps clip -1..1 to 0..1 by halving and adding 0.5.
  Matrix4x4 to_texture = Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
  to_texture(0, 3) = 0.5f;
  to_texture(1, 3) = 0.5f;
  to_texture(2, 3) = 0.5f;
  texture_matrix_ = to_texture * view_projection_;
}

}  // namespace engine
