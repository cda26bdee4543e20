/*
 * Renders single cameras by hand and looks at the state from inside the draw callback, then again
 * after it. That shows both halves of what the mirror helpers promise: the change is there during
 * the draw and gone afterwards. The last test goes through a car's Setup instead and checks what
 * reaches the mirror object, its camera and its MirrorAlign.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsState.h"
#include "vehicle/Setup.h"
#include "vehicle/cameras/InvertCamera.h"
#include "vehicle/cameras/MirrorAlign.h"
#include "vehicle/testing/CarTestRig.h"

namespace {

float Yaw(const engine::Transform& node) {
  return node.EulerAngles().y;
}

TEST(MirrorAlign, TurnsTheTargetOnlyWhileTheCameraRenders) {
  for (const float align : {0.0f, 2.1f}) {
    engine::World world;
    engine::SceneObject& mirror = engine::SceneObject::Create("LeftMirror");
    mirror.GetTransform().SetEulerAngles({0, 10, 0});
    auto& camera = mirror.AddComponent<engine::Camera>();
    auto& turn = mirror.AddComponent<MirrorAlign>();
    turn.Target = &mirror.GetTransform();
    turn.SetAlignAngle(align);
    // No expected yaw is negative, so a draw callback that never runs fails the check below.
    float seen = -1.0f;
    // The camera sits on the object that is turned, so its own transform shows the turned pose: 10
    // + 2.1 = 12.1 degrees in the second case.
    camera.Render([&](const engine::Camera& c) { seen = Yaw(c.GetTransform()); });
    EXPECT_NEAR(seen, 10.0f + align, 1e-3f);
    EXPECT_NEAR(Yaw(mirror.GetTransform()), 10.0f, 1e-3f);
  }
}

TEST(InvertCamera, FlipsTheProjectionAndTheCullingOnlyForItsOwnRendering) {
  engine::World world;
  auto& mirror = engine::SceneObject::Create("Mirror").AddComponent<engine::Camera>();
  mirror.Owner().AddComponent<InvertCamera>();
  auto& main = engine::SceneObject::Create("Main").AddComponent<engine::Camera>();
  mirror.SetProjectionMatrix(engine::Matrix4x4::kIdentity);  // any stale custom matrix is replaced
  bool inverted = false;
  engine::Matrix4x4 projection;
  mirror.Render([&](const engine::Camera& c) {
    inverted = engine::GraphicsState::InvertCulling();
    projection = c.ProjectionMatrix();
  });
  EXPECT_TRUE(inverted);
  // The stale identity matrix must leave no trace: the result is the camera's own calculated
  // projection with x negated.
  EXPECT_EQ(projection, mirror.CalculatedProjectionMatrix() * engine::Matrix4x4::Scale({-1, 1, 1}));
  EXPECT_FALSE(engine::GraphicsState::InvertCulling());
  // The flag is still true from the mirror's draw, so this callback has to overwrite it for the
  // check to pass.
  main.Render([&](const engine::Camera&) { inverted = engine::GraphicsState::InvertCulling(); });
  EXPECT_FALSE(inverted);
}

TEST(MirrorAlign, TheSetUpPlacesTheMirrorAndGivesItTheSidesAlignment) {
  vehicle_testing::CarTestRig rig;
  ::Setup& setup = *rig.car->GetComponent<::Setup>();
  engine::SceneObject& mirror = engine::SceneObject::Create("LeftMirror", rig.car->GetTransform());
  auto& camera = mirror.AddComponent<engine::Camera>();
  auto& turn = mirror.AddComponent<MirrorAlign>();
  turn.Target = &mirror.GetTransform();
  setup.leftMirror = &mirror.GetTransform();
  setup.initLeftData.position = {-1.0f, 1.1f, 0.6f};
  setup.leftMirrorData.fov = 35.0f;
  // Differs from MirrorAlign's default of 2.1, so a match proves that the value was handed over.
  setup.leftMirrorData.align = 3.5f;
  setup.UpdateMirror(true);
  EXPECT_FLOAT_EQ(turn.alignAngle, 3.5f);
  EXPECT_FLOAT_EQ(camera.FieldOfView(), 35.0f);
  // The set-up position is relative to the car, so it is taken to world space before comparing.
  EXPECT_TRUE(engine::Vector3::Approximately(
      mirror.GetTransform().Position(), rig.car->GetTransform().TransformPoint({-1.0f, 1.1f, 0.6f}), 1e-3f));
}

}  // namespace
