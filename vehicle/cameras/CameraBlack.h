#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Image;
}

/// Fades a full-screen overlay to black and back: 0.5 s fading in, black until 1.5 s, fading
/// out to 2 s, then hidden. whenBlack runs on the first frame past 0.5 s, whenAll on every
/// frame of the fade-out, whenRecover at the end. One effect at a time; game time.
class CameraBlack : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  /// The first one created; later ones stay unregistered.
  static inline engine::Ref<CameraBlack> Instance;

  CameraBlack() = default;
  CameraBlack(const CameraBlack& other);

  void StartEffect(Callback black, Callback recover, Callback all);
  /// Stops and hides the overlay.
  void Stop();
  [[nodiscard]] bool IsPlaying() const { return m_StartEffect; }

  engine::Ref<engine::SceneObject> m_CameraBlack;
  engine::Ref<engine::Image> m_Image;
  bool m_StartEffect = false;
  float m_EffectTimer = 0.0f;
  Callback whenBlack;
  Callback whenRecover;
  Callback whenAll;

 protected:
  void Awake() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void SetAlpha(float alpha);
  bool black_reached_ = false;
};
