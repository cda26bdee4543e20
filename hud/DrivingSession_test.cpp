// The driving panel and the real car in one headless scene: the learner's pointers on the
// panel's controls drive the training car through the native vehicle model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "hud/ActualCombatPanel.h"
#include "hud/HudTestScene.h"
#include "hud/SafetyButton.h"
#include "platform/core/SceneObject.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/DashBoard.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"

namespace {

using hudtest::HudScene;

const engine::RectTransform& RectOf(const engine::Component& part) {
  return *dynamic_cast<const engine::RectTransform*>(&part.GetTransform());
}

/// The training car's parameter files from the source tree's built-in resources.
std::optional<std::string> VehicleFile(std::string_view name) {
  const std::filesystem::path file =
      testtree::SourceDir() / "data/Resources/Vehicles/20001" / std::string(name);
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A dashboard on the car whose speed text the test reads.
engine::TextMesh& AddDashboard(engine::SceneObject& car) {
  engine::World::DeferActivation defer(engine::World::Current());
  engine::SceneObject& node = engine::SceneObject::Create("DashBoard", car.GetTransform());
  engine::SceneObject& speed = engine::SceneObject::Create("Speed", node.GetTransform());
  auto& text = speed.AddComponent<engine::TextMesh>();
  node.AddComponent<DashBoard>().digitalSpeedoOnBoard = &speed;
  return text;
}

TEST(DrivingSession, PointersOnThePanelDriveTheCarOff) {
  HudScene scene;
  VehicleContext::Current().vehicle_bundle_text = VehicleFile;
  engine::SceneObject& car = scene.Car();
  engine::TextMesh& speed_text = AddDashboard(car);
  ActualCombatPanel& panel = scene.Panel(1);
  CarStateInfo& facade = *scene.facade;
  scene.Seconds(1.0f);  // the car settles on its wheels, the belt button waits at its spot
  const float start_z = car.GetTransform().Position().z;

  // Engine key held until the engine runs.
  const engine::Vector2 key = HudScene::Centre(*panel.engineTran0);
  scene.input.PointerDown(1, key);
  scene.Seconds(1.2f);
  scene.input.PointerUp(1, key);
  scene.Seconds(0.2f);
  ASSERT_TRUE(facade.StateEngine());
  EXPECT_TRUE(panel.engineOff->Owner().ActiveSelf());

  scene.Tap(RectOf(*panel.safetyButton));
  EXPECT_TRUE(facade.carController->lightsInput.beltSafeInput);

  // Clutch down (the handle pushed to the top of its track), then first gear.
  SliderControl& clutch = *panel.clutch;
  engine::Vector2 handle = HudScene::Centre(*clutch.m_SliderHandle);
  scene.input.PointerDown(2, handle);
  scene.GetWorld().Step();
  scene.input.PointerMove(2, handle + engine::Vector2(0.0f, 40.0f));
  scene.GetWorld().Step();
  EXPECT_FLOAT_EQ(facade.StateClutchInput(), 1.0f);
  scene.Tap(RectOf(*panel.MTx->GetButton()[GearsControl::kManualFirst]));
  scene.Seconds(0.5f);
  EXPECT_EQ(facade.StateGearInput(), 2);

  scene.Tap(RectOf(*panel.handbrake));
  EXPECT_FALSE(facade.StateHandbrake());

  // The clutch eased up: the finger draws the handle down over three seconds.
  handle = HudScene::Centre(*clutch.m_SliderHandle);
  const float travel = clutch.m_MaxHeight - clutch.m_MinHeight;
  for (int frame = 1; frame <= 150; ++frame) {
    scene.input.PointerMove(2, handle - engine::Vector2(0.0f, travel * static_cast<float>(frame) / 150.0f));
    scene.GetWorld().Step();
  }
  scene.input.PointerUp(2, handle - engine::Vector2(0.0f, travel));
  scene.Seconds(3.0f);

  EXPECT_FLOAT_EQ(facade.StateClutchInput(), 0.0f);
  EXPECT_TRUE(facade.StateEngine());
  EXPECT_EQ(facade.StateGear(), 2);
  const float moved = car.GetTransform().Position().z - start_z;
  const float kmh = facade.StateVeloKMh();
  RecordProperty("moved_m", std::to_string(moved));
  RecordProperty("speed_kmh", std::to_string(kmh));
  EXPECT_GT(moved, 1.0f);
  EXPECT_GT(kmh, 1.0f);
  EXPECT_EQ(speed_text.Text(), DashBoard::SpeedText(kmh));
  EXPECT_NE(speed_text.Text(), "0");
}

}  // namespace
