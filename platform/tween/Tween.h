#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenPool.h"

namespace engine {

/// Handle to one running tween (made by Tweens). Cheap to copy; reads as inactive once the
/// tween completed, was killed, lost its target or its World ended. Setters on an inactive
/// handle do nothing, so they can be chained freely right after creation.
class Tween {
 public:
  /// A handle to nothing.
  Tween() = default;
  Tween(std::weak_ptr<TweenPool> pool, TweenPool::Slot slot) : pool_(std::move(pool)), slot_(slot) {}

  /// True while the tween runs (or waits for its delay, or is paused).
  [[nodiscard]] bool IsActive() const;
  /// Active and not paused.
  [[nodiscard]] bool IsPlaying() const;
  /// Seconds played since the delay ended, across loops; 0 when inactive.
  [[nodiscard]] float Elapsed() const;

  /// The progress curve (OutQuad unless set).
  Tween& SetEase(Ease ease);
  /// Total number of cycles (values below 1 other than -1 mean 1); -1 repeats without end
  /// and then never completes on its own.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Seconds to wait before starting; the start value is read when the wait ends.
  Tween& SetDelay(float seconds);
  /// True: advances by unscaled time, so it runs on at time scale 0.
  Tween& SetIgnoreTimeScale(bool ignore);
  /// Runs once when the tween reaches its end, or is killed with complete.
  Tween& OnComplete(std::function<void()> callback);

  void Pause();
  void Play();
  /// Ends the tween; with complete it jumps to the end value and runs its completion.
  void Kill(bool complete = false);

 private:
  [[nodiscard]] TweenRecord* Record() const;

  std::weak_ptr<TweenPool> pool_;
  TweenPool::Slot slot_;
};

}  // namespace engine
