/*
 * Builds a projection matrix from frustum edges and gives it to the camera each LateUpdate, using
 * the camera's current clip distances. The right edge is recomputed only when the screen size
 * changes.
 */
#include "vehicle/cameras/CamMatrix.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"

void CamMatrix::RemapReferences(const engine::CloneMap& map) {
  map.Remap(myCamera);
}

void CamMatrix::Awake() {
  if (!myCamera) myCamera = GetComponent<engine::Camera>();
}

engine::Matrix4x4 CamMatrix::Projection(float near_clip, float far_clip) const {
  engine::Matrix4x4 m = engine::Matrix4x4::kZero;
  // With xFact at 2 this is the usual 2n / (r - l) term; other values stretch the picture
  // sideways.
  m(0, 0) = xFact * near_clip / (right - left);
  m(0, 1) = m_01;
  m(0, 2) = (left + right) / (right - left) + 水平平移;
  m(0, 3) = m_03;
  m(1, 0) = m_10;
  m(1, 1) = yFact * near_clip / (top - bottom);
  m(1, 2) = (bottom + top) / (top - bottom);
  m(1, 3) = m_13;
  m(2, 0) = m_20;
  m(2, 1) = m_21;
  m(2, 2) = -(near_clip + far_clip) / (far_clip - near_clip);
  m(2, 3) = -(dFact * far_clip * near_clip) / (far_clip - near_clip);
  m(3, 0) = m_30;
  m(3, 1) = m_31;
  m(3, 2) = m_32;
  m(3, 3) = m_33;
  return m;
}

void CamMatrix::LateUpdate() {
  const auto width = static_cast<float>(engine::Screen::Width());
  const auto height = static_cast<float>(engine::Screen::Height());
  // The stored size starts at 0, so the first frame computes the edge.
  if (width != lastwidth || height != lastheight) {
    lastwidth = width;
    lastheight = height;
    // A 16:9 screen gives 0.087 - 0.047 = 0.04; a 4:3 one gives 0.75 x 0.087 - 0.047 = 0.01825.
    right = (width / height) / standard_ratio * 0.087f - 0.047f;
  }
  if (engine::Camera* camera = myCamera.Get()) {
    camera->SetProjectionMatrix(Projection(camera->NearClipPlane(), camera->FarClipPlane()));
  }
}
