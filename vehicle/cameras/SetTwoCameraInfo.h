#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "vehicle/cameras/AroundInfo.h"

namespace engine {
class Camera;
}

/// A set-up aid run by hand while placing cameras: copies poses between the two cameras and
/// stores camera positions into the four presets and their back-up points.
class SetTwoCameraInfo : public engine::Behaviour {
 public:
  SetTwoCameraInfo() = default;
  SetTwoCameraInfo(const SetTwoCameraInfo& other) = default;

  /// FromCamera takes AroundCamera's rotation and position.
  void fromAround();
  void ZxxValue();
  void ZdxValue();
  void XsxValue();
  void CdxValue();
  void ZxxBackVal();
  void ZdxBackVal();
  void XsxBackVal();
  void CdxBackVal();

  engine::Ref<engine::Camera> FromCamera;
  engine::Ref<engine::Camera> AroundCamera;
  AroundInfo zxxAround;
  AroundInfo zdxAround;
  AroundInfo xsxAround;
  AroundInfo cdxAround;
  engine::Vector3 zxxBack;
  engine::Vector3 zdxBack;
  engine::Vector3 xsxBack;
  engine::Vector3 cdxBack;

 protected:
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void StoreFrom(AroundInfo& preset, engine::Vector3& back) const;
  void StoreAround(engine::Vector3& back) const;
};
