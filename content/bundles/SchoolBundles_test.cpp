// Our school's bundles as the teaching scenes load them, and the training car they carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hud/ActualCombatPanel.h"
#include "persistence/entities/PrefabItem.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "scene/SceneBundles.h"
#include "scene/StartupTestScene.h"
#include "subject3/S3TrafficLight.h"
#include "subject3/TrafficLightBundleFields.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/DashBoard.h"
#include "vehicle/Setup.h"
#include "vehicle/Wheel.h"
#include "vehicle/cameras/InvertCamera.h"
#include "vehicle/cameras/MirrorAlign.h"
#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;
using vehicle_testing::RigOptions;

namespace {

const std::filesystem::path kBundles = testtree::SchoolOut() / "StreamingAssets/AssetBuddles";

// Gives a test the component kinds and traffic light fields that the bundles' objects are built
// from, and resets the registry on both sides so registrations do not leak between tests.
class SchoolBundles : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::BundleComponentRegistry::Reset();
    SceneBundles::RegisterKinds();
    TrafficLightBundleFields::Register();
  }
  void TearDown() override { engine::BundleComponentRegistry::Reset(); }
};

// Lists regular files only, by bare name. The order of a directory walk is unspecified, so the
// names are sorted to let the caller compare them with a fixed list. A missing directory throws.
std::vector<std::string> BundleNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kBundles)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// The bundle car placed like the code-built one, bound to the rig's facade with its
/// parameter file read from the bundle.
engine::SceneObject& PlaceBundleCar(CarTestRig& rig, engine::AssetBundle& bundle) {
  // The hook holds the bundle by reference, so it is good only while the bundle lives; callers set
  // it back to null when done. It is installed before the car is instantiated, so the text is at
  // hand whenever set-up asks for it.
  VehicleContext::Current().vehicle_bundle_text = [&bundle](std::string_view name) {
    return SceneBundles::LoadText(bundle, name);
  };
  engine::Ref<engine::SceneObject> car_template = SceneBundles::LoadTemplate(bundle, "20001");
  // An EXPECT because gtest's ASSERT macros compile only in functions that return void.
  EXPECT_TRUE(car_template);
  engine::SceneObject& car =
      engine::SceneObject::Instantiate(*car_template, {0.0f, 0.08f, 0.0f}, engine::Quaternion::kIdentity);
  // A rig made with with_car = false has these filled in here, so that DriveOff and the rig's
  // other helpers can work on the bundle car.
  rig.car = &car;
  rig.drivetrain = car.GetComponent<Drivetrain>();
  rig.player = car.GetComponent<PlayerCarController>();
  rig.body = car.GetComponent<engine::Rigidbody>();
  rig.facade->Init(&car);
  // One frame runs before the car is handed back, so callers look at it after its first update.
  rig.world.Step();
  return car;
}

/// Off in first gear, a little steering, the clutch let up over 1.5 s: the path of the body.
std::vector<engine::Vector3> DriveOff(CarTestRig& rig) {
  rig.StartAndSettle();
  rig.Set("SteerWheel", 0.1f);
  rig.Set("ManualGearx", 2.0f);
  rig.Frames(10);
  rig.Set("Brake", 0.0f);
  rig.Set("Throttle", 0.3f);
  std::vector<engine::Vector3> path;
  for (int frame = 0; frame < 250; ++frame) {
    // Falls from 1 at frame 0 in equal steps: frame 30 gives 0.6 and frame 75 gives 0. The fmax
    // holds it at 0 for the remaining frames, where the formula would go negative.
    rig.Set("ClutchBar", std::fmax(0.0f, 1.0f - static_cast<float>(frame) / 75.0f));
    rig.Frames(1);
    // Taken after the frame, so the first point already includes one frame of the clutch coming
    // up.
    path.push_back(rig.Position());
  }
  return path;
}

// Takes the code-built car as the reference and checks the bundled one against it. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void ExpectSameSetup(const engine::SceneObject& built, const engine::SceneObject& bundled) {
  const Drivetrain& a = *built.GetComponent<Drivetrain>();
  const Drivetrain& b = *bundled.GetComponent<Drivetrain>();
  EXPECT_EQ(a.gear_count, b.gear_count);
  EXPECT_EQ(a.transmission, b.transmission);
  // Comparing bytes covers the whole record, so a field added later is checked too. Padding counts
  // as well: both records must have been filled from the same starting bytes.
  EXPECT_EQ(0, std::memcmp(&a.engine_param, &b.engine_param, sizeof a.engine_param))
      << "engine records differ";
  EXPECT_EQ(0, std::memcmp(&a.vehicle_axles.frontAxle.axleParam, &b.vehicle_axles.frontAxle.axleParam,
                           sizeof(driving::AxleParam)));
  EXPECT_EQ(0, std::memcmp(&a.vehicle_axles.rearAxle.axleParam, &b.vehicle_axles.rearAxle.axleParam,
                           sizeof(driving::AxleParam)));
  EXPECT_FLOAT_EQ(built.GetComponent<engine::Rigidbody>()->Mass(),
                  bundled.GetComponent<engine::Rigidbody>()->Mass());
  EXPECT_EQ(built.Tag(), bundled.Tag());
  EXPECT_EQ(built.Layer(), bundled.Layer());

  // The wheels are paired by their order in the hierarchy. The sizes must match before the loop,
  // which indexes both lists by the first one's length; a different order shows up as differing
  // names.
  const auto wheels_a = built.GetComponentsInChildren<Wheel>();
  const auto wheels_b = bundled.GetComponentsInChildren<Wheel>();
  ASSERT_EQ(wheels_a.size(), wheels_b.size());
  for (std::size_t i = 0; i < wheels_a.size(); ++i) {
    const Wheel& wa = *wheels_a[i];
    const Wheel& wb = *wheels_b[i];
    SCOPED_TRACE(wa.Owner().Name());
    EXPECT_EQ(wa.Owner().Name(), wb.Owner().Name());
    EXPECT_EQ(wa.Owner().Tag(), wb.Owner().Tag());
    EXPECT_EQ(wa.Owner().Layer(), wb.Owner().Layer());
    EXPECT_EQ(wa.wheel_param.wheel_pos, wb.wheel_param.wheel_pos);
    EXPECT_FLOAT_EQ(wa.wheel_param.radius, wb.wheel_param.radius);
    EXPECT_FLOAT_EQ(wa.wheel_param.width, wb.wheel_param.width);
    EXPECT_FLOAT_EQ(wa.wheel_param.mass, wb.wheel_param.mass);
    EXPECT_TRUE(wb.model);
    // Local positions leave out where the two cars stand in their worlds.
    EXPECT_LT((wa.GetTransform().LocalPosition() - wb.GetTransform().LocalPosition()).Magnitude(), 1e-5f);
    const auto* box_a = wa.Owner().GetComponent<engine::BoxCollider>();
    const auto* box_b = wb.Owner().GetComponent<engine::BoxCollider>();
    // Fatal, because the box is dereferenced on the next lines.
    ASSERT_NE(box_b, nullptr);
    EXPECT_TRUE(box_b->IsTrigger());
    EXPECT_LT((box_a->Size() - box_b->Size()).Magnitude(), 1e-5f);
    EXPECT_LT((box_a->Center() - box_b->Center()).Magnitude(), 1e-5f);
  }

  const Setup& sa = *built.GetComponent<Setup>();
  const Setup& sb = *bundled.GetComponent<Setup>();
  EXPECT_FLOAT_EQ(sa.clutchPoint, sb.clutchPoint);
  // A braced list deduces a single type, so a member can join it only if it is declared with the
  // same type as the others.
  for (const auto member : {&Setup::FrontPos, &Setup::TailPos, &Setup::LeftPos, &Setup::RightPos,
                            &Setup::FLWheelPos, &Setup::FRWheelPos, &Setup::RLWheelPos, &Setup::RRWheelPos,
                            &Setup::DriveViewPoint, &Setup::drive_look_point, &Setup::god_look_point}) {
    // Fatal, since an unlinked reference would be dereferenced just below.
    ASSERT_TRUE(sb.*member);
    EXPECT_EQ((sa.*member)->Owner().Name(), (sb.*member)->Owner().Name());
    EXPECT_LT(((sa.*member)->LocalPosition() - (sb.*member)->LocalPosition()).Magnitude(), 1e-5f);
  }
  ASSERT_TRUE(sb.body_collider);
  // The collider is held by a more general type, and size and centre belong to the box. Another
  // shape gives null, which the ASSERT below reports for the bundled car.
  const auto* body_a = dynamic_cast<const engine::BoxCollider*>(sa.body_collider.Get());
  const auto* body_b = dynamic_cast<const engine::BoxCollider*>(sb.body_collider.Get());
  ASSERT_NE(body_b, nullptr);
  EXPECT_LT((body_a->Size() - body_b->Size()).Magnitude(), 1e-5f);
  EXPECT_LT((body_a->Center() - body_b->Center()).Magnitude(), 1e-5f);
  // The mirrors are checked only for being linked; the start-up test at the end looks at their
  // cameras.
  EXPECT_TRUE(sb.leftMirror);
  EXPECT_TRUE(sb.rightMirror);
}

}  // namespace

TEST_F(SchoolBundles, EveryAssetLoadsWithoutWarningAndEveryTemplateInstantiates) {
  const std::vector<std::string> names = BundleNames();
  // An exact list, so a bundle added to or dropped from the output fails here until the list is
  // updated. It is not fatal: the loop still goes through whatever was found.
  EXPECT_EQ(names, (std::vector<std::string>{"20001", "level_depends", "local_resource"}));
  engine::World world;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Starts before the bundle is opened, so warnings from opening count too. A new capture for
    // each bundle keeps its lines under that bundle's trace.
    engine::LogCapture log;
    const auto bundle = engine::AssetBundle::LoadFromFile(kBundles / name);
    ASSERT_TRUE(bundle);
    for (const std::string& asset : bundle->GetAllAssetNames()) {
      SCOPED_TRACE(asset);
      ASSERT_TRUE(bundle->LoadByManifestType(asset));
      // Assets of other types are done once they have loaded; only templates go on to be
      // instantiated.
      if (bundle->AssetType(asset) != "template") continue;
      // A placed object's asset is named by its asset number; its template says what it is.
      const engine::Ref<engine::SceneObject> original = SceneBundles::LoadTemplate(*bundle, asset);
      ASSERT_TRUE(original);
      engine::SceneObject& copy = engine::SceneObject::Instantiate(*original);
      // Placed objects take their category and role from it.
      if (name == "level_depends") {
        EXPECT_NE(copy.GetComponent<PrefabItem>(), nullptr);
      }
      // This test steps no frames, so the copies are built but not updated.
      engine::SceneObject::Destroy(copy);
    }
    // Read before Unload, so messages from unloading are not judged.
    for (const auto& line : log.Lines()) {
      // Relies on the level values rising with severity: anything numbered below Warning passes.
      EXPECT_LT(static_cast<int>(line.level), static_cast<int>(engine::LogLevel::Warning)) << line.text;
    }
    bundle->Unload(true);
  }
}

TEST_F(SchoolBundles, TheTrafficLightKnowsItsLampsAndCountdown) {
  engine::World world;
  const auto bundle = engine::AssetBundle::LoadFromFile(kBundles / "level_depends");
  ASSERT_TRUE(bundle);
  const engine::Ref<engine::SceneObject> light_template = SceneBundles::LoadTemplate(*bundle, "20523");
  ASSERT_TRUE(light_template);
  engine::SceneObject& light_object = engine::SceneObject::Instantiate(*light_template);
  const auto* light = light_object.GetComponent<S3TrafficLight>();
  ASSERT_NE(light, nullptr);
  // In the order of m_Lights, which is not the order of the lamps on a signal: index 0 is green, 1
  // red, 2 yellow.
  const char* lamp_names[] = {"Green", "Red", "Yellow"};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(light->m_Lights[i]);
    EXPECT_EQ(light->m_Lights[i]->Owner().Name(), lamp_names[i]);
    // The copy's lamps, not the template's.
    EXPECT_EQ(light->m_Lights[i]->Parent()->Parent(), &light_object.GetTransform());
  }
  // One units digit and one tens digit, enough for a two-figure countdown.
  EXPECT_EQ(light->mr_Single.size(), 1u);
  EXPECT_EQ(light->mr_Tens.size(), 1u);
  EXPECT_TRUE(light->mr_Mat);
  EXPECT_TRUE(light->mr_Tex);
  // Without a session's settings row it starts on red and counts down from 30.
  world.Step(4);
  // All three colours are asked, so a light that reports two at once fails as well.
  EXPECT_TRUE(light->IsRedLight());
  EXPECT_FALSE(light->IsGreenLight());
  EXPECT_FALSE(light->IsYellowLight());
  // The list was only checked with an EXPECT, which does not stop the test; the checks from here
  // on are fatal because the next lines go through the pointers.
  const auto* units = light->mr_Single.front().Get();
  ASSERT_NE(units, nullptr);
  ASSERT_FALSE(units->SharedMaterials().empty());
  ASSERT_NE(units->SharedMaterials().front(), nullptr);
  EXPECT_NE(units->SharedMaterials().front(), light->mr_Mat) << "each digit gets its own material";
  bundle->Unload(true);
}

// Set up by the same parameter text, the bundle car and the code-built car are one car.
TEST_F(SchoolBundles, TheBundleCarIsSetUpLikeTheCodeBuiltCar) {
  // Both gearboxes are covered because the rig option can change the set-up on either side. The
  // two rigs live side by side here, since the comparison needs both cars at once.
  for (const bool automatic : {false, true}) {
    SCOPED_TRACE(automatic ? "automatic" : "manual");
    CarTestRig built(RigOptions{.automatic = automatic});
    const engine::SceneObject& code_car = *built.car;
    CarTestRig rig(RigOptions{.automatic = automatic, .with_car = false});
    const auto car_bundle = engine::AssetBundle::LoadFromFile(kBundles / "20001");
    ASSERT_TRUE(car_bundle);
    const engine::SceneObject& bundle_car = PlaceBundleCar(rig, *car_bundle);
    ExpectSameSetup(code_car, bundle_car);
    // Cleared inside the loop: the bundle that the hook refers to is destroyed at the end of this
    // pass.
    VehicleContext::Current().vehicle_bundle_text = nullptr;
  }
}

TEST_F(SchoolBundles, TheBundleCarDrivesOffLikeTheCodeBuiltCar) {
  std::vector<engine::Vector3> code_path;
  {
    // This rig is gone before the next one is made, so the runs do not overlap and only the
    // recorded path is kept.
    CarTestRig built;
    code_path = DriveOff(built);
  }
  CarTestRig rig(RigOptions{.with_car = false});
  const auto car_bundle = engine::AssetBundle::LoadFromFile(kBundles / "20001");
  ASSERT_TRUE(car_bundle);
  PlaceBundleCar(rig, *car_bundle);
  const std::vector<engine::Vector3> bundle_path = DriveOff(rig);
  // Cleared ahead of the checks, because a failed ASSERT returns from the test at once.
  VehicleContext::Current().vehicle_bundle_text = nullptr;

  ASSERT_EQ(code_path.size(), bundle_path.size());
  // Without this, two cars that both stood still would match perfectly and pass.
  EXPECT_GT(bundle_path.back().z - bundle_path.front().z, 2.0f) << "the bundle car did not drive off";
  // Compares ten points, frames 0, 25 and so on up to 225, which lie half a second apart at the
  // pace of DriveOff's clutch.
  for (std::size_t i = 0; i < code_path.size(); i += 25) {
    SCOPED_TRACE(i);
    // The limit is a fixed distance and does not widen along the way, so a drift that builds up
    // shows at the later points.
    EXPECT_LT((code_path[i] - bundle_path[i]).Magnitude(), 0.05f);
  }
}

// Needs no bundle kinds, so it stands outside the fixture. The file names run from LG00.png to
// LG06.png, both ends included.
TEST(SchoolPictures, TheSevenLightExamBackgroundsDecode) {
  for (int i = 0; i <= 6; ++i) {
    const std::filesystem::path file =
        (testtree::SchoolOut() / "Resources/LightGroupBG") / ("LG0" + std::to_string(i) + ".png");
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Stream buffer iterators take the bytes as they are, without skipping
    // whitespace.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    engine::Texture2D picture;
    ASSERT_TRUE(picture.LoadImage(bytes));
    EXPECT_EQ(picture.Width(), 480);
    EXPECT_EQ(picture.Height(), 270);
  }
}

// Judging reads indicators and belt through the facade, so the bundle car has its lamps.
TEST_F(SchoolBundles, TheBundleCarsLampsReachTheFacade) {
  CarTestRig rig(RigOptions{.with_car = false});
  const auto car_bundle = engine::AssetBundle::LoadFromFile(kBundles / "20001");
  ASSERT_TRUE(car_bundle);
  PlaceBundleCar(rig, *car_bundle);
  rig.StartAndSettle();
  // The state before the inputs is checked first, so that the change afterwards can be put down to
  // them. The belt query is worded the other way round: true means unfastened.
  EXPECT_FALSE(rig.facade->TurnLeftLightsOn());
  EXPECT_TRUE(rig.facade->BeltStateOff());
  // Set directly on the player's input record, not through the rig's named axes as in DriveOff.
  rig.player->lightsInput.turnLeftLightsInput = true;
  rig.player->lightsInput.beltSafeInput = true;
  // Gives the inputs time to pass through the car's updates to the facade.
  rig.Seconds(1.0f);
  EXPECT_TRUE(rig.facade->TurnLeftLightsOn());
  EXPECT_FALSE(rig.facade->BeltStateOff());
  VehicleContext::Current().vehicle_bundle_text = nullptr;
}

// The bundle car's dashboard turns its needles and writes its texts as it drives off.
TEST_F(SchoolBundles, TheBundleCarsDashboardShowsSpeedGearAndEngineSpeed) {
  CarTestRig rig(RigOptions{.with_car = false});
  const auto car_bundle = engine::AssetBundle::LoadFromFile(kBundles / "20001");
  ASSERT_TRUE(car_bundle);
  const engine::SceneObject& car = PlaceBundleCar(rig, *car_bundle);
  // Only the car's state at the end matters here, so the path is dropped.
  DriveOff(rig);
  const auto* board = car.GetComponentInChildren<DashBoard>();
  ASSERT_NE(board, nullptr);
  // Checked together and fatally, because all four references are dereferenced below.
  ASSERT_TRUE(board->speedoMeterNeedleOnBoard && board->tachoMeterNeedleOnBoard && board->textMeshSpeed &&
              board->textMeshGear)
      << "a needle or a text of the dashboard is not linked";
  const Drivetrain& bridge = *car.GetComponent<Drivetrain>();
  // Metres per second to km/h, so 2 m/s becomes 7.2. The absolute value drops the sign of the
  // direction.
  const float kmh = std::fabs(bridge.engine_inout.velo) * 3.6f;
  // A car at rest would leave the speed needle at its start and prove nothing about its turning.
  ASSERT_GT(kmh, 3.0f) << "the car did not drive off";
  // Uses the board's own formatter, so the test does not repeat its rounding. The speed must be
  // the one the board saw in the last frame.
  EXPECT_EQ(board->textMeshSpeed->Text(), DashBoard::SpeedText(kmh));
  EXPECT_EQ(board->textMeshGear->Text(), "1");
  const auto needle_at = [](const engine::Ref<engine::SceneObject>& needle) {
    return needle->GetTransform().LocalEulerAngles().z;
  };
  // Angles read back lie in [0, 360); the needles start at -135 degrees.
  EXPECT_NEAR(needle_at(board->speedoMeterNeedleOnBoard), 225.0f + kmh * board->speedoMeterFactor, 0.5f);
  // Engine speed may carry this needle past a full turn, hence the fmod: 225 plus 150 degrees
  // reads back as 15. The speed needle's check has no wrap, which holds while speed adds less than
  // 135 degrees.
  EXPECT_NEAR(needle_at(board->tachoMeterNeedleOnBoard),
              std::fmod(225.0f + bridge.engine_inout.rpm * board->RPMFactor * 0.01f, 360.0f), 0.5f);
  VehicleContext::Current().vehicle_bundle_text = nullptr;
}

// The scene start-up on our bundles binds our car, and the pictures of its two mirror
// cameras reach the driving panel's mirror views.
TEST(SchoolStartUp, TheBundleCarsMirrorPicturesReachTheDrivingPanel) {
  startuptest::StartupScene scene;
  // The folder must exist before the copies below, as copy_file does not create it. copy_file also
  // throws if its target is already there.
  std::filesystem::create_directories(scene.Streaming() / "AssetBuddles");
  for (const char* name : {"local_resource", "level_depends", "20001"})
    std::filesystem::copy_file(kBundles / name, scene.BundleFile(name));
  // These settings are process-wide and must be in place before Load, which starts the scene from
  // them.
  GameContext::TeachFile =
      (startuptest::StartupScene::kSceneFiles / "../teaching/current_20210501.txt").string();
  // Names a file this test does not create, so the start-up runs without a saved scene.
  GameContext::SceneFile = (scene.Persistent() / "absent.txt").string();
  SubjectInfo::current.subject_type = DataType::SubjectType::Subject2;
  scene.Load("LocalSubject2");
  // The pictures and views are examined after one frame has run.
  scene.GetWorld().Step();

  ASSERT_NE(CarStateInfo::Instance.Get(), nullptr);
  // The leading :: is needed: inside a test body the plain name finds gtest's own Setup member,
  // which exists to catch a misspelt SetUp.
  const ::Setup* setup = CarStateInfo::Instance->car_setup.Get();
  ASSERT_NE(setup, nullptr) << "the start-up bound no bundle car";
  const ActualCombatPanel* panel = ActualCombatPanel::Instance.Get();
  ASSERT_NE(panel, nullptr);
  std::vector<const engine::RenderTexture*> pictures;
  // Pairs left with left and right with right, so crossed views fail the texture check below.
  for (const auto& [mirror, view] :
       {std::pair{setup->leftMirror, panel->mirrorL}, std::pair{setup->rightMirror, panel->mirrorR}}) {
    ASSERT_TRUE(mirror);
    SCOPED_TRACE(mirror->Owner().Name());
    const auto* camera = mirror->Owner().GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(mirror->Owner().GetComponent<InvertCamera>(), nullptr);
    EXPECT_NE(mirror->Owner().GetComponent<MirrorAlign>(), nullptr);
    const auto& picture = camera->TargetTexture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 512);
    EXPECT_EQ(picture->Height(), 224);
    ASSERT_TRUE(view);
    // The view must hold the very texture object that the camera draws into; an equal copy would
    // not follow the camera.
    EXPECT_EQ(view->GetComponent<engine::RawImage>()->GetTexture(), picture);
    // Plain pointers are enough, as the cameras keep the textures alive while they are compared.
    pictures.push_back(picture.get());
  }
  // If both mirrors shared one picture, the checks in the loop would still pass.
  EXPECT_NE(pictures[0], pictures[1]);
  // The car is a copy of the bundle's template; the copy draws into pictures of its own.
  ASSERT_TRUE(GameContext::select_car);
  // select_car is the template the copy was made from, so its mirror is looked up by name instead
  // of through the bound car.
  const engine::Transform* kept = GameContext::select_car->GetTransform().Find("LeftMirror");
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept->Owner().GetComponent<engine::Camera>()->TargetTexture().get(), pictures[0]);
}
