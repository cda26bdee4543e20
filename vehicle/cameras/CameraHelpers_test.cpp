/*
 * Runs the camera helpers in small worlds and checks what a frame leaves behind: matrix entries,
 * overlay alpha, parents and active flags. Timing matters throughout, since a bare world step
 * advances 0.02 s and the expected numbers are counted in such steps. FadeRig prepares the overlay
 * for both fade tests, while the FollowCar test borrows the car rig to have a selected car to ride
 * with.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "vehicle/cameras/CamMatrix.h"
#include "vehicle/cameras/CameraBlack.h"
#include "vehicle/cameras/FollowCar.h"
#include "vehicle/cameras/GodLook.h"
#include "vehicle/testing/CarTestRig.h"

namespace {

TEST(CamMatrix, TheRightEdgeFollowsTheAspectRatio) {
  struct Case {
    int width;
    int height;
    float right;
  };
  // At 16:9 the formula gives 0.087 - 0.047 = 0.04. At 2400 x 1080 the aspect is 1.25 times as
  // wide, so it gives 0.10875 - 0.047 = 0.06175.
  for (const Case c :
       {Case{1920, 1080, 0.04f}, Case{2400, 1080, (2400.0f / 1080.0f) / (16.0f / 9.0f) * 0.087f - 0.047f}}) {
    engine::World world;
    engine::Screen::SetResolution(c.width, c.height);
    auto& camera = engine::SceneObject::Create("Camera").AddComponent<engine::Camera>();
    auto& matrix = camera.Owner().AddComponent<CamMatrix>();
    world.Step();
    EXPECT_NEAR(matrix.right, c.right, 1e-5f) << c.width;
    const engine::Matrix4x4 p = camera.ProjectionMatrix();
    const float near_clip = camera.NearClipPlane();
    const float far_clip = camera.FarClipPlane();
    EXPECT_NEAR(p(0, 0), 2.0f * near_clip / (matrix.right - matrix.left), 1e-3f);
    // This entry is zero for a frustum that is symmetric about the view axis, so it carries the
    // vertical off-centre shift.
    EXPECT_NEAR(p(1, 2), (matrix.bottom + matrix.top) / (matrix.top - matrix.bottom), 1e-5f);
    EXPECT_NEAR(p(2, 3), -(2.0f * far_clip * near_clip) / (far_clip - near_clip), 1e-4f);
    // With -1 here and 0 beside it, w becomes the negated view-space z, which is what makes the
    // picture perspective.
    EXPECT_FLOAT_EQ(p(3, 2), -1.0f);
    EXPECT_FLOAT_EQ(p(3, 3), 0.0f);
  }
  // Unsetting both keeps the last case's 2400 x 1080 from reaching later tests.
  engine::Settings::Unset(engine::Screen::kWidthSetting);
  engine::Settings::Unset(engine::Screen::kHeightSetting);
}

struct FadeRig {
  FadeRig() {
    overlay = &engine::SceneObject::Create("Black");
    image = &overlay->AddComponent<engine::Image>();
    engine::SceneObject& holder = engine::SceneObject::Create("CameraBlack");
    // The holder stays inactive until both references are set, so the component does not start up
    // without its overlay and image.
    holder.SetActive(false);
    fade = &holder.AddComponent<CameraBlack>();
    fade->m_CameraBlack = overlay;
    fade->m_Image = image;
    holder.SetActive(true);
  }
  engine::World world;
  engine::SceneObject* overlay = nullptr;
  engine::Image* image = nullptr;
  CameraBlack* fade = nullptr;
};

TEST(CameraBlack, FadesInHoldsAndFadesOutWithItsCallbacks) {
  FadeRig rig;
  EXPECT_EQ(CameraBlack::Instance.Get(), rig.fade);
  EXPECT_FALSE(rig.overlay->ActiveSelf());
  int black = 0;
  int all = 0;
  int recover = 0;
  rig.fade->StartEffect([&] { ++black; }, [&] { ++recover; }, [&] { ++all; });
  EXPECT_TRUE(rig.overlay->ActiveSelf());
  rig.world.Step(13);  // 0.26 s
  // The fade-in alpha is twice the timer: 0.26 s gives 0.52.
  EXPECT_NEAR(rig.image->GetColor().a, 0.52f, 1e-4f);
  rig.world.Step(13);  // the first frame past 0.5 s
  EXPECT_EQ(black, 1);
  EXPECT_FLOAT_EQ(rig.image->GetColor().a, 1.0f);
  rig.world.Step(50);  // 1.52 s
  EXPECT_EQ(black, 1);
  // Step 76 is the first one past 1.5 s, so whenAll has run once and alpha is 1 - 0.02.
  EXPECT_EQ(all, 1);
  EXPECT_NEAR(rig.image->GetColor().a, 0.98f, 1e-4f);
  rig.world.Step(24);  // 2 s
  // Steps 76 to 100 make 25 fade-out frames. The one that lands on 2 s still belongs to the fade,
  // so whenRecover has to wait for the next step.
  EXPECT_EQ(all, 25);
  EXPECT_EQ(recover, 0);
  rig.world.Step(1);
  EXPECT_EQ(recover, 1);
  EXPECT_FALSE(rig.fade->IsPlaying());
  EXPECT_FALSE(rig.overlay->ActiveSelf());
}

TEST(CameraBlack, WithoutABlackCallbackTheFadeInAlphaIsKept) {
  FadeRig rig;
  rig.fade->StartEffect(nullptr, nullptr, nullptr);
  float last_fade_in = 0.0f;
  // Stepping by the timer instead of a fixed count stops on the last fade-in frame however the
  // float sum rounds.
  while (rig.fade->m_EffectTimer + 0.02f <= 0.5f) {
    rig.world.Step();
    last_fade_in = rig.image->GetColor().a;
  }
  rig.world.Step(20);  // well into the black phase
  // Without whenBlack nothing raises alpha to 1 at 0.5 s, so the black phase keeps the last
  // fade-in value.
  EXPECT_FLOAT_EQ(rig.image->GetColor().a, last_fade_in);
  EXPECT_LT(last_fade_in, 1.0f);
  while (rig.fade->m_EffectTimer + 0.02f <= 2.0f) rig.world.Step();
  EXPECT_NEAR(rig.image->GetColor().a, 1.0f - (rig.fade->m_EffectTimer - 1.5f), 1e-5f);
  // Alpha falls by one per second from 1.5 s, so it is only down to about half when the overlay is
  // hidden. The tolerance allows for one frame of 0.02 s.
  EXPECT_NEAR(rig.image->GetColor().a, 0.5f, 0.03f);
  EXPECT_TRUE(rig.overlay->ActiveSelf());
  rig.world.Step();
  EXPECT_FALSE(rig.overlay->ActiveSelf());
  // With no overlay to hide, Stop reports it in the log, so the capture has to exist before the
  // call.
  rig.fade->m_CameraBlack.Reset();
  engine::LogCapture capture;
  rig.fade->Stop();
  EXPECT_TRUE(capture.Contains("CameraBlack : Stop ...m_CameraBlack == null"));
}

TEST(FollowCar, RidesWithTheSelectedCarUnlessReserved) {
  vehicle_testing::CarTestRig rig;
  const int reserve = engine::LayerMask::NameToLayer(FollowCar::kReserveLayer);
  ASSERT_GE(reserve, 0);
  engine::SceneObject& helper = engine::SceneObject::Create("Helper");
  auto& filter = helper.AddComponent<engine::MeshFilter>();
  helper.AddComponent<FollowCar>();
  engine::SceneObject& reserved = engine::SceneObject::Create("Reserved");
  reserved.SetLayer(reserve);
  reserved.AddComponent<FollowCar>();
  rig.Frames(1);
  ASSERT_TRUE(filter.SharedMesh());
  EXPECT_EQ(filter.SharedMesh()->VertexCount(), 8);
  // Twelve triangles of three indices each.
  EXPECT_EQ(filter.SharedMesh()->Triangles().size(), 36u);
  EXPECT_EQ(helper.GetTransform().Parent(), nullptr);  // not before 0.1 s
  rig.Seconds(0.12f);
  engine::Transform* shared = helper.GetTransform().Parent();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->Owner().Name(), FollowCar::kParentName);
  EXPECT_EQ(shared->Parent(), &rig.car->GetTransform());
  EXPECT_EQ(reserved.GetTransform().Parent(), nullptr);

  helper.SetActive(false);
  // The detach is delayed too, and has to arrive although the object is inactive by then.
  rig.Seconds(0.12f);
  EXPECT_EQ(helper.GetTransform().Parent(), nullptr);
}

TEST(GodLook, HidesTheTopObjectWhileEnabled) {
  engine::World world;
  engine::SceneObject& top = engine::SceneObject::Create("TopUp");
  engine::SceneObject& holder = engine::SceneObject::Create("GodLook");
  // Activating the holder after topUp is set makes OnEnable find the object it has to hide.
  holder.SetActive(false);
  auto& look = holder.AddComponent<GodLook>();
  look.topUp = &top;
  holder.SetActive(true);
  EXPECT_FALSE(top.ActiveSelf());
  look.SetEnabled(false);
  EXPECT_TRUE(top.ActiveSelf());
}

}  // namespace
