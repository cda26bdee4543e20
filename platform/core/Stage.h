#pragma once

#include <cstdint>

namespace engine {

/// Points of the frame loop where other modules plug in (World::AddHook). The frame loop,
/// in order:
///  1. Input hooks (pointers, keys), then EarlyUpdate hooks (web transfers, audio playback),
///     then asynchronous scene loads advance;
///  2. pending Start hooks;
///  3. zero or more fixed steps, each: FixedUpdate of every behaviour, PhysicsStep hooks,
///     PhysicsEvents hooks (trigger and collision delivery), routines waiting for the fixed
///     step;
///  4. pending Start hooks (objects made during the fixed steps);
///  5. Update of every behaviour, then Update hooks;
///  6. routines resume (next frame, seconds, conditions), then due delayed calls;
///  7. LateUpdate of every behaviour, then LateUpdate hooks;
///  8. Render hooks;
///  9. routines waiting for the end of the frame;
/// 10. due delayed destructions, deferred destruction, a pending scene load, then
///     EndOfFrame hooks.
enum class Stage : std::uint8_t {
  Input,
  EarlyUpdate,
  PhysicsStep,
  PhysicsEvents,
  Update,
  LateUpdate,
  Render,
  EndOfFrame,
};

inline constexpr int kStageCount = 8;

}  // namespace engine
