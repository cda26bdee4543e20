#pragma once

#include <string>

#include "platform/core/Behaviour.h"

/// Which kind of code-driven car a contact flag listens for.
enum class TagType { ATCar = 0, TrafficCar = 1 };

/// A contact flag for code-driven cars: set while touching an object tagged "AICar"
/// (ATCar) or "TrafficCar".
class AICollider : public engine::Behaviour {
 public:
  AICollider() = default;
  AICollider(const AICollider& other) = default;

  [[nodiscard]] bool Check() const { return m_Trigger; }

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  TagType aiTagType = TagType::ATCar;
  bool m_Trigger = false;
  std::string aiTag;

 protected:
  void Start() override;

 private:
  [[nodiscard]] bool Matches(const engine::Collision& collision) const;
};
