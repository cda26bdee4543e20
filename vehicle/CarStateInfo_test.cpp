/*
 * Checks the car facade against a small rig: its readings with no car bound, the thresholds behind
 * its derived states, the points and box it takes from the car, and the change between a locked
 * and a player-driven car. Each test builds its own CarTestRig, writes straight into the
 * drivetrain's record or the player's input holder, and reads the result back through the facade.
 * A fake lamp component is linked in where a test has to set or watch lamp state. The hand-over
 * and rebinding tests call StartAndSettle before they check anything.
 */
#include "vehicle/CarStateInfo.h"

#include <gtest/gtest.h>

#include "vehicle/BrakeCarController.h"
#include "vehicle/CarLamps.h"
#include "vehicle/Setup.h"
#include "vehicle/SoundController.h"
#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;
using vehicle_testing::RigOptions;

namespace {

// Derives from Component as well as CarLamps because ComponentLink stores a component and reaches
// the interface by dynamic_cast; without both bases the link would be null. The reset counter lets
// a test see how often an unlock reached the lamps.
class FakeLamps : public engine::Component, public CarLamps {
 public:
  LampStates& States() override { return states; }
  // Carries over the near-light flag alone; the other lamp states stay as they are.
  void CopyStateFrom(CarLamps& previous) override { states.nearLightsOn = previous.States().nearLightsOn; }
  void NotifyAxisReset() override { ++axis_resets; }
  void SetMuteAudios(bool mute) override { muted = mute; }

  LampStates states;
  int axis_resets = 0;
  bool muted = false;
};

TEST(CarStateInfo, ValuesWithoutACar) {
  CarTestRig rig(RigOptions{.with_car = false});
  const CarStateInfo& facade = *rig.facade;
  // Without a car the inputs and the gear read -100, so a caller can tell them from a real 0,
  // while the speeds, the rpm and the clutch point read plain 0.
  EXPECT_FLOAT_EQ(facade.StateClutchInput(), -100.0f);
  EXPECT_FLOAT_EQ(facade.StateBrakeInput(), -100.0f);
  EXPECT_EQ(facade.StateGearInput(), -100);
  EXPECT_FLOAT_EQ(facade.StateSteerAngle(), -100.0f);
  EXPECT_FLOAT_EQ(facade.StateSteerInput(), -100.0f);
  EXPECT_FLOAT_EQ(facade.StateThrottleInput(), -100.0f);
  EXPECT_FLOAT_EQ(facade.StateHandbrakeFloat(), -100.0f);
  EXPECT_EQ(facade.StateGear(), -100);
  EXPECT_FLOAT_EQ(facade.StateVeloKMh(), 0.0f);
  EXPECT_FLOAT_EQ(facade.StateVeloMs(), 0.0f);
  EXPECT_FLOAT_EQ(facade.StateRPM(), 0.0f);
  EXPECT_FLOAT_EQ(facade.ClutchPoint(), 0.0f);
  EXPECT_EQ(facade.StateAutoGear(), 3);
  EXPECT_EQ(facade.ControllerType(), Controller::lockaxis);
  EXPECT_FALSE(facade.StateEngine());
  EXPECT_FALSE(facade.StateCarHorn());
  EXPECT_EQ(facade.WiperLevel(), 0);
  EXPECT_EQ(facade.DynamicsController(), "Null");
  EXPECT_FLOAT_EQ(facade.MaxSteeringAngle(), 540.0f);
  EXPECT_EQ(facade.BodyForward(), engine::Vector3::kForward);
  // The facade is reachable through Instance even with no car bound.
  EXPECT_EQ(CarStateInfo::Instance.Get(), rig.facade);
  // No lamp controller: the lamps read as off instead of dereferencing nothing.
  EXPECT_TRUE(facade.BeltStateOff());
  EXPECT_TRUE(facade.AllLightsOff());
  EXPECT_FALSE(facade.CautionLightOn());
}

TEST(CarStateInfo, SpeedHandbrakeAndLampGates) {
  CarTestRig rig;
  CarStateInfo& facade = *rig.facade;
  auto& lamps = rig.car->AddComponent<FakeLamps>();
  facade.lightsController = ComponentLink<CarLamps>(&lamps);
  auto& state = rig.drivetrain->engine_inout;

  struct SpeedCase {
    float velo;
    bool running;
    float ms;
  };
  // The m/s reading is gated: 0.0005 still reads 0 and 0.0006 passes, and a stopped engine or a
  // negative speed also gives 0. The km/h reading has no such gate, so 3 m/s with the engine off
  // reads 10.8 and -1 m/s reads -3.6.
  for (const SpeedCase& c : {SpeedCase{0.0005f, true, 0.0f}, SpeedCase{0.0006f, true, 0.0006f},
                             SpeedCase{3.0f, false, 0.0f}, SpeedCase{-1.0f, true, 0.0f}}) {
    state.velo = c.velo;
    state.enginePowerOn = c.running ? 1 : 0;
    EXPECT_FLOAT_EQ(facade.StateVeloMs(), c.ms) << c.velo;
    EXPECT_FLOAT_EQ(facade.StateVeloKMh(), c.velo * 3.6f) << c.velo;
  }

  // The handbrake counts as on strictly above one half, so 0.5 is still off.
  rig.player->handbrakeInput = 0.5f;
  EXPECT_FALSE(facade.StateHandbrake());
  rig.player->handbrakeInput = 0.51f;
  EXPECT_TRUE(facade.StateHandbrake());

  lamps.states.cautionLightOn = true;
  EXPECT_TRUE(facade.AllLightsOff());  // the caution lamp does not count
  lamps.states.cautionLightOn = false;
  // The wiper takes part in this reading too: level 1 is enough to make it false while the lamps
  // are out.
  rig.player->wiper_level = 1;
  EXPECT_FALSE(facade.AllLightsOff());
  rig.player->wiper_level = 0;
  lamps.states.fogLightsOn = true;
  EXPECT_FALSE(facade.AllLightsOff());
  // The setter stores the inverse: belt-off false becomes belt_safety true.
  facade.SetBeltStateOff(false);
  EXPECT_TRUE(lamps.states.belt_safety);
  EXPECT_FALSE(facade.BeltStateOff());
  // The lamp state's own caution flag was cleared above, so this reading comes from the driver's
  // input.
  rig.player->lightsInput.cautionLightInput = true;
  EXPECT_TRUE(facade.CautionLightOn());

  // Steering angle scales with the steering-wheel model; without one it reads 0 degrees.
  rig.player->steering = 0.5f;
  EXPECT_FLOAT_EQ(facade.StateSteerAngle(), 0.0f);
}

TEST(CarStateInfo, ReferencePointsAndBodyBox) {
  CarTestRig rig;
  const CarStateInfo& facade = *rig.facade;
  const ::Setup& setup = *rig.car->GetComponent<::Setup>();
  EXPECT_EQ(facade.FrontPoint(), setup.FrontPos->Position());
  EXPECT_EQ(facade.RRWPoint(), setup.RRWheelPos->Position());
  EXPECT_EQ(facade.driverEye(), setup.drive_look_point->Position());
  // Centre and direction are compared within a tolerance, unlike the reference points above, which
  // must match exactly.
  const AnyBounds box = facade.BodyBounds();
  EXPECT_TRUE(engine::Vector3::Approximately(box.Center(), setup.body_collider->WorldBounds().center, 1e-4f));
  EXPECT_TRUE(engine::Vector3::Approximately(box.Forward(), rig.car->GetTransform().Forward(), 1e-5f));
  EXPECT_EQ(facade.BodyForward(), rig.car->GetTransform().Forward());
}

TEST(CarStateInfo, EngineSwitchOnlyActsOnAChange) {
  CarTestRig rig;
  CarStateInfo& facade = *rig.facade;
  // The speed of 0.7 is the marker: it must survive switching off an engine that is already off,
  // and the real change from on to off clears it.
  rig.drivetrain->engine_inout.velo = 0.7f;
  facade.SetStateEngine(false);  // already off
  EXPECT_FLOAT_EQ(rig.drivetrain->engine_inout.velo, 0.7f);
  facade.SetStateEngine(true);
  EXPECT_TRUE(facade.StateEngine());
  facade.SetStateEngine(false);
  EXPECT_FALSE(facade.StateEngine());
  EXPECT_FLOAT_EQ(rig.drivetrain->engine_inout.velo, 0.0f);
}

TEST(CarStateInfo, TakingAndGivingBackTheCar) {
  CarTestRig rig;
  CarStateInfo& facade = *rig.facade;
  auto& lamps = rig.car->AddComponent<FakeLamps>();
  facade.lightsController = ComponentLink<CarLamps>(&lamps);
  auto* sound = rig.car->GetComponent<SoundController>();
  auto* brake_holder = rig.car->GetComponent<BrakeCarController>();
  rig.StartAndSettle();

  EXPECT_TRUE(facade.StateCarOtherInput());
  EXPECT_TRUE(sound->mute());
  EXPECT_FALSE(facade.StateEngine());
  EXPECT_EQ(facade.DynamicsController(), "lockaxis");
  // Taking the car makes the brake controller the active input holder; the player's holder stays
  // on the car but may not operate it.
  EXPECT_EQ(facade.carController.Get(), brake_holder);
  EXPECT_TRUE(rig.player->prohibitOperating);

  // Already taken: only the sound is muted again.
  sound->SetMute(false);
  // Started by hand to show that a second take leaves the engine running, where the first take
  // left it off.
  facade.SetStateEngine(true);
  EXPECT_TRUE(facade.StateCarOtherInput());
  EXPECT_TRUE(sound->mute());
  EXPECT_TRUE(facade.StateEngine());
  facade.SetStateEngine(false);

  struct Case {
    float stick;
    bool engine;
  };
  // Gear input 1 lets the unlock start the engine, gear input 2 leaves it off. Each round takes
  // the car first, so that the unlock has a locked car to release.
  for (const Case& c : {Case{1.0f, true}, Case{2.0f, false}}) {
    SCOPED_TRACE(c.stick);
    facade.StateCarOtherInput();
    rig.player->gearInput = static_cast<int>(c.stick);
    EXPECT_TRUE(facade.StateCarUNLock(false));
    EXPECT_EQ(facade.StateEngine(), c.engine);
    EXPECT_EQ(facade.DynamicsController(), "axis");
    EXPECT_EQ(facade.carController.Get(), rig.player);
    EXPECT_FALSE(rig.player->prohibitOperating);
    EXPECT_FALSE(sound->mute());
    // Stopped at the end of a round so that the next round's reading comes from its own unlock.
    facade.SetStateEngine(false);
  }
  // One reset for each unlock out of the locked mode: two rounds, two resets.
  EXPECT_EQ(lamps.axis_resets, 2);

  // On a player-driven car the unlock only unmutes and frees the input.
  rig.player->LockCarInput(true);
  sound->SetMute(true);
  EXPECT_TRUE(facade.StateCarUNLock(true));
  EXPECT_FALSE(sound->mute());
  EXPECT_FALSE(rig.player->prohibitOperating);
  EXPECT_FALSE(facade.StateEngine());
}

TEST(CarStateInfo, RebindingCarriesGearEngineAndInputsOver) {
  CarTestRig rig;
  rig.StartAndSettle();
  // Gear 2 differs from the 1 that a set-up writes, so finding it on the other car shows that it
  // was carried over.
  rig.drivetrain->engine_inout.gear = 2;
  rig.player->clutchInput = 0.4f;
  engine::SceneObject& other = TrainingCar::Build({6.0f, 0.1f, 0.0f});
  other.GetComponent<::Setup>()->LoadSetup(false);  // set up already, so the binding keeps the gear
  rig.facade->Init(&other);
  auto* bridge = other.GetComponent<Drivetrain>();
  EXPECT_EQ(rig.facade->drivetrain.Get(), bridge);
  EXPECT_EQ(bridge->engine_inout.gear, 2);
  EXPECT_TRUE(bridge->EngineRunning());
  EXPECT_FLOAT_EQ(other.GetComponent<PlayerCarController>()->clutchInput, 0.4f);
  EXPECT_TRUE(bridge->hasSetup());
  rig.facade->Init(&other);  // the same car: nothing changes
  EXPECT_EQ(rig.facade->drivetrain.Get(), bridge);
  // A null object leaves the binding alone: the facade still refers to the last car.
  rig.facade->Init(nullptr);
  EXPECT_EQ(rig.facade->SelectCar.Get(), &other);
}

}  // namespace
