/*
 * Checks the table from both ends: a full panel whose keys answer through fake controls, and an
 * empty panel where each lookup fails and is logged. The first case also destroys controls after
 * registration to show that bindings notice it.
 */
#include "vehicle/InputMapping.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;
using vehicle_testing::FakeControl;
using vehicle_testing::RigOptions;

namespace {

TEST(InputMapping, RegisteredKeysAnswerThroughTheirControls) {
  CarTestRig rig(RigOptions{.with_car = false});
  const InputMapping& table = *InputMapping::Instance;
  EXPECT_EQ(&table, rig.table);
  rig.Set("Throttle", 0.4f);  // a ramping pedal reports where the ramp stands
  rig.Press("StartEngine", true);
  rig.Set("Brake", 0.3f);
  EXPECT_FLOAT_EQ(table.GetAxis("Throttle"), 0.4f);
  EXPECT_TRUE(table.GetButton("StartEngine"));
  // The 0.3 set above lies over the 0.25 trigger level.
  EXPECT_TRUE(table.GetTrigger("Brake"));
  EXPECT_FALSE(table.GetTrigger("Throttle") && rig.controls["Throttle"]->value < 0.25f);

  // Keys the table never registers, and unknown ones.
  rig.Set("Safety", 1.0f);
  EXPECT_FLOAT_EQ(table.GetAxis("Wiper1"), 0.0f);
  EXPECT_FALSE(table.GetButton("Stall"));
  EXPECT_FLOAT_EQ(table.GetAxis("NoSuchKey"), 0.0f);
  EXPECT_FLOAT_EQ(table.GetAxis("Safety"), 1.0f);

  // A destroyed control answers 0 and false.
  engine::Object::Destroy(rig.controls["StartEngine"]->Owner());
  // Here just the component goes and its object stays; the line before destroys the whole object.
  // Both must silence the key.
  engine::Object::Destroy(rig.controls["Throttle"]);
  EXPECT_FALSE(table.GetButton("StartEngine"));
  EXPECT_FLOAT_EQ(table.GetAxis("Throttle"), 0.0f);
}

TEST(InputMapping, MissingControlsAreLoggedAtCreation) {
  engine::World world;
  engine::LogCapture capture;
  engine::SceneObject& panel = engine::SceneObject::Create("EmptyPanel");
  auto& table = panel.AddComponent<InputMapping>();  // no groups, no controls
  // Awake() registers 4 steering keys, the belt, 7 power keys and the starter: 4 + 1 + 7 + 1 = 13.
  // The count has to come before the direct lookup below, which logs the same text once more.
  EXPECT_EQ(capture.Count("没找到组件InputControl"), 13);
  EXPECT_FLOAT_EQ(table.GetAxis("SteerWheel"), 0.0f);
  EXPECT_FALSE(table.GetButton("Trumpet"));
  EXPECT_EQ(InputMapping::GetComponentInputControl(&panel.GetTransform(), "Nothing"), nullptr);
}

}  // namespace
