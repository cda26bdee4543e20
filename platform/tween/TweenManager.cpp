#include "platform/tween/TweenManager.h"

namespace engine {

// Order after the other Update hooks of the engine, so that tweens see this frame's layout.
constexpr int kTweenHookOrder = 100;

TweenManager::TweenManager(World& world) : world_(world) {
  hook_ = world.AddHook(
      Stage::Update,
      [this] {
        const TimeKeeper& time = world_.Times();
        pool_->Advance(time.FrameCount(), time.DeltaTime(), time.UnscaledDeltaTime());
      },
      kTweenHookOrder);
}

TweenManager::~TweenManager() {
  world_.RemoveHook(hook_);
}

TweenManager& TweenManager::Current() {
  return World::Current().Service<TweenManager>();
}

}  // namespace engine
