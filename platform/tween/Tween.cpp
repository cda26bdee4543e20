/*
 * Implements the handle by looking its slot up in the pool on every call, so no record pointer is
 * held between calls. Getters fall back to false or 0 when the lookup fails, and setters skip the
 * write but still return the handle for chaining.
 */
#include "platform/tween/Tween.h"

#include <utility>

namespace engine {

// Use the result at once: adding a tween can grow the pool's vector and move the records. A tween
// with a destroyed target keeps its slot until the pool next advances, so the target is tested
// here too.
TweenRecord* Tween::Record() const {
  const std::shared_ptr<TweenPool> pool = pool_.lock();
  if (!pool) return nullptr;
  TweenRecord* record = pool->Find(slot_);
  if (record == nullptr || (record->needs_target && !record->target)) return nullptr;
  return record;
}

bool Tween::IsActive() const {
  return Record() != nullptr;
}

bool Tween::IsPlaying() const {
  const TweenRecord* record = Record();
  return record != nullptr && !record->paused;
}

float Tween::Elapsed() const {
  const TweenRecord* record = Record();
  return record != nullptr ? static_cast<float>(record->elapsed) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* record = Record()) record->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenRecord* record = Record()) {
    record->loops = (loops < 0) ? -1 : (loops < 1 ? 1 : loops);
    record->loop_type = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenRecord* record = Record()) record->delay = seconds > 0.0f ? seconds : 0.0;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (TweenRecord* record = Record()) record->ignore_time_scale = ignore;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenRecord* record = Record()) record->on_complete = std::move(callback);
  return *this;
}

void Tween::Pause() {
  if (TweenRecord* record = Record()) record->paused = true;
}

void Tween::Play() {
  if (TweenRecord* record = Record()) record->paused = false;
}

// Goes to the pool directly, not through Record, so that a tween whose target is gone still has
// its slot released.
void Tween::Kill(bool complete) {
  if (const std::shared_ptr<TweenPool> pool = pool_.lock()) static_cast<void>(pool->Kill(slot_, complete));
}

}  // namespace engine
