/*
 * Raises a flag while a wall-tagged collider enters or stays, and clears it when one leaves; a
 * second wall still touched raises it again.
 */
#include "vehicle/controls/AIRaodTrigger.h"

#include "platform/physics/Collider.h"

void AIRaodTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag(kWallTag)) m_Trigger = true;
}

void AIRaodTrigger::OnTriggerStay(engine::Collider& other) {
  if (other.CompareTag(kWallTag)) m_Trigger = true;
}

void AIRaodTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag(kWallTag)) m_Trigger = false;
}
