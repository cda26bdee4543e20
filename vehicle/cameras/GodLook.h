#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// Hides topUp while this component is enabled (the top view is on) and shows it again when
/// it is disabled.
class GodLook : public engine::Behaviour {
 public:
  GodLook() = default;
  GodLook(const GodLook& other) = default;

  engine::Ref<engine::SceneObject> topUp;

 protected:
  void OnEnable() override {
    if (topUp) topUp->SetActive(false);
  }
  void OnDisable() override {
    if (topUp) topUp->SetActive(true);
  }
  void RemapReferences(const engine::CloneMap& map) override;
};
