/*
 * Checks the camera's sizes, point conversions, rays, custom matrices, main camera lookup, copying
 * and render hooks. The fixture fixes the screen at 800 x 400, and the expected pixel positions
 * and aspects follow from that size. Conversions are tested both as round trips and against
 * positions worked out by hand, so two errors that cancel each other would still show.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/render/CameraRenderHook.h"
#include "platform/render/GraphicsState.h"

namespace engine {
namespace {

// Sets the screen size through the settings before each test and removes it afterwards, so later
// tests in the same process do not inherit it. GoogleTest builds a new fixture, and with it a new
// World, for every test.
class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    Settings::Set(Camera::kScreenWidthSetting, "800");
    Settings::Set(Camera::kScreenHeightSetting, "400");
  }
  ~CameraTest() override {
    Settings::Unset(Camera::kScreenWidthSetting);
    Settings::Unset(Camera::kScreenHeightSetting);
  }

  Camera& MakeCamera(const Vector3& position, const Quaternion& rotation) {
    auto& object = SceneObject::Create("camera");
    object.GetTransform().SetPositionAndRotation(position, rotation);
    return object.AddComponent<Camera>();
  }

  World world_;
};

TEST_F(CameraTest, ScreenSizeAndAspectFollowTheTarget) {
  Camera& camera = MakeCamera(Vector3::kZero, Quaternion::kIdentity);
  EXPECT_EQ(camera.PixelWidth(), 800);
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  // From here the 256 x 512 texture decides the size instead of the screen settings, giving aspect
  // 0.5.
  camera.SetTargetTexture(std::make_shared<RenderTexture>(256, 512));
  EXPECT_EQ(camera.PixelHeight(), 512);
  EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f);
  // A set aspect outranks the texture's until it is reset.
  camera.SetAspect(1.5f);
  EXPECT_FLOAT_EQ(camera.Aspect(), 1.5f);
  camera.ResetAspect();
  EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f);
}

// Sends screen points to the world and back for several placements and both projection kinds.
TEST_F(CameraTest, ProjectionRoundTripsThroughScreenAndViewport) {
  struct Case {
    const char* name;
    bool orthographic;
    Vector3 position;
    Quaternion rotation;
  };
  const Case cases[] = {
      {"perspective, identity", false, {0, 0, 0}, Quaternion::kIdentity},
      {"perspective, turned and raised", false, {3, 2, -5}, Quaternion::Euler(20, 135, 10)},
      {"orthographic, turned", true, {-1, 4, 2}, Quaternion::Euler(60, 30, 0)},
  };
  for (const Case& c : cases) {
    Camera& camera = MakeCamera(c.position, c.rotation);
    camera.SetOrthographic(c.orthographic);
    // The view centre, the bottom left corner exactly on the default near plane, and a distant
    // point close to the right edge.
    for (const Vector3 screen : {Vector3(400, 200, 10), Vector3(0, 0, 0.3f), Vector3(799, 123, 500)}) {
      const Vector3 world = camera.ScreenToWorldPoint(screen);
      const Vector3 back = camera.WorldToScreenPoint(world);
      // For x and y the tolerance is in pixels, for z in metres.
      EXPECT_TRUE(Vector3::Approximately(back, screen, 2e-2f)) << c.name << ": " << screen << " -> " << back;
      // z is the distance in front of the camera along its forward.
      const Transform& t = camera.GetTransform();
      // A round trip alone would also pass if both directions misread z in the same way, so the
      // depth is measured independently of the matrices.
      EXPECT_NEAR(Vector3::Dot(world - t.Position(), t.Forward()), screen.z, 1e-2f) << c.name;
    }
  }
}

TEST_F(CameraTest, ViewportPointsMatchTheFieldOfView) {
  Camera& camera = MakeCamera(Vector3::kZero, Quaternion::kIdentity);
  camera.SetFieldOfView(90.0f);
  camera.SetAspect(1.0f);
  // With 90 degrees the top edge at distance 2 lies 2 above the axis; +x is right.
  EXPECT_TRUE(Vector3::Approximately(camera.ViewportToWorldPoint({0.5f, 1.0f, 2.0f}), {0, 2, 2}, 1e-4f));
  // With aspect 1 the horizontal half angle is 45 degrees as well, so the right edge at distance 2
  // lies 2 to the right.
  EXPECT_TRUE(Vector3::Approximately(camera.ViewportToWorldPoint({1.0f, 0.5f, 2.0f}), {2, 0, 2}, 1e-4f));
  // The opposite direction: 3 to the left at distance 3 is exactly the left edge, so x is 0.
  EXPECT_TRUE(Vector3::Approximately(camera.WorldToViewportPoint({-3, 0, 3}), {0, 0.5f, 3}, 1e-4f));
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
  Camera& camera = MakeCamera({0, 1, 0}, Quaternion::Euler(0, 90, 0));  // looking along +X
  const Ray centre = camera.ScreenPointToRay({400, 200, 0});
  // The default near plane lies 0.3 ahead, which is along +X after the quarter turn.
  EXPECT_TRUE(Vector3::Approximately(centre.origin, {0.3f, 1, 0}, 1e-4f)) << centre.origin;
  EXPECT_TRUE(Vector3::Approximately(centre.direction, Vector3::kRight, 1e-4f)) << centre.direction;

  const Ray corner = camera.ScreenPointToRay({800, 400, 0});
  // Any depth on the same pixel must lie on the ray, so a point 50 in front gives the expected
  // direction.
  const Vector3 far_point = camera.ScreenToWorldPoint({800, 400, 50});
  const Vector3 toward = (far_point - corner.origin).Normalized();
  EXPECT_TRUE(Vector3::Approximately(corner.direction, toward, 1e-4f));

  camera.SetOrthographic(true);
  const Ray parallel = camera.ScreenPointToRay({0, 0, 0});
  EXPECT_TRUE(Vector3::Approximately(parallel.direction, Vector3::kRight, 1e-4f));
  // The half height is 5 and, with aspect 2, the half width is 10. Looking along +X, the camera's
  // right is -Z, so the bottom left corner sits at y = 1 - 5 and z = +10.
  EXPECT_TRUE(Vector3::Approximately(parallel.origin, {0.3f, 1 - 5, 10}, 1e-3f)) << parallel.origin;
}

TEST_F(CameraTest, CustomMatricesApplyUntilReset) {
  Camera& camera = MakeCamera(Vector3::kZero, Quaternion::kIdentity);
  const Vector3 right_of_centre{1, 0, 5};
  const float x = camera.WorldToViewportPoint(right_of_centre).x;
  ASSERT_GT(x, 0.5f);

  // A mirror's flip: the same point lands as far left of the centre.
  camera.SetProjectionMatrix(camera.ProjectionMatrix() * Matrix4x4::Scale({-1, 1, 1}));
  EXPECT_NEAR(camera.WorldToViewportPoint(right_of_centre).x, 1.0f - x, 1e-5f);
  camera.ResetProjectionMatrix();
  EXPECT_NEAR(camera.WorldToViewportPoint(right_of_centre).x, x, 1e-6f);

  // Multiplying on the left shifts points in camera space: the point's x goes from 1 to 0, which
  // puts it in the centre.
  camera.SetWorldToCameraMatrix(Matrix4x4::Translate({-1, 0, 0}) * camera.WorldToCameraMatrix());
  EXPECT_NEAR(camera.WorldToViewportPoint(right_of_centre).x, 0.5f, 1e-5f);
  camera.GetTransform().SetPosition({5, 0, 0});  // ignored while the custom view holds
  EXPECT_NEAR(camera.WorldToViewportPoint(right_of_centre).x, 0.5f, 1e-5f);
  camera.ResetWorldToCameraMatrix();
  // With the object's placement back in use, the camera stands at x = 5 and the point at x = 1 is
  // 4 to its left.
  EXPECT_LT(camera.WorldToViewportPoint(right_of_centre).x, 0.5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  // Created before the tagged cameras, so a lookup that ignored the tag would return this one.
  Camera& untagged = MakeCamera(Vector3::kZero, Quaternion::kIdentity);
  Camera& first = MakeCamera(Vector3::kZero, Quaternion::kIdentity);
  Camera& second = MakeCamera(Vector3::kZero, Quaternion::kIdentity);
  first.Owner().SetTag("MainCamera");
  second.Owner().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  // Switches off the whole object instead of the component; either is enough to rule a camera out.
  second.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  (void)untagged;
}

TEST_F(CameraTest, InstantiateCopiesSettingsAndSharesTheTarget) {
  Camera& camera = MakeCamera(Vector3::kZero, Quaternion::kIdentity);
  const auto target = std::make_shared<RenderTexture>(64, 32);
  camera.SetTargetTexture(target);
  camera.SetFieldOfView(35.0f);
  camera.SetProjectionMatrix(Matrix4x4::kIdentity);
  auto& copy = SceneObject::Instantiate(camera.Owner());
  const Camera* copied = copy.GetComponent<Camera>();
  ASSERT_NE(copied, nullptr);
  // Comparing the pointers shows that both cameras hold the same texture, not an equal one.
  EXPECT_EQ(copied->TargetTexture(), target);
  EXPECT_EQ(copied->FieldOfView(), 35.0f);
  // A custom projection travels with the copy too; otherwise this would be the matrix computed
  // from the settings.
  EXPECT_EQ(copied->ProjectionMatrix(), Matrix4x4::kIdentity);
}

// Logs each stage and flips culling between OnPreRender and OnPostRender, the way a mirror would.
// The log is borrowed and must outlive the hook's calls.
class RecordingHook : public Behaviour, public CameraRenderHook {
 public:
  explicit RecordingHook(std::vector<std::string>* log) : log_(log) {}
  void OnPreCull(Camera&) override { log_->push_back("cull"); }
  void OnPreRender(Camera&) override {
    log_->push_back("pre");
    GraphicsState::SetInvertCulling(true);
  }
  void OnPostRender(Camera&) override {
    log_->push_back("post");
    // The flag is static, so leaving it set would carry over into whatever runs next.
    GraphicsState::SetInvertCulling(false);
  }

 private:
  std::vector<std::string>* log_;
};

TEST_F(CameraTest, RenderRunsTheHooksAroundTheDraw) {
  Camera& camera = MakeCamera(Vector3::kZero, Quaternion::kIdentity);
  std::vector<std::string> log;
  auto& hook = camera.Owner().AddComponent<RecordingHook>(&log);
  // The draw function records the culling flag it sees, which proves that OnPreRender ran first
  // and OnPostRender had not yet run.
  camera.Render(
      [&log](const Camera&) { log.push_back(GraphicsState::InvertCulling() ? "draw inverted" : "draw"); });
  EXPECT_EQ(log, (std::vector<std::string>{"cull", "pre", "draw inverted", "post"}));
  EXPECT_FALSE(GraphicsState::InvertCulling());

  log.clear();
  hook.SetEnabled(false);
  camera.Render();
  EXPECT_TRUE(log.empty());
  // The hook is switched on again so that the empty log below can only come from the disabled
  // camera.
  hook.SetEnabled(true);
  camera.SetEnabled(false);
  camera.Render();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
