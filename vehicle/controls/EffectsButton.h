#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventInterfaces.h"
#include "vehicle/controls/ButtonCore.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// A press effect for a button: while held the button's scale grows by scaleOnClick (a
/// negative value shrinks it), and a sound plays on press and on release.
class EffectsButton : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
 public:
  EffectsButton() = default;
  /// Copies the settings; the copy builds its own players when it wakes.
  EffectsButton(const EffectsButton& other);

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  std::unique_ptr<ButtonCore> _core;
  bool useScaleAnimationOnClick = false;
  bool useAudioPlayer = false;
  engine::Vector2 scaleOnClick;
  float scaleDurationOnClick = 0.0f;
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> downAudioClip;
  std::shared_ptr<engine::AudioClip> upAudioClip;

 protected:
  void Awake() override;
  void OnEnable() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
