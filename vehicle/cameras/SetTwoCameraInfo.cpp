/*
 * Copies camera poses into presets by hand-run calls. The Value methods record FromCamera's
 * position in a preset and its back-up point alike, and the BackVal methods refresh just the
 * back-up point from AroundCamera. A missing camera leaves the stored values untouched.
 */
#include "vehicle/cameras/SetTwoCameraInfo.h"

#include "platform/core/CloneMap.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

void SetTwoCameraInfo::RemapReferences(const engine::CloneMap& map) {
  map.Remap(FromCamera);
  map.Remap(AroundCamera);
}

void SetTwoCameraInfo::fromAround() {
  if (!FromCamera || !AroundCamera) return;
  FromCamera->GetTransform().SetPositionAndRotation(AroundCamera->GetTransform().Position(),
                                                    AroundCamera->GetTransform().Rotation());
}

void SetTwoCameraInfo::StoreFrom(AroundInfo& preset, engine::Vector3& back) const {
  if (!FromCamera) return;
  // The position is the one preset field written here; the rotation is not stored.
  preset.pos = FromCamera->GetTransform().Position();
  back = preset.pos;
}

// Takes no preset, so a back-up point can move away from the preset it was first stored with.
void SetTwoCameraInfo::StoreAround(engine::Vector3& back) const {
  if (AroundCamera) back = AroundCamera->GetTransform().Position();
}

void SetTwoCameraInfo::ZxxValue() {
  StoreFrom(zxxAround, zxxBack);
}
void SetTwoCameraInfo::ZdxValue() {
  StoreFrom(zdxAround, zdxBack);
}
void SetTwoCameraInfo::XsxValue() {
  StoreFrom(xsxAround, xsxBack);
}
void SetTwoCameraInfo::CdxValue() {
  StoreFrom(cdxAround, cdxBack);
}
void SetTwoCameraInfo::ZxxBackVal() {
  StoreAround(zxxBack);
}
void SetTwoCameraInfo::ZdxBackVal() {
  StoreAround(zdxBack);
}
void SetTwoCameraInfo::XsxBackVal() {
  StoreAround(xsxBack);
}
void SetTwoCameraInfo::CdxBackVal() {
  StoreAround(cdxBack);
}
