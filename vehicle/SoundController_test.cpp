#include "vehicle/SoundController.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "vehicle/CarLamps.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/TrainingCar.h"

namespace {

SoundController::Clip Tone(const char* name) {
  return engine::AudioClip::Create(name, 1, 1000, std::vector<float>(1000, 0.1f));
}

class CountingLamps : public engine::Component, public CarLamps {
 public:
  LampStates& States() override { return states; }
  void CopyStateFrom(CarLamps&) override {}
  void NotifyAxisReset() override {}
  void SetMuteAudios(bool mute) override {
    ++calls;
    muted = mute;
  }
  LampStates states;
  int calls = 0;
  bool muted = false;
};

// A car whose record only the test writes (never set up), with every clip present.
struct SoundRig {
  SoundRig() {
    {
      engine::World::DeferActivation defer(world);
      car = &TrainingCar::Build({0.0f, 30.0f, 0.0f});
      sound = car->GetComponent<SoundController>();
      for (SoundController::Clip* clip : {&sound->engineThrottle, &sound->engineNoThrottle,
                                          &sound->transmission, &sound->shiftTrigger, &sound->wind}) {
        *clip = Tone("tone");
      }
      lamps = &car->AddComponent<CountingLamps>();
    }
    drivetrain = car->GetComponent<Drivetrain>();
    drivetrain->maxGearRatio = 6.65f;
    world.Step();
  }

  engine::World world;
  engine::SceneObject* car = nullptr;
  SoundController* sound = nullptr;
  Drivetrain* drivetrain = nullptr;
  CountingLamps* lamps = nullptr;
};

TEST(SoundController, EngineLayersFollowRpmAndThrottle) {
  SoundRig rig;
  auto& state = rig.drivetrain->engine_inout;
  state.rpm = rig.drivetrain->engine_param.maxRPM / 2.0f;
  state.throttleInput = 0.0f;
  rig.world.Step();
  EXPECT_NEAR(rig.sound->engineNoThrottleSource->Volume(), 0.35f, 1e-5f);
  EXPECT_NEAR(rig.sound->engineNoThrottleSource->Pitch(), 1.5f, 1e-5f);
  EXPECT_NEAR(rig.sound->engineThrottleSource->Volume(), 0.175f, 1e-5f);
  state.throttleInput = 1.0f;
  rig.world.Step();
  EXPECT_NEAR(rig.sound->engineNoThrottleSource->Volume(), 0.0f, 1e-5f);
  EXPECT_NEAR(rig.sound->engineThrottleSource->Volume(), 0.525f, 1e-5f);
  EXPECT_TRUE(rig.sound->engineThrottleSource->IsPlaying());
}

TEST(SoundController, GearboxWhineShiftAndWind) {
  SoundRig rig;
  auto& state = rig.drivetrain->engine_inout;
  state.ratio = 6.65f;
  state.clutchPos = 0.0f;  // disengaged: silent
  state.differentialSpeed = 100.0f;
  rig.world.Step();
  EXPECT_FLOAT_EQ(rig.sound->transmissionSource->Volume(), 0.0f);
  state.clutchPos = 1.0f;
  state.throttleInput = 1.0f;
  rig.world.Step();
  EXPECT_NEAR(rig.sound->transmissionSource->Volume(), 0.5f, 1e-5f);
  EXPECT_NEAR(rig.sound->transmissionSource->Pitch(), 1.0f, 1e-5f);

  state.shiftTriggered = 1;
  rig.world.Step();
  EXPECT_EQ(state.shiftTriggered, 0);
  EXPECT_EQ(state.soundPlayed, 1);
  EXPECT_TRUE(rig.sound->shiftTriggerSource->IsPlaying());

  state.velo = 100.0f;
  rig.world.Step();
  EXPECT_NEAR(rig.sound->windSource->Volume(), 0.6f, 1e-5f);
}

TEST(SoundController, MuteTouchesTheSourcesOncePerChange) {
  SoundRig rig;
  rig.sound->SetMute(true);
  rig.sound->SetMute(true);
  EXPECT_EQ(rig.lamps->calls, 1);
  for (const auto& source : rig.sound->cached_audios) EXPECT_TRUE(source->Mute());
  // Muted: no updates.
  rig.drivetrain->engine_inout.rpm = 1000.0f;
  rig.world.Step();
  EXPECT_FLOAT_EQ(rig.sound->engineNoThrottleSource->Volume(), 0.0f);
  rig.sound->SetMute(false);
  EXPECT_EQ(rig.lamps->calls, 2);
  EXPECT_FALSE(rig.lamps->muted);
  EXPECT_FALSE(rig.sound->windSource->Mute());

  // Disabling drops the sources; enabling makes them again.
  const std::size_t count = rig.sound->cached_audios.size();
  rig.sound->SetEnabled(false);
  EXPECT_TRUE(rig.sound->cached_audios.empty());
  rig.sound->SetEnabled(true);
  EXPECT_EQ(rig.sound->cached_audios.size(), count);
}

}  // namespace
