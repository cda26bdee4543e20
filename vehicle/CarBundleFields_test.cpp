// A car carried by a bundle template: the car's own field tables, and what they refuse.
#include "vehicle/CarBundleFields.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleArchive.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/Setup.h"
#include "vehicle/Wheel.h"

namespace fs = std::filesystem;

namespace {

// Turns text into the byte form in which the archive writer takes file contents.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

/// A root with a bridge and one wheel child; `bridge` and `wheel` are extra JSON fields.
std::string CarTemplate(const std::string& bridge, const std::string& wheel) {
  // The extra fields are pasted in directly after an existing field, so each non-empty one must
  // begin with a comma, as in `, "radius": 0.31`. The wheel's model links to the wheel's own
  // object, and Front has no components listed, which makes it a target for links that need a
  // Wheel.
  return R"({"name": "Car", "components": [{"type": "Transform"}, {"type": "Rigidbody"},
            {"type": "Drivetrain", "frontLeftWheel": {"object": "W"})" +
         bridge + R"(}, {"type": "Setup", "FrontPos": {"object": "Front"}, "body_collider": {"object": ""}},
            {"type": "BoxCollider"}],
            "children": [{"name": "W", "components": [{"type": "Transform"}, {"type": "Wheel", "model": {"object": "W"})" +
         wheel + R"(}]}, {"name": "Front", "components": []}]})";
}

// Writes each template into a real bundle file and loads it back, so the field readers run through
// the same path as in the program.
class CarBundleFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is shared by the whole process. Register skips names it already knows, so the
    // reset makes sure that this file's tables are the ones tested.
    engine::BundleComponentRegistry::Reset();
    CarBundleFields::Register();
    // The process id keeps test processes that run at the same time from writing to the same file.
    file_ = fs::temp_directory_path() / ("df-car-fields-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    // Leaves no car tables behind for other tests in the process.
    engine::BundleComponentRegistry::Reset();
    fs::remove(file_);
  }

  /// The template "car" of a one-asset bundle; none when it fails to load.
  engine::Ref<engine::SceneObject> Load(const std::string& json) {
    const std::string manifest =
        R"({"format": "df-asset-bundle", "version": 1, "assets": [{"name": "car", "type": "template", "file": "car.json"}]})";
    std::string reason;
    EXPECT_TRUE(engine::BundleArchive::Write(
        file_, {{"manifest.json", Bytes(manifest)}, {"car.json", Bytes(json)}}, &reason))
        << reason;
    bundle_ = engine::AssetBundle::LoadFromFile(file_);
    // A bundle that does not load gives an empty reference, just like a failed template, so tests
    // need to check only the result.
    if (!bundle_) return {};
    return bundle_->LoadAsset<engine::SceneObject>("car");
  }

  // Declared before the bundle, so it is destroyed after it.
  engine::World world_;
  fs::path file_;
  // Held by the fixture so that the bundle outlives Load while the test examines the template.
  std::shared_ptr<engine::AssetBundle> bundle_;
};

}  // namespace

// One template covers each kind of reader: names, lists, nested records, flags, numbers and links.
// The unknown engine key notYetKnown must not stop it from loading.
TEST_F(CarBundleFieldsTest, TheTemplateWiresTheBridgeWheelsAndSetUp) {
  const auto car = Load(CarTemplate(R"(, "transmission": "RWD", "gearRatios": [-3, 0, 3, 2],
      "engine": {"maxPower": 70, "canStall": false, "notYetKnown": 1}, "rearAxle": {"tireType": 7, "powered": true})",
                                    R"(, "radius": 0.31, "width": 0.2)"));
  ASSERT_TRUE(car);
  const auto* bridge = car->GetComponent<Drivetrain>();
  ASSERT_NE(bridge, nullptr);
  const Wheel* wheel = bridge->vehicle_axles.frontAxle.leftWheel.Get();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->Owner().Name(), "W");
  EXPECT_FLOAT_EQ(wheel->wheel_param.radius, 0.31f);
  EXPECT_EQ(wheel->model.Get(), &wheel->Owner());
  EXPECT_EQ(bridge->transmission, Transmissions::RWD);
  // Four ratios give four gears, and index 3 holds the last of them, 2.
  EXPECT_EQ(bridge->gear_count, 4);
  EXPECT_FLOAT_EQ(bridge->engine_param.gearRatios[3], 2.0f);
  EXPECT_FLOAT_EQ(bridge->engine_param.maxPower, 70.0f);
  EXPECT_EQ(bridge->engine_param.canStall, 0);
  EXPECT_EQ(bridge->vehicle_axles.rearAxle.axleParam.tireType, 7);
  EXPECT_EQ(bridge->vehicle_axles.rearAxle.axleParam.powered, 1);
  const auto* setup = car->GetComponent<::Setup>();
  ASSERT_NE(setup, nullptr);
  ASSERT_TRUE(setup->FrontPos);
  EXPECT_EQ(setup->FrontPos->Owner().Name(), "Front");
  // The template holds a BoxCollider; the link and this lookup both ask for the base type and must
  // find the same component.
  EXPECT_EQ(setup->body_collider.Get(), car->GetComponent<engine::Collider>());
}

// Bundles come from outside: a value that does not fit fails the whole template.
TEST_F(CarBundleFieldsTest, ValuesThatDoNotFitFailTheTemplate) {
  // Each case adds one bad field to a template that is otherwise the same, so a refusal can be put
  // down to that field. The two gear lists lie on either side of the allowed length: nine entries
  // are too many and one is too few.
  const struct {
    const char* what;
    std::string bridge;
    std::string wheel;
  } cases[] = {
      {"wheel link to an object without a wheel", R"(, "rearLeftWheel": {"object": "Front"})", ""},
      {"wheel link to nowhere", R"(, "rearLeftWheel": {"object": "Nowhere"})", ""},
      {"unknown tyre type", R"(, "frontAxle": {"tireType": 99})", ""},
      {"too many gears", R"(, "gearRatios": [-3, 0, 1, 2, 3, 4, 5, 6, 7])", ""},
      {"too few gears", R"(, "gearRatios": [0])", ""},
      {"engine value of the wrong kind", R"(, "engine": {"maxPower": "lots"})", ""},
      {"engine not an object", R"(, "engine": 3)", ""},
      {"unknown transmission", R"(, "transmission": "4WD")", ""},
      {"wheel without radius", "", R"(, "radius": 0)"},
      {"negative wheel mass", "", R"(, "mass": -18)"},
  };
  for (const auto& c : cases) {
    // Names the case in the failure message, since all cases share the one check below.
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Load(CarTemplate(c.bridge, c.wheel)));
  }
}
