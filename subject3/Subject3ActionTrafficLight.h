#pragma once

#include "platform/core/Ref.h"

class NormalConfig;
class S3TrafficLight;
class Subject3RTLogic;
class TriggerCheck;

/// Red-light judge of one stop line bound to an item: reports running the red light of its
/// scene traffic light to the whole course at most once.
class Subject3ActionTrafficLight {
 public:
  /// trigger_id: the stop line's instance id; light_model_id: the light's entity id.
  Subject3ActionTrafficLight(int trigger_id, int light_model_id);

  engine::Ref<S3TrafficLight> m_TrafficLight;
  /// The session's settings and logic; not owned, none without a session.
  const NormalConfig* m_NormalConfig = nullptr;
  Subject3RTLogic* m_RuntimeLogic = nullptr;
  bool hasTriggered = false;
  engine::Ref<TriggerCheck> traffic_trigger;

  /// Both the light and the stop line exist.
  [[nodiscard]] bool Valid() const;
  /// The light exists and shows red.
  [[nodiscard]] bool InRedTime() const;
  /// Per-frame judgement while the item runs.
  void CheckTrafficLight();
};
