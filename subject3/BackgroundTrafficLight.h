#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class SceneObject;
}  // namespace engine

/// A background traffic light of the road scene: cycles its lamps red -> green -> yellow
/// -> red on configured times (scaled frame time). Stands in for a road-traffic package;
/// the countdown displays (TrafficLightsState) read which of its lamps is lit.
class BackgroundTrafficLight : public engine::Behaviour {
 public:
  enum class LampType { Green, Yellow, Red };
  /// One lamp: its object (lit while active) and its colour.
  struct Lamp {
    engine::Ref<engine::SceneObject> lamp;
    LampType type = LampType::Green;
  };

  /// "Green", "Yellow" or "Red".
  [[nodiscard]] static std::string TypeName(LampType type);

  std::vector<Lamp> lamps;
  /// Phase durations, seconds; a phase of 0 or less lasts one frame.
  float greenTime = 25.0f;
  float yellowTime = 5.0f;
  float redTime = 30.0f;
  /// Colour lit at start.
  LampType startType = LampType::Red;

  /// The colour lit now.
  [[nodiscard]] LampType Current() const { return current_; }
  /// Seconds left in the current phase.
  [[nodiscard]] float TimeLeft() const { return time_left_; }
  /// Lights colour type at once and restarts its phase.
  void SwitchTo(LampType type);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  [[nodiscard]] float DurationOf(LampType type) const;

  LampType current_ = LampType::Red;
  float time_left_ = 0.0f;
};
