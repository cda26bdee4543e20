#pragma once

#include <memory>

#include "platform/core/World.h"
#include "platform/tween/TweenPool.h"

namespace engine {

/// The tweens of one World (World::Service<TweenManager>()): advances them once per frame
/// right after the behaviours' Update (Stage::Update), by the frame's scaled delta, or its
/// unscaled delta for tweens that ignore the time scale. A tween made during a frame starts
/// advancing in the next one. Main thread only.
class TweenManager {
 public:
  /// Made by World::Service; installs the per-frame advance.
  explicit TweenManager(World& world);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The current World's manager, made on first use.
  [[nodiscard]] static TweenManager& Current();

  [[nodiscard]] TweenPool& Pool() { return *pool_; }
  /// Shared with the handles, which read as inactive once the manager is gone.
  [[nodiscard]] const std::shared_ptr<TweenPool>& SharedPool() const { return pool_; }
  /// The frame count new tweens are stamped with.
  [[nodiscard]] std::int64_t Frame() const { return world_.Times().FrameCount(); }

 private:
  World& world_;
  std::shared_ptr<TweenPool> pool_ = std::make_shared<TweenPool>();
  HookId hook_;
};

}  // namespace engine
