#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "subject3/BackgroundTrafficLight.h"

namespace engine {
class CloneMap;
class MeshRenderer;
class Texture2D;
}  // namespace engine

/// A two-digit countdown beside a background traffic light: watches which lamp is lit,
/// restarts the countdown when the colour changes and shows the seconds in the lamp's
/// colour. Takes no part in judging.
class TrafficLightsState : public engine::Behaviour {
 public:
  using LampType = BackgroundTrafficLight::LampType;

  TrafficLightsState() = default;
  TrafficLightsState(const TrafficLightsState&) = default;

  std::vector<engine::Ref<engine::MeshRenderer>> mr_Single;
  std::vector<engine::Ref<engine::MeshRenderer>> mr_Tens;
  std::shared_ptr<engine::Texture2D> mr_Tex;
  /// Countdown start per colour, seconds.
  float greenTime = 25.0f;
  float yellowTime = 5.0f;
  float redTime = 30.0f;
  engine::Ref<BackgroundTrafficLight> tLight;
  float m_Time = 0.0f;
  LampType m_CurrentType = LampType::Green;
  LampType m_LastType = LampType::Green;

  [[nodiscard]] bool LightGreen() const { return lightGreen; }
  [[nodiscard]] bool LightYellow() const { return lightYellow; }
  [[nodiscard]] bool LightRed() const { return lightRed; }

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void CountdownStep(float delta_s);
  void Recolour(const engine::Color& colour);

  bool lightGreen = false;
  bool lightYellow = false;
  bool lightRed = false;
};
