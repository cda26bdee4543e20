#pragma once

#include "scene/DecalBase.h"

/// A decal placed in the scene editor; it switches itself off when enabled during play.
class Decal final : public DecalBase {
 public:
  Decal() = default;
  Decal(const Decal&) = default;

 protected:
  void OnEnable() override;
};
