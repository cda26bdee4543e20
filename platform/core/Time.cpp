/*
 * Gives components a static view of time by forwarding to the TimeKeeper of the current World. The
 * keeper is looked up again on every call and nothing is stored here, so results follow whichever
 * world is current. Clock readings are narrowed from double to float on the way out; the frame
 * count, frame rate and fixed-step flag pass through as they are.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace engine {
namespace {
TimeKeeper& Keeper() {
  return World::Current().Times();
}
}  // namespace

float Time::DeltaTime() {
  return static_cast<float>(Keeper().DeltaTime());
}
float Time::UnscaledDeltaTime() {
  return static_cast<float>(Keeper().UnscaledDeltaTime());
}
float Time::ScaledTime() {
  return static_cast<float>(Keeper().ScaledTime());
}
float Time::UnscaledTime() {
  return static_cast<float>(Keeper().UnscaledTime());
}
float Time::RealtimeSinceStartup() {
  return static_cast<float>(Keeper().RealtimeSinceStartup());
}
// Reads the fixed clock at any stage, whereas ScaledTime() switches to it only inside a fixed
// step.
float Time::FixedTime() {
  return static_cast<float>(Keeper().FixedTime());
}
float Time::FixedDeltaTime() {
  return static_cast<float>(Keeper().FixedDeltaTime());
}
void Time::SetFixedDeltaTime(float seconds) {
  Keeper().SetFixedDeltaTime(seconds);
}
float Time::TimeScale() {
  return static_cast<float>(Keeper().TimeScale());
}
void Time::SetTimeScale(float scale) {
  Keeper().SetTimeScale(scale);
}
float Time::MaximumDeltaTime() {
  return static_cast<float>(Keeper().MaximumDeltaTime());
}
void Time::SetMaximumDeltaTime(float seconds) {
  Keeper().SetMaximumDeltaTime(seconds);
}
std::int64_t Time::FrameCount() {
  return Keeper().FrameCount();
}
int Time::TargetFrameRate() {
  return Keeper().TargetFrameRate();
}
void Time::SetTargetFrameRate(int fps) {
  Keeper().SetTargetFrameRate(fps);
}
bool Time::InFixedStep() {
  return Keeper().InFixedStep();
}

}  // namespace engine
