// The training car's tyre boxes: seen by trigger regions on the ground, felt by nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "vehicle/Wheel.h"
#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;

namespace {

constexpr float kFirst = 2.0f;

/// A flat region on the ground that keeps the names of the "Wheel"-tagged objects it meets.
class Plate : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.Owner().CompareTag("Wheel")) met.insert(other.Owner().Name());
  }
  std::set<std::string> met;
};

Plate& AddPlate(float z) {
  engine::SceneObject& object = engine::SceneObject::Create("Plate");
  object.SetLayer(engine::LayerMask::NameToLayer("TeachTrigger"));
  object.GetTransform().SetPosition({0.0f, 0.1f, z});
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize({6.0f, 0.2f, 2.0f});
  return object.AddComponent<Plate>();
}

/// Drives off in first gear with the wheel turned a little, recording the body's pose each
/// frame; with_tyres false takes the tyre boxes out before the car moves.
std::vector<engine::Vector3> Drive(bool with_tyres, std::set<std::string>* met) {
  CarTestRig rig;
  if (!with_tyres) {
    for (Wheel* wheel : rig.car->GetComponentsInChildren<Wheel>()) {
      wheel->Owner().GetComponent<engine::BoxCollider>()->SetEnabled(false);
    }
  }
  Plate& plate = AddPlate(4.0f);
  rig.StartAndSettle();
  rig.Set("SteerWheel", 0.1f);
  rig.Set("ManualGearx", kFirst);
  rig.Frames(10);
  rig.Set("Brake", 0.0f);
  rig.Set("Throttle", 0.3f);
  std::vector<engine::Vector3> path;
  for (int frame = 0; frame < 300; ++frame) {
    rig.Set("ClutchBar", std::fmax(0.0f, 1.0f - static_cast<float>(frame) / 75.0f));
    rig.Frames(1);
    path.push_back(rig.Position());
    path.push_back(rig.car->GetTransform().Forward());
  }
  if (met != nullptr) *met = plate.met;
  return path;
}

}  // namespace

TEST(TrainingCar, EachWheelCarriesATyreTriggerTaggedWheel) {
  CarTestRig rig;
  rig.StartAndSettle();
  const std::vector<Wheel*> wheels = rig.car->GetComponentsInChildren<Wheel>();
  ASSERT_EQ(wheels.size(), 4u);
  for (const Wheel* wheel : wheels) {
    SCOPED_TRACE(wheel->Owner().Name());
    EXPECT_TRUE(wheel->Owner().CompareTag("Wheel"));
    EXPECT_EQ(wheel->Owner().Layer(), engine::LayerMask::NameToLayer("Wheel"));
    const auto* tyre = wheel->Owner().GetComponent<engine::BoxCollider>();
    ASSERT_NE(tyre, nullptr);
    EXPECT_TRUE(tyre->IsTrigger());
    // It reaches the ground under the standing car, which is where the regions lie.
    EXPECT_LT(tyre->WorldBounds().Min().y, 0.0f);
    EXPECT_GT(tyre->WorldBounds().Min().y, -0.2f);
  }
}

TEST(TrainingCar, TheTyreBoxesMeetGroundRegionsAndLeaveTheDrivingAsItWas) {
  std::set<std::string> met;
  const std::vector<engine::Vector3> with = Drive(true, &met);
  const std::vector<engine::Vector3> without = Drive(false, nullptr);
  ASSERT_GT(with[with.size() - 2].z, 6.0f) << "the car drove over the plate";
  EXPECT_EQ(met, (std::set<std::string>{"WheelFL", "WheelFR", "WheelRL", "WheelRR"}))
      << "every tyre crossed the plate";
  ASSERT_EQ(with.size(), without.size());
  for (std::size_t i = 0; i < with.size(); ++i) {
    ASSERT_EQ(with[i], without[i]) << "frame " << i / 2 << (i % 2 == 0 ? " position" : " heading");
  }
}
