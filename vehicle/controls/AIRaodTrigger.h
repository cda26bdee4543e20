#pragma once

#include "platform/core/Behaviour.h"

/// The lead car's end-of-road sensor: set while its trigger volume touches an object tagged
/// "Wall", cleared when it leaves it.
class AIRaodTrigger : public engine::Behaviour {
 public:
  static constexpr const char* kWallTag = "Wall";

  AIRaodTrigger() = default;
  AIRaodTrigger(const AIRaodTrigger& other) = default;

  [[nodiscard]] bool Check() const { return m_Trigger; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  bool m_Trigger = false;

 protected:
  void Start() override { m_Trigger = false; }
};
