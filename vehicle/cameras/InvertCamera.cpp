/*
 * Flips the camera's projection before culling and inverts face culling for the length of the
 * draw.
 */
#include "vehicle/cameras/InvertCamera.h"

#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsState.h"

void InvertCamera::OnPreCull(engine::Camera& camera) {
  // Dropping last frame's matrices first keeps the flip from being applied on top of itself, which
  // would cancel it every second frame.
  camera.ResetWorldToCameraMatrix();
  camera.ResetProjectionMatrix();
  camera.SetProjectionMatrix(camera.ProjectionMatrix() * engine::Matrix4x4::Scale({-1.0f, 1.0f, 1.0f}));
}

void InvertCamera::OnPreRender(engine::Camera& camera) {
  (void)camera;
  engine::GraphicsState::SetInvertCulling(true);
}

void InvertCamera::OnPostRender(engine::Camera& camera) {
  (void)camera;
  engine::GraphicsState::SetInvertCulling(false);
}
