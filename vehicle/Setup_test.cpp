/*
 * Feeds parameter text to Setup and checks what arrives in the drivetrain, wheels, mirrors and
 * clutch of a training car. The fixture resets the shared VehicleContext and builds a new car for
 * each of its tests. Apply hands the text straight to ApplySetupText, past the choice of a file,
 * while the load tests go through LoadSetup, which depends on the context. Several Apply calls
 * within one test work on the same car, so later ones start from what earlier ones left.
 */
#include "vehicle/Setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicle/CarControllerTransmit.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/MirrorAlignTarget.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/Wheel.h"

namespace {

// Takes the place of the mirror's align component and keeps the last angle it was given, so that a
// test can read what Setup sent.
class RecordingAlign : public engine::Component, public MirrorAlignTarget {
 public:
  void SetAlignAngle(float align_deg) override { align = align_deg; }
  float align = 0.0f;
};

class SetupFileTest : public ::testing::Test {
 protected:
  SetupFileTest() {
    // The context is shared by the whole process, so a subject_type or vehicle_id set by an
    // earlier test would otherwise carry over. The reset comes before the car is built.
    VehicleContext::Current() = VehicleContext{};
    InputMapping::autoClutch = false;  // a rig run earlier may have left it on
    car = &TrainingCar::Build();
    setup = car->GetComponent<::Setup>();
    drivetrain = car->GetComponent<Drivetrain>();
    world.Step();
  }

  void Apply(const std::string& text) { setup->ApplySetupText(SetupText(text, "test.txt")); }
  driving::EngineParam& Param() { return drivetrain->engine_param; }

  // As a member it is constructed before the constructor body builds the car. The plain pointers
  // below own nothing.
  engine::World world;
  engine::SceneObject* car = nullptr;
  ::Setup* setup = nullptr;
  Drivetrain* drivetrain = nullptr;
};

TEST_F(SetupFileTest, EngineAndTransmissionRules) {
  engine::LogCapture capture;
  Apply(
      "[engine]\n#maxPower=90\nmaxTorque=150 # N m\nmaxRPM=6000\nstallRPM=300\nrevLimiterTime=0.5\n"
      "[transmission]\nminRPM=700\ntransmissionType=RWD\ngears=5\ngear-ratio-r=-1\ngear-ratio-1=1\n"
      "gear-ratio-6=1\nfinalDriveRatio=4.5\n");
  EXPECT_FLOAT_EQ(Param().minRPM, 700.0f);   // searched from the section onward
  EXPECT_FLOAT_EQ(Param().maxPower, 80.0f);  // commented out: the template's
  EXPECT_FLOAT_EQ(Param().maxTorque, 150.0f);
  // The file's maxRPM, revLimiterTime and finalDriveRatio do not reach the engine in this case: it
  // asks for 6000, 0.5 and 4.5, and 3200, 0 and 3.5 are expected.
  EXPECT_FLOAT_EQ(Param().maxRPM, 3200.0f);
  EXPECT_FLOAT_EQ(Param().rpmThreshold, 120.0f);
  EXPECT_FLOAT_EQ(Param().revLimiterTime, 0.0f);
  EXPECT_FLOAT_EQ(Param().finalDriveRatio, 3.5f);
  EXPECT_EQ(drivetrain->transmission, Transmissions::RWD);
  // Five forward gears plus reverse and neutral make 7 slots: reverse is 0, neutral 1, first gear
  // 2. gear-ratio-6 would be slot 7, past the end, and has no effect. The file's -1 and 1 are not
  // used as ratios themselves; slots 0 and 2 are expected to hold -6.6 and 6.6.
  EXPECT_EQ(drivetrain->GearCount(), 7);
  const float expected[] = {-6.6f, 0.0f, 6.6f, 0.0f, 0.0f, 0.0f, 0.0f};  // gears reset, two ratios given
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(Param().gearRatios[i], expected[i]) << "ratio " << i;
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SetupFileTest, TransmissionTypeIsComparedExactly) {
  // Value does not trim, so " RWD" with its leading blank matches no type and the car keeps FWD.
  Apply("[transmission]\ntransmissionType= RWD\n");
  EXPECT_EQ(drivetrain->transmission, Transmissions::FWD);
  Apply("[transmission]\ntransmissionType=AWD\n");
  EXPECT_EQ(drivetrain->transmission, Transmissions::AWD);
}

TEST_F(SetupFileTest, AutomaticRatiosDependOnTheBeginnerLessons) {
  Apply("[transmission]\nautomatic=true\n");
  EXPECT_FLOAT_EQ(Param().maxRPM, 5230.0f);
  EXPECT_FLOAT_EQ(Param().gearRatios[2], 2.46f);
  // The same text now gives other ratios and a lower maxRPM, because the context is consulted
  // again on the second call.
  VehicleContext::Current().subject_type = 1;
  Apply("[transmission]\nautomatic=true\n");
  EXPECT_FLOAT_EQ(Param().maxRPM, 2800.0f);
  EXPECT_FLOAT_EQ(Param().gearRatios[0], -6.46f);
  EXPECT_FLOAT_EQ(Param().gearRatios[3], 5.44f);
}

TEST_F(SetupFileTest, GearCountIsBoundedAndAShortListIsSentPadded) {
  engine::LogCapture capture;
  // Nine forward gears would need 11 slots with reverse and neutral; the entry is logged and the
  // count is 7 afterwards.
  Apply("[transmission]\ngears=9\n");
  EXPECT_EQ(drivetrain->GearCount(), 7);
  EXPECT_TRUE(capture.Contains("\"gears\" = 9"));

  // gears=2 gives 4 slots, with second gear in slot 3. gear-ratio-3 would belong in slot 4, which
  // must stay zero like the rest of the padding.
  Apply("[transmission]\ngears=2\ngear-ratio-r=1\ngear-ratio-1=1\ngear-ratio-2=1\ngear-ratio-3=1\n");
  ASSERT_EQ(drivetrain->GearCount(), 4);
  drivetrain->SetupEngine(true);
  ASSERT_TRUE(drivetrain->hasSetup());
  EXPECT_EQ(drivetrain->neutral, 1);
  EXPECT_EQ(drivetrain->first, 2);
  EXPECT_FLOAT_EQ(Param().gearRatios[3], 5.1f);
  for (int i = 4; i < 7; ++i) EXPECT_FLOAT_EQ(Param().gearRatios[i], 0.0f);
  // The last valid ratio, not a padding zero.
  EXPECT_FLOAT_EQ(drivetrain->maxGearRatio, 5.1f * Param().finalDriveRatio);
}

TEST_F(SetupFileTest, BadEntriesAreSkippedWithAWarningAndTheLoadFinishes) {
  engine::LogCapture capture;
  const float mass = drivetrain->GetComponent<engine::Rigidbody>()->Mass();
  // minRPM stands between two unreadable entries, so its arrival at 750 shows that reading goes on
  // after a bad one.
  Apply("[body]\nweight=heavy\n[engine]\nminRPM=750\ncanStall=maybe\n[tires-frontAxle]\ntireType=slick\n");
  EXPECT_FLOAT_EQ(drivetrain->GetComponent<engine::Rigidbody>()->Mass(), mass);
  EXPECT_FLOAT_EQ(Param().minRPM, 750.0f);
  EXPECT_EQ(Param().canStall, 1);
  EXPECT_TRUE(capture.Contains("\"weight\""));
  EXPECT_TRUE(capture.Contains("\"canStall\""));
  EXPECT_TRUE(capture.Contains("Car: tire type \"slick\" in setup file \"test.txt\" doesn't exist"));
  EXPECT_EQ(drivetrain->vehicle_axles.frontAxle.axleParam.tireType, driving::DRIVING_TIRE_TOURING_FRONT);
}

TEST_F(SetupFileTest, ClutchPointAndCurve) {
  auto* player = car->GetComponent<PlayerCarController>();
  Apply("[axisController]\nClutchPoint=soft\n");
  EXPECT_FLOAT_EQ(setup->initClutchPoint, 0.675f);
  EXPECT_FLOAT_EQ(drivetrain->engine_inout.clutchPoint, 0.675f);
  // Blanks are accepted here, unlike in transmissionType, because the entry is read as a number.
  Apply("[axisController]\nClutchPoint= 0.6 \n");
  EXPECT_FLOAT_EQ(drivetrain->engine_inout.clutchPoint, 0.6f);

  // Three complete keys need twelve entries; this text holds eleven and lacks ClutchCurve-otan-2.
  const std::string curve =
      "[axisController]\nClutchCurveValueNumber=3\n"
      "ClutchCurve-time-0=0\nClutchCurve-value-0=0\nClutchCurve-itan-0=0\nClutchCurve-otan-0=0\n"
      "ClutchCurve-time-1=0.5\nClutchCurve-value-1=0.2\nClutchCurve-itan-1=0\nClutchCurve-otan-1=0\n"
      "ClutchCurve-time-2=1\nClutchCurve-value-2=1\nClutchCurve-itan-2=0\n";
  Apply(curve);  // the last out-tangent is missing: the curve stays
  EXPECT_EQ(player->clutchCurve.Keys().size(), 2u);
  Apply(curve + "ClutchCurve-otan-2=0\n");
  ASSERT_EQ(player->clutchCurve.Keys().size(), 3u);
  // 0.5 is the time of the middle key, so the curve gives that key's value, 0.2, whatever the
  // tangents are.
  EXPECT_FLOAT_EQ(player->clutchCurve.Evaluate(0.5f), 0.2f);

  engine::LogCapture capture;
  // A count this large is refused with a warning, and the three keys from the previous call stay.
  Apply("[axisController]\nClutchCurveValueNumber=100000\n");
  EXPECT_EQ(player->clutchCurve.Keys().size(), 3u);
  EXPECT_TRUE(capture.Contains("ClutchCurveValueNumber"));
}

TEST_F(SetupFileTest, SurfacesControllerTypeAndWheels) {
  // The section name selects materials by surface type, so slot 1 is made grass first. Slot 0
  // keeps its grip of 1 and shows that other surfaces are left alone.
  drivetrain->physicMaterials[1].surfaceType = SurfaceType::grass;
  Apply(
      "[physicMaterials-grass]\ngrip=0.7\nisSkidSmoke=false\n[controllerType]\ncontroller=External\n"
      "[wheels-rearAxle-right]\nradius=0.31\n");
  EXPECT_FLOAT_EQ(drivetrain->physicMaterials[1].grip, 0.7f);
  EXPECT_FALSE(drivetrain->physicMaterials[1].isSkidSmoke);
  EXPECT_FLOAT_EQ(drivetrain->physicMaterials[0].grip, 1.0f);
  EXPECT_EQ(drivetrain->controller, Controller::transmit);
  EXPECT_FLOAT_EQ(drivetrain->vehicle_axles.rearAxle.rightWheel->wheel_param.radius, 0.31f);
  EXPECT_FLOAT_EQ(drivetrain->vehicle_axles.rearAxle.leftWheel->wheel_param.radius, 0.3f);
}

TEST_F(SetupFileTest, MirrorsAreReadAndAppliedOnlyWhenTheirSectionExists) {
  engine::SceneObject& mirror = engine::SceneObject::Create("LeftMirror", car->GetTransform());
  auto& camera = mirror.AddComponent<engine::Camera>();
  auto& align = mirror.AddComponent<RecordingAlign>();
  setup->leftMirror = &mirror.GetTransform();
  mirror.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});

  // Only the right mirror has a section here, so the left one must keep the position set above.
  Apply("[right-mirror]\nFov=30\n");
  EXPECT_EQ(mirror.GetTransform().LocalPosition(), engine::Vector3(1.0f, 2.0f, 3.0f));

  VehicleContext::Current().subject3_scene = true;
  // With subject3_scene set, the "-s3" section wins, so Fov is 25 and not 30.
  Apply("[left-mirror]\nFov=30\n[left-mirror-s3]\nFov=25\nAlign=x\nPosition=0,0.1,0\nRotation=0,10,0\n");
  EXPECT_FLOAT_EQ(camera.FieldOfView(), 25.0f);
  EXPECT_FLOAT_EQ(align.align, setup->initLeftData.align);  // unreadable: the default
  // Position is an offset from the default in initLeftData, not from where the mirror stands: the
  // result is 0.1 above the default, and the 1, 2, 3 set earlier no longer matters.
  const engine::Vector3 expected = setup->initLeftData.position + engine::Vector3(0.0f, 0.1f, 0.0f);
  EXPECT_TRUE(engine::Vector3::Approximately(mirror.GetTransform().LocalPosition(), expected, 1e-4f));
}

TEST_F(SetupFileTest, LoadPrefersThePackageOverrideAndAlwaysSetsTheCarUp) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const auto package =
      std::filesystem::temp_directory_path() / ("df_vehicle_setup_test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(package / "InputTxt" / "trainer_manual");
  // The temporary stream closes at the end of this statement, so the text is written out before
  // LoadSetup reads it.
  std::ofstream(package / "InputTxt" / "trainer_manual" / "trainer_manual.txt") << "[engine]\nminRPM=650\n";
  VehicleContext& context = VehicleContext::Current();
  context.downloaded_package = package;
  setup->LoadSetup(false);
  EXPECT_TRUE(setup->hasLoaded);
  EXPECT_TRUE(drivetrain->hasSetup());
  EXPECT_FLOAT_EQ(Param().minRPM, 650.0f);
  EXPECT_NE(setup->currentFilePath.find("trainer_manual.txt"), std::string::npos);

  // Without force a second load does nothing; with force, the vehicle's own file is read
  // once the override is gone.
  std::filesystem::remove_all(package);
  setup->LoadSetup(false);
  EXPECT_FLOAT_EQ(Param().minRPM, 650.0f);
  setup->LoadSetup(true);
  EXPECT_FLOAT_EQ(Param().minRPM, 800.0f);
  EXPECT_EQ(setup->currentFilePath, "manual_gear.txt");
}

TEST_F(SetupFileTest, NothingLoadsWhileTheVehicleBundleIsMissing) {
  // Even a forced load must stop before the drivetrain is set up, so hasSetup stays false as well.
  VehicleContext::Current().vehicle_bundle_loaded = false;
  setup->LoadSetup(true);
  EXPECT_FALSE(setup->hasLoaded);
  EXPECT_FALSE(drivetrain->hasSetup());
}

TEST(VehicleContextText, NamesThatLeaveTheVehicleFolderAreRefused) {
  engine::World world;
  VehicleContext& context = VehicleContext::Current();
  engine::LogCapture capture;
  EXPECT_TRUE(context.VehicleText("manual_gear.txt").has_value());
  EXPECT_FALSE(context.VehicleText("../20001/manual_gear.txt").has_value());
  // The file name is the one accepted above; now the id climbs out of the folder, so the check has
  // to cover both.
  context.vehicle_id = "../..";
  EXPECT_FALSE(context.VehicleText("manual_gear.txt").has_value());
  EXPECT_TRUE(capture.Contains("refused"));
}

}  // namespace
