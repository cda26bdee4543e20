#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/render/CameraRenderHook.h"
#include "vehicle/MirrorAlignTarget.h"

namespace engine {
class Transform;
}

/// On a mirror camera: while the camera renders, Target is turned alignAngle degrees
/// further about the world vertical; it gets its stored pose back right after, so nothing
/// else sees the turned pose.
class MirrorAlign : public engine::Behaviour, public engine::CameraRenderHook, public MirrorAlignTarget {
 public:
  MirrorAlign() = default;
  MirrorAlign(const MirrorAlign& other) = default;

  void SetAlignAngle(float align_deg) override { alignAngle = align_deg; }

  void OnPreRender(engine::Camera& camera) override;
  void OnPostRender(engine::Camera& camera) override;

  engine::Ref<engine::Transform> Target;
  /// Degrees.
  float alignAngle = 2.1f;
  engine::Quaternion PrevRot;

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};
