#pragma once

#include <functional>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Image;
}  // namespace engine

/// The full-screen black fade that covers a jump of the car: 0.5 s to black, 1 s black,
/// 0.5 s back, in scaled time (a paused scene holds it). Shown through the panel manager,
/// then started with StartEffect; the panel hides itself at the end. Main thread only.
class ResetMsakS2 : public UIPanelBaseView {
 public:
  ResetMsakS2();
  ResetMsakS2(const ResetMsakS2& other);

  /// Draws the panel above its siblings, stores the callbacks (each may be empty) and runs
  /// the fade from the current timer. black runs once when the screen has become black,
  /// recover once when the fade has ended, all on every frame of the fade-back. A fade
  /// started while one runs replaces the callbacks; its black still runs, before its recover,
  /// on the next frame past the black point. Does not show the panel.
  void StartEffect(std::function<void()> black, std::function<void()> recover, std::function<void()> all);
  /// Ends a fade at once without callbacks and hides the panel.
  void Stop();
  [[nodiscard]] bool IsPlaying() const { return m_StartEffect; }

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Image> m_Image;
  bool m_StartEffect = false;
  /// Seconds since the fade started (scaled frame time).
  float m_EffectTimer = 0.0f;
  std::function<void()> whenBlack;
  std::function<void()> whenRecover;
  std::function<void()> whenAll;

  static constexpr float kBlackAt = 0.5f;
  static constexpr float kRecoverAt = 1.5f;
  static constexpr float kEndAt = 2.0f;

 protected:
  void Started() override {}
  void OnEnable() override;
  void Update() override;

 private:
  void SetAlpha(float alpha);

  /// The stored black callback has not run yet.
  bool black_pending_ = false;
};
