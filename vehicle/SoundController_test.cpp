/*
 * Checks which sources play, and at what volume and pitch, for given engine, wheel, key, horn and
 * contact values. A test builds a SoundRig, writes into the car's state records by hand, advances
 * the world and reads the sources; collisions go straight to the hooks through CollisionHooks
 * instead. Since the bridge is never set up, the values a test writes stand from step to step
 * until the test changes them or, as with the shift flags, the controller writes back. Expected
 * volumes are worked out from the header's default settings, so changing a default there changes
 * the numbers here.
 */
#include "vehicle/SoundController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "vehicle/CarController.h"
#include "vehicle/CarLamps.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/Wheel.h"

namespace {

// One second of a constant 0.1 signal: 1000 samples on one channel at 1000 Hz. The horn and stall
// tests depend on this length: at 0.02 s a step, 50 steps play it once.
SoundController::Clip Tone(const char* name) {
  return engine::AudioClip::Create(name, 1, 1000, std::vector<float>(1000, 0.1f));
}

// Lamps that only record the mute call. The count tells a repeated call from a single one, which
// the flag alone could not.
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
      // Holds back the component hooks until the block ends. The sources are made when the
      // controller is enabled, so the clips have to be assigned before that; Build's own deferral
      // ends too early for it.
      engine::World::DeferActivation defer(world);
      InputMapping::autoClutch = false;  // a rig run earlier may have left it on
      car = &TrainingCar::Build({0.0f, 30.0f, 0.0f});
      sound = car->GetComponent<SoundController>();
      for (SoundController::Clip* clip :
           {&sound->engineThrottle, &sound->engineNoThrottle, &sound->transmission, &sound->shiftTrigger,
            &sound->wind, &sound->startEngine, &sound->stallCar, &sound->hornClip, &sound->skid,
            &sound->rollingNoiseGrass, &sound->rollingNoiseSand, &sound->rollingNoiseOffroad,
            &sound->scrapeNoise, &sound->crashHiSpeed, &sound->crashLowSpeed}) {
        *clip = Tone("tone");  // one clip each, so a source's clip tells which one it took
      }
      // Added inside the block, so that the lamps are already on the car when the controller's
      // first hook runs.
      lamps = &car->AddComponent<CountingLamps>();
    }
    drivetrain = car->GetComponent<Drivetrain>();
    // Written by hand because no set-up runs here. The gearbox test uses the same 6.65 as its
    // current ratio, which puts the whine at its full set volume.
    drivetrain->maxGearRatio = 6.65f;
    world.Step();
    // The bridge sets this link, so it is read only after the hooks and one whole step have run.
    holder = sound->carController.Get();
  }

  // Returns the wheel's live record, so a write here is what the next step reads. An index past
  // the last wheel throws.
  driving::WheelInout& Slot(std::size_t k) { return drivetrain->allWheels.at(k)->wheel_inout; }

  // Exists before the constructor body runs, which TrainingCar::Build needs because it takes the
  // current world. The pointers below own nothing and are valid only as long as this world.
  engine::World world;
  engine::SceneObject* car = nullptr;
  SoundController* sound = nullptr;
  Drivetrain* drivetrain = nullptr;
  CountingLamps* lamps = nullptr;
  CarController* holder = nullptr;  // never runs its frame: the bridge is not set up
};

// The collision hooks as the physics engine calls them.
struct CollisionHooks : SoundController {
  // The hooks are protected, so a direct call on s would not compile. Naming them through the
  // derived struct is allowed, and the resulting pointer has the type of a SoundController member,
  // so it can be called on any controller.
  static void Enter(SoundController& s, const engine::Collision& c) {
    (s.*(&CollisionHooks::OnCollisionEnter))(c);
  }
  static void Stay(SoundController& s, const engine::Collision& c) {
    (s.*(&CollisionHooks::OnCollisionStay))(c);
  }
  static void Exit(SoundController& s, const engine::Collision& c) {
    (s.*(&CollisionHooks::OnCollisionExit))(c);
  }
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
  // Only the clutch and throttle change here; the ratio and differential speed keep their values
  // from the silent step.
  state.clutchPos = 1.0f;
  state.throttleInput = 1.0f;
  rig.world.Step();
  EXPECT_NEAR(rig.sound->transmissionSource->Volume(), 0.5f, 1e-5f);
  EXPECT_NEAR(rig.sound->transmissionSource->Pitch(), 1.0f, 1e-5f);

  // The shift flag is a one-time request: the controller clears it and sets soundPlayed in the
  // same step, so one shift does not start the clip again on later steps.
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
  // The layer was silent before muting, so a volume still at 0 after the engine speed rises shows
  // that the update was skipped.
  rig.world.Step();
  EXPECT_FLOAT_EQ(rig.sound->engineNoThrottleSource->Volume(), 0.0f);
  rig.sound->SetMute(false);
  EXPECT_EQ(rig.lamps->calls, 2);
  EXPECT_FALSE(rig.lamps->muted);
  EXPECT_FALSE(rig.sound->windSource->Mute());

  // Disabling drops the sources; enabling makes them again.
  const std::size_t count = rig.sound->cached_audios.size();
  // Compares counts, not sources, since enabling creates new objects. A larger count would mean
  // that leftovers of the first set were kept.
  rig.sound->SetEnabled(false);
  EXPECT_TRUE(rig.sound->cached_audios.empty());
  rig.sound->SetEnabled(true);
  EXPECT_EQ(rig.sound->cached_audios.size(), count);
}

TEST(SoundController, HornHoldsTheMiddleOfItsClipWhilePressed) {
  SoundRig rig;
  engine::AudioSource& horn = *rig.sound->hornSource;
  rig.holder->horn = true;
  rig.world.Step();
  ASSERT_TRUE(horn.IsPlaying());
  EXPECT_TRUE(horn.Loop());
  EXPECT_FLOAT_EQ(horn.Volume(), rig.sound->hornVolume);
  // Under 0.2 s now and at least 0.1 s on the following steps: the sound begins near the front of
  // the held section, past the clip's first tenth of a second.
  EXPECT_LT(horn.GetTime(), 0.2f);
  // Held three times the clip's length: it never reaches the clip's tail nor wraps to its start.
  float latest = 0.0f;
  for (int i = 0; i < 150; ++i) {
    rig.world.Step();
    ASSERT_TRUE(horn.IsPlaying());
    latest = std::max(latest, horn.GetTime());
    EXPECT_GE(horn.GetTime(), 0.1f);
  }
  // The bound is 0.75 s: playback has to turn back about 0.3 s before the end of the one-second
  // clip, and 0.05 s allows for overshooting by a step or two.
  EXPECT_LT(latest, 1.0f - 0.3f + 0.05f);
  rig.holder->horn = false;
  rig.world.Step();
  EXPECT_FALSE(horn.IsPlaying());
}

TEST(SoundController, StarterWhileTheKeyCranksAndTheStallClipWhenTheEngineDies) {
  SoundRig rig;
  auto& state = rig.drivetrain->engine_inout;
  engine::AudioSource& starter = *rig.sound->startEngineSource;
  engine::AudioSource& stop = *rig.sound->stopCarSource;
  rig.holder->startEngineInput = true;
  rig.world.Step();
  EXPECT_TRUE(starter.IsPlaying()) << "key held, engine off, below idle speed";
  // Power on and idle speed arrive together while the key is still held, so the starter has to
  // stop because the engine runs, not because the key was released.
  state.enginePowerOn = 1;
  state.rpm = rig.drivetrain->engine_param.minRPM;
  rig.world.Step();
  EXPECT_FALSE(starter.IsPlaying()) << "the engine caught";
  rig.holder->startEngineInput = false;
  rig.world.Step();
  // Raised by hand so that the 0 expected below can only come from the stall silencing the layer.
  rig.sound->engineThrottleSource->SetVolume(0.8f);
  state.enginePowerOn = 0;  // stalled
  rig.world.Step();
  EXPECT_EQ(stop.Clip(), rig.sound->stallCar);
  EXPECT_TRUE(stop.IsPlaying());
  EXPECT_FLOAT_EQ(rig.sound->engineThrottleSource->Volume(), 0.0f);
  EXPECT_FALSE(starter.IsPlaying());
  rig.world.Step();
  EXPECT_TRUE(stop.IsPlaying()) << "the key is released: the stall is still heard";
  // Longer than the 50 steps the clip lasts, so a source that does not loop has finished.
  for (int i = 0; i < 60; ++i) rig.world.Step();
  EXPECT_FALSE(stop.IsPlaying()) << "played once, to its end";
}

TEST(SoundController, SkidAndRollingNoiseFollowTheSurface) {
  struct SurfaceCase {
    SurfaceType surface;
    float slip;
    bool grounded;
    float skid;     // expected skid volume
    float rolling;  // expected rolling volume
    // The setting whose clip the rolling source must hold. Null leaves the clip unchecked, except
    // on oil, where the source must hold none.
    SoundController::Clip SoundController::*clip;
  };
  // slip 2 m/s and spin 10 rad/s: skid 2 x 0.00875, rolling 2 x 0.035 + 10 x 0.01.
  const SurfaceCase cases[] = {
      {SurfaceType::track, 2.0f, true, 0.0175f, 0.0f, nullptr},
      {SurfaceType::track, 1.0f, true, 0.0f, 0.0f, nullptr},  // skid at most 0.01: silent
      {SurfaceType::grass, 2.0f, true, 0.0f, 0.17f, &SoundController::rollingNoiseGrass},
      {SurfaceType::sand, 2.0f, true, 0.0f, 0.17f, &SoundController::rollingNoiseSand},
      {SurfaceType::offroad, 2.0f, true, 0.0f, 0.17f, &SoundController::rollingNoiseOffroad},
      {SurfaceType::offroad, 2.0f, false, 0.0f, 0.0f, &SoundController::rollingNoiseOffroad},
      {SurfaceType::oil, 2.0f, true, 0.0f, 0.0f, nullptr},
  };
  SoundRig rig;
  // One rig serves all cases, so each also checks that nothing lingers from the case before. Oil
  // comes after offroad and must take the clip away; an airborne wheel keeps its clip playing at
  // volume 0.
  for (const SurfaceCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "surface " << static_cast<int>(c.surface) << " slip " << c.slip
                                      << " grounded " << c.grounded);
    for (std::size_t k = 0; k < 4; ++k) {
      driving::WheelInout& slot = rig.Slot(k);
      slot.surfaceType = static_cast<std::int32_t>(c.surface);
      slot.slipVelo = k % 2 == 0 ? c.slip : -c.slip;  // either direction sounds the same
      slot.angularVelocity = 10.0f;
      slot.hitOnGround = c.grounded ? 1 : 0;
    }
    rig.world.Step();
    for (std::size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const engine::AudioSource& rolling = *rig.sound->rollingNoiseSource.at(k);
      EXPECT_NEAR(rig.sound->skidSource.at(k)->Volume(), c.skid, 1e-5f);
      EXPECT_NEAR(rolling.Volume(), c.rolling, 1e-5f);
      if (c.clip != nullptr) {
        EXPECT_EQ(rolling.Clip(), (*rig.sound).*c.clip);
        EXPECT_TRUE(rolling.IsPlaying());
      }
      if (c.surface == SurfaceType::oil) {
        EXPECT_EQ(rolling.Clip(), nullptr);
      }
    }
  }
}

TEST(SoundController, RimScrapeLoopsWhileAnyRimTouches) {
  SoundRig rig;
  engine::AudioSource& scrape = *rig.sound->scrapeNoiseSource;
  rig.Slot(0).rimScraping = 1;  // the first wheel only: the others must not end the loop
  rig.Slot(0).slipVelo = 10.0f;
  rig.Slot(0).angularVelocity = 20.0f;
  rig.world.Step();
  EXPECT_TRUE(rig.sound->rimScraping);
  EXPECT_TRUE(scrape.IsPlaying());
  EXPECT_TRUE(scrape.Loop());
  // 0.35 from slip plus 0.2 from spin gives 0.55, the same sum as for rolling noise.
  EXPECT_NEAR(scrape.Volume(), 10.0f * 0.035f + 20.0f * 0.01f, 1e-5f);
  // A contact ending while a rim scrapes leaves the scrape alone.
  engine::Collision ended;
  CollisionHooks::Exit(*rig.sound, ended);
  EXPECT_TRUE(scrape.Loop());
  rig.Slot(0).rimScraping = 0;
  rig.world.Step();
  EXPECT_FALSE(rig.sound->rimScraping);
  EXPECT_FALSE(scrape.Loop());
}

// The volumes are read without a world step after the impact, so the hooks themselves have to set
// them.
TEST(SoundController, CollisionSoundsByImpactSpeedAndAngle) {
  struct ImpactCase {
    const char* name;
    engine::Vector3 relative;  // against a contact normal of +Z
    bool wheel_collider;
    bool high_crash;
    float low_volume;    // 0: the low-speed crash stays silent
    float enter_scrape;  // scrape volume after the contact starts
    float stay_scrape;   // while touching
  };
  // Head-on at 12 m/s: f = 1, g = 1. Glancing at 3 m/s, 60 degrees off the normal: f = 0.3,
  // g = 0.5 + 0.3; scrape 3 x (1 - 0.5) (clamped to 1) on contact, 3 / 10 x 0.5 while touching.
  const ImpactCase cases[] = {
      {"head-on", {0.0f, 0.0f, -12.0f}, false, true, 0.7f, 0.0f, 0.0f},
      {"glancing", {2.598076f, 0.0f, -1.5f}, false, false, 0.3f * 0.8f * 0.7f, 1.0f, 0.15f},
      {"a wheel's own collider", {0.0f, 0.0f, -12.0f}, true, false, 0.0f, 0.0f, 0.0f},
  };
  for (const ImpactCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new car for each case, since a crash clip still playing from the case before would upset
    // the IsPlaying checks.
    SoundRig rig;
    engine::SceneObject& own = engine::SceneObject::Create("Part", rig.car->GetTransform());
    // The collision is judged by the layer of the car's own part in the contact, not by what it
    // hit.
    if (c.wheel_collider) own.SetLayer(engine::LayerMask::NameToLayer("Wheel"));
    engine::Collider& collider = own.AddComponent<engine::BoxCollider>();
    engine::ContactPoint contact;
    contact.normal = {0.0f, 0.0f, 1.0f};
    contact.this_collider = &collider;
    engine::Collision hit;
    hit.relative_velocity = c.relative;
    // The span only refers to contact, which therefore has to outlive hit.
    hit.contacts = std::span<const engine::ContactPoint>(&contact, 1);
    CollisionHooks::Enter(*rig.sound, hit);
    EXPECT_EQ(rig.sound->crashHiSpeedSource->IsPlaying(), c.high_crash);
    if (c.high_crash) {
      EXPECT_NEAR(rig.sound->crashHiSpeedSource->Volume(), 0.75f, 1e-5f);
    }
    // The two crash sounds do not exclude each other: the head-on case expects both, the glancing
    // one only the low-speed clip.
    EXPECT_EQ(rig.sound->crashLowSpeedSource->IsPlaying(), c.low_volume > 0.0f);
    if (c.low_volume > 0.0f) {
      EXPECT_NEAR(rig.sound->crashLowSpeedSource->Volume(), c.low_volume, 1e-5f);
    }
    if (c.wheel_collider) {
      EXPECT_FALSE(rig.sound->scrapeNoiseSource->IsPlaying());
      continue;
    }
    EXPECT_TRUE(rig.sound->scrapeNoiseSource->IsPlaying());
    // Head-on, 1 - |normal . direction| is 0, so the scrape source plays but is silent.
    EXPECT_NEAR(rig.sound->scrapeNoiseSource->Volume(), c.enter_scrape, 1e-5f);
    CollisionHooks::Stay(*rig.sound, hit);
    EXPECT_NEAR(rig.sound->scrapeNoiseSource->Volume(), c.stay_scrape, 1e-5f);
    EXPECT_TRUE(rig.sound->scrapeNoiseSource->Loop());
    // Carries no contact points, so the exit hook has to manage without them.
    engine::Collision ended;
    CollisionHooks::Exit(*rig.sound, ended);
    EXPECT_FLOAT_EQ(rig.sound->scrapeNoiseSource->Volume(), 0.0f);
    EXPECT_FALSE(rig.sound->scrapeNoiseSource->Loop());
  }
}

}  // namespace
