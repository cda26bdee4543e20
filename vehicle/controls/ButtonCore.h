/*
 * Bundles a button's two effects, so that one call with the press type triggers both.
 */
#pragma once

#include "vehicle/controls/ButtonAudioPlayer.h"
#include "vehicle/controls/ButtonScaleAnimationPlayer.h"
#include "vehicle/controls/ButtonType.h"

/// A button's press effects: the scale animation and the sound.
class ButtonCore {
 public:
  ButtonCore(ButtonScaleAnimationPlayer scale, ButtonAudioPlayer audio)
      : scaleAnimationPlayer(std::move(scale)), audioPlayer(std::move(audio)) {}

  void PlayButtonEffects(ButtonType type) {
    // Each effect checks its own switch, so either can be off without silencing the other.
    scaleAnimationPlayer.PlayScaleAnimation(type);
    audioPlayer.PlayAudio(type);
  }

  ButtonScaleAnimationPlayer scaleAnimationPlayer;
  ButtonAudioPlayer audioPlayer;
};
