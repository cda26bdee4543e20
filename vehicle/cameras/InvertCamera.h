#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/CameraRenderHook.h"

/// Makes its camera render a mirror picture: the projection is flipped left to right, and
/// face culling is inverted while the camera draws (the flip reverses every triangle's
/// winding), then restored.
class InvertCamera : public engine::Behaviour, public engine::CameraRenderHook {
 public:
  InvertCamera() = default;
  InvertCamera(const InvertCamera&) = default;

  void OnPreCull(engine::Camera& camera) override;
  void OnPreRender(engine::Camera& camera) override;
  void OnPostRender(engine::Camera& camera) override;
};
