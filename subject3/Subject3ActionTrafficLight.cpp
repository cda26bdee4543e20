/*
 * Binds a scene light to a stop line on construction, then reports a car that is on the line while
 * the light is red. Both references must resolve, otherwise CheckTrafficLight does nothing.
 * hasTriggered is set after the first report and blocks further ones.
 */
#include "subject3/Subject3ActionTrafficLight.h"

#include "app/media/SpeechManager.h"
#include "persistence/context/RuntimeContext.h"
#include "platform/core/SceneObject.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
#include "subject3/ItemSession.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3TrafficLight.h"
#include "vehicle/CarStateInfo.h"

Subject3ActionTrafficLight::Subject3ActionTrafficLight(int trigger_id, int light_model_id) {
  m_RuntimeLogic = ItemSession::Logic();
  m_NormalConfig = ItemSession::LogicConfig(m_RuntimeLogic);
  if (RuntimeResources* resources = RuntimeResources::Instance.Get()) {
    if (TriggerCheck* trigger = resources->GetTriggerByID(trigger_id))
      traffic_trigger = engine::Ref<TriggerCheck>(trigger);
  }
  // The light is looked up only if the stop line was found and the id is not 0; otherwise Valid
  // stays false.
  if (traffic_trigger && light_model_id != 0) {
    if (engine::SceneObject* entity = ItemSession::EntityByID(light_model_id)) {
      if (S3TrafficLight* light = entity->GetComponent<S3TrafficLight>())
        m_TrafficLight = engine::Ref<S3TrafficLight>(light);
    }
  }
}

bool Subject3ActionTrafficLight::Valid() const {
  return m_TrafficLight && traffic_trigger;
}

bool Subject3ActionTrafficLight::InRedTime() const {
  return m_TrafficLight && m_TrafficLight->IsRedLight();
}

void Subject3ActionTrafficLight::CheckTrafficLight() {
  if (!ItemSession::RedLightRuleOn(m_NormalConfig) || !Valid()) return;
  CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || !car->car_setup) return;
  // One of the two points inside the trigger is enough.
  if (!traffic_trigger->Contains(car->FLWPoint()) && !traffic_trigger->Contains(car->FRWPoint())) return;
  if (!m_TrafficLight->IsRedLight() || hasTriggered) return;
  if (SpeechManager* speech = SpeechManager::Instance()) speech->Stop();
  ItemSession::PlayClip("通过路口时闯红灯");
  // With marks of 0 the clip still plays and the report is used up, but nothing is counted.
  if (ItemSession::RedLightMarks(m_NormalConfig) > 0) ItemSession::CountNormal(m_RuntimeLogic, 11);
  hasTriggered = true;
}
