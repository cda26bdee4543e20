#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Matrix4x4.h"

namespace engine {
class Camera;
}

/// Gives its camera an off-centre perspective projection from the frustum edges left,
/// right, top and bottom, the right edge following the screen's aspect ratio (0.04 on a
/// 16:9 screen). Applied every frame after the other per-frame work.
class CamMatrix : public engine::Behaviour {
 public:
  CamMatrix() = default;
  CamMatrix(const CamMatrix& other) = default;

  /// The projection the fields give for near and far clip distances.
  [[nodiscard]] engine::Matrix4x4 Projection(float near_clip, float far_clip) const;

  float distance = -1.0f;
  engine::Matrix4x4 matri;
  /// Horizontal shift of the projection centre.
  float 水平平移 = 0.0f;
  float left = -0.047f;
  float right = 0.04f;
  float top = 0.2f;
  float bottom = -0.0255f;
  float m_01 = 0.0f;
  float m_30 = 0.0f;
  float m_03 = 0.0f;
  float m_13 = 0.0f;
  float m_31 = 0.0f;
  float m_33 = 0.0f;
  float m_20 = 0.0f;
  float m_21 = 0.0f;
  float m_10 = 0.0f;
  float m_32 = -1.0f;
  float xFact = 2.0f;
  float yFact = 2.0f;
  float dFact = 2.0f;
  engine::Ref<engine::Camera> myCamera;
  float standard_ratio = 1.7777778f;
  float lastwidth = 0.0f;
  float lastheight = 0.0f;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
