/*
 * Tests the text formatting through plain static calls, then the whole path from a driving record
 * to the instruments. The second test wires a small dashboard under a car, writes the drivetrain's
 * record, steps the world and reads back the needle and the texts.
 */
#include "vehicle/DashBoard.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/TextMesh.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/TrainingCar.h"

namespace {

TEST(DashBoard, SpeedAndGearTexts) {
  // 3.3 m/s is 11.88 km/h, which rounds to 12.
  EXPECT_EQ(DashBoard::SpeedText(3.3f * 3.6f), "12");
  EXPECT_EQ(DashBoard::SpeedText(2.5f), "2");  // halves to even
  EXPECT_EQ(DashBoard::SpeedText(3.5f), "4");
  struct GearCase {
    bool automatic;
    int lever;
    int gear;
    const char* text;
  };
  // Neutral is passed as 1, so gear 4 shows "3" and gear 0 is reverse. The last two rows share
  // gear 2 and differ in the lever: 1 shows "P", 4 lets the gear through.
  for (const GearCase& c :
       {GearCase{false, 3, 1, "H"}, GearCase{false, 3, 4, "3"}, GearCase{false, 3, 0, "R"},
        GearCase{true, 1, 2, "P"}, GearCase{true, 4, 2, "1"}}) {
    EXPECT_EQ(DashBoard::GearText(c.automatic, c.lever, 1, c.gear), c.text) << c.gear;
  }
}

TEST(DashBoard, NeedlesAndTextsFollowTheRecord) {
  engine::World world;
  InputMapping::autoClutch = false;  // a rig run earlier may have left it on
  // A car that is not set up: nothing but the test writes its record.
  engine::SceneObject& car = TrainingCar::Build({0.0f, 30.0f, 0.0f});
  DashBoard* board = nullptr;
  engine::SceneObject* needle = nullptr;
  engine::TextMesh* speed_text = nullptr;
  engine::TextMesh* gear_text = nullptr;
  {
    // The wiring is done inside this scope so that the board's Start, which looks up the text
    // meshes once, runs with the links set.
    engine::World::DeferActivation defer(world);
    engine::SceneObject& node = engine::SceneObject::Create("DashBoard", car.GetTransform());
    engine::SceneObject& speed = engine::SceneObject::Create("Speed", node.GetTransform());
    engine::SceneObject& gear = engine::SceneObject::Create("Gear", node.GetTransform());
    needle = &engine::SceneObject::Create("Needle", node.GetTransform());
    speed_text = &speed.AddComponent<engine::TextMesh>();
    gear_text = &gear.AddComponent<engine::TextMesh>();
    board = &node.AddComponent<DashBoard>();
    board->digitalSpeedoOnBoard = &speed;
    board->digitalGearOnBoard = &gear;
    board->speedoMeterNeedleOnBoard = needle;
    board->speedoMeterFactor = 10.0f;
    // Non-zero x and y angles reveal whether turning the needle disturbs them.
    needle->GetTransform().SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
  }
  Drivetrain& bridge = *car.GetComponent<Drivetrain>();
  bridge.engine_inout.velo = 3.3f;
  bridge.engine_inout.gear = 4;
  world.Step();
  EXPECT_EQ(speed_text->Text(), "12");
  EXPECT_EQ(gear_text->Text(), "3");
  const engine::Vector3 euler = needle->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 20.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 3.3f * 3.6f * 10.0f, 1e-2f);

  bridge.engine_inout.velo = 30.0f;  // the needle stops at 450 degrees
  // 30 m/s is 108 km/h, which at factor 10 would ask for 1080 degrees.
  world.Step();
  EXPECT_FLOAT_EQ(board->actualspeedoMeterNeedleAngle, 450.0f);

  board->adjustDigitalSpeedoVelo = true;
  // 1.5 km/h lies in the adjusted band, so it becomes about 2.5 and is shown as 2.
  bridge.engine_inout.velo = 1.5f / 3.6f;
  world.Step();
  EXPECT_EQ(speed_text->Text(), "2");
  board->showSpeedGUI = false;
  // Hiding the speed empties the text instead of leaving the last value on it.
  world.Step();
  EXPECT_EQ(speed_text->Text(), "");
}

}  // namespace
