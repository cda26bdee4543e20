#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector4.h"

namespace engine {
class MeshRenderer;
}

/// A fixed set of lamp meshes shown lit or unlit: each frame every entry with a renderer
/// gets "_UVSec" = uvOn when on, else uvOff.
class LightsInstance : public engine::Behaviour {
 public:
  struct LightsState {
    engine::Ref<engine::MeshRenderer> renderer;
    bool isOn = false;
    engine::Vector4 uvOn;
    engine::Vector4 uvOff;
  };

  static constexpr const char* kUVSec = "_UVSec";

  LightsInstance() = default;
  LightsInstance(const LightsInstance& other) = default;

  std::vector<LightsState> lights_state;

 protected:
  void Start() override { Show(); }
  void Update() override { Show(); }
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Show();
};
