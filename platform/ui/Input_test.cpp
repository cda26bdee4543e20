/*
 * Checks Input's frame state by injecting events into a fresh World and stepping it. Each Step
 * runs one sample, so the expectations between steps show which values last one frame and which
 * persist.
 */
#include "platform/ui/Input.h"

#include <gtest/gtest.h>

#include "platform/ui/InputInjector.h"

namespace engine {
namespace {

TEST(InputTest, KeysReadDownAndUpForOneFrameOnly) {
  World world;
  InputInjector inject(world);
  const Input& input = world.Service<Input>();

  inject.KeyDown(KeyCode::Space);
  EXPECT_FALSE(input.GetKey(KeyCode::Space));  // queued until the next input stage
  world.Step();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  // With nothing queued, this sample clears the down flag but leaves the key held.
  world.Step();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  inject.KeyUp(KeyCode::Space);
  world.Step();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));

  // A press and release within one frame still reads as both.
  inject.KeyDown(KeyCode::W);
  inject.KeyUp(KeyCode::W);
  world.Step();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
  EXPECT_FALSE(input.GetKey(KeyCode::W));
}

TEST(InputTest, TouchesAndMouseFollowTheirPhases) {
  World world;
  InputInjector inject(world);
  const Input& input = world.Service<Input>();

  inject.PointerDown(0, {10, 10});
  // The mouse id goes to the button state, not to the touch list, so TouchCount stays at 1.
  inject.PointerDown(Input::kMousePointerId, {50, 60});
  world.Step();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.MousePosition(), Vector2(50, 60));

  inject.PointerMove(0, {15, 10});
  inject.PointerMove(0, {20, 12});
  // Both moves fall into one sample, so their deltas add up: (5, 0) + (5, 2) = (10, 2).
  world.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).delta_position, Vector2(10, 2));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  // A frame without events returns the touch to Stationary.
  world.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  inject.PointerUp(0, {20, 12});
  inject.PointerUp(Input::kMousePointerId, {50, 60});
  inject.PointerMove(7, {1, 1});  // a finger that never touched down is ignored
  world.Step();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  // The next sample erases the Ended touch; with the button and keys up too, AnyKey turns false.
  world.Step();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_FALSE(input.AnyKey());
}

}  // namespace
}  // namespace engine
