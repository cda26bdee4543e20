/*
 * Turns Target before the draw and puts it back after, with PrevRot carrying the pose between the
 * two hooks.
 */
#include "vehicle/cameras/MirrorAlign.h"

#include "platform/core/CloneMap.h"
#include "platform/core/Transform.h"

void MirrorAlign::RemapReferences(const engine::CloneMap& map) {
  map.Remap(Target);
}

void MirrorAlign::OnPreRender(engine::Camera& camera) {
  (void)camera;
  engine::Transform* turned = Target.Get();
  if (turned == nullptr) return;
  PrevRot = turned->Rotation();
  // Multiplying on the left turns about the world's vertical, not Target's own up axis.
  turned->SetRotation(engine::Quaternion::AngleAxis(alignAngle, engine::Vector3::kUp) * PrevRot);
}

void MirrorAlign::OnPostRender(engine::Camera& camera) {
  (void)camera;
  if (engine::Transform* turned = Target.Get()) turned->SetRotation(PrevRot);
}
