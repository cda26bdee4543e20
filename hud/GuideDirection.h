#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

namespace engine {
class Material;
}

/// Scrolls the arrow texture of a guide arrow on the ground: the main texture's offset moves
/// by speed texture widths per second of game time.
class GuideDirection : public engine::Behaviour {
 public:
  GuideDirection() = default;
  /// The copy takes its own material at start.
  GuideDirection(const GuideDirection& other) : Behaviour(other), speed(other.speed) {}

  /// This arrow's own copy of its renderer's material (null without a renderer).
  std::shared_ptr<engine::Material> mat;
  float speed = 0.3333f;
  /// Current horizontal texture offset.
  float x = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};
