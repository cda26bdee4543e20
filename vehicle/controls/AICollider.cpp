/*
 * Keeps a contact flag that matching collisions raise on enter and stay and clear on exit. If one
 * of two touching cars leaves, the stay report of the other raises it again.
 */
#include "vehicle/controls/AICollider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"

void AICollider::Start() {
  m_Trigger = false;
  // Resolved once here, so aiTagType has to be set before the start.
  aiTag = aiTagType == TagType::ATCar ? "AICar" : "TrafficCar";
}

bool AICollider::Matches(const engine::Collision& collision) const {
  const std::string& tag = collision.OtherObject().Tag();
  return tag != engine::SceneObject::kUntagged && tag == aiTag;
}

void AICollider::OnCollisionEnter(const engine::Collision& collision) {
  if (Matches(collision)) m_Trigger = true;
}

void AICollider::OnCollisionStay(const engine::Collision& collision) {
  if (Matches(collision)) m_Trigger = true;
}

void AICollider::OnCollisionExit(const engine::Collision& collision) {
  if (Matches(collision)) m_Trigger = false;
}
