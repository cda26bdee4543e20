// bench-links: platform_gl GTest::gtest bench_window
// CPU time per frame of the renderer on a Subject 3-like route: 5,000 boxes (kerbs, posts,
// signs, buildings in eight materials) along a 2 km road, all in view of a camera high
// above its start, and a second case that turns the camera round so culling drops them.
// Besides the wall time of a whole frame (with the picture read back), the counters split
// it: prepare_ms is the renderer's own CPU work (scene walk, culling, batching, instance
// data), submit_ms the time inside the scene's GL calls (on llvmpipe the driver's vertex
// work), ui_ms the UI pass; the rest of the frame is the read-back. The route stands still,
// so after its first frames it is drawn through the renderer's static batches.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "bench/support/BenchWindow.h"
#include "bench/support/FrameTimes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlStaticBatches.h"
#include "platform/gl/GlTestSupport.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Screen.h"

namespace {

constexpr int kMeshes = 5000;
constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Route {
  engine::World world;
  engine::Camera* camera = nullptr;

  Route() {
    engine::Screen::SetResolution(kWidth, kHeight);
    auto box = engine::testing::MakeBox();
    std::shared_ptr<engine::Material> materials[8];
    for (int i = 0; i < 8; ++i) {
      materials[i] = std::make_shared<engine::Material>();
      materials[i]->SetMainColor(engine::Color(0.2f + 0.1f * i, 0.8f - 0.07f * i, 0.5f, 1.0f));
    }
    for (int i = 0; i < kMeshes; ++i) {
      engine::SceneObject& object = engine::SceneObject::Create("Item" + std::to_string(i));
      const float along = static_cast<float>(i / 2) * 0.8f;
      const float side = (i % 2 == 0 ? -1.0f : 1.0f) * (4.0f + static_cast<float>(i % 7));
      object.GetTransform().SetPosition({side, 0.5f, along});
      object.AddComponent<engine::MeshFilter>().SetSharedMesh(box);
      object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(materials[i % 8]);
    }
    engine::SceneObject& sun = engine::SceneObject::Create("Sun");
    sun.GetTransform().SetRotation(engine::Quaternion::Euler(50, -30, 0));
    sun.AddComponent<engine::Light>().SetType(engine::LightType::Directional);
    engine::SceneObject& eye = engine::SceneObject::Create("Camera");
    eye.GetTransform().SetPositionAndRotation({0, 400, -200}, engine::Quaternion::Euler(35, 0, 0));
    camera = &eye.AddComponent<engine::Camera>();
    camera->SetFarClipPlane(5000);
  }
};

void RunFrames(benchmark::State& state, bool facing_route) {
  if (benchsupport::SharedWindow() == nullptr) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  Route route;
  if (!facing_route) route.camera->GetTransform().SetRotation(engine::Quaternion::Euler(35, 180, 0));
  engine::GlRenderer renderer(route.world);
  // Uploads, first-use costs and the route settling into its static batches.
  for (int i = 0; i <= engine::GlStaticBatches::kSettleFrames; ++i)
    (void)renderer.RenderToPicture(kWidth, kHeight);
  benchsupport::FrameTimes times;
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.RenderToPicture(kWidth, kHeight));
    times.Add(renderer.LastFrame());
  }
  times.Report(state);
  state.counters["drawn"] = renderer.LastFrame().drawn;
  state.counters["culled"] = renderer.LastFrame().culled;
  state.counters["batches"] = renderer.LastFrame().batches;
}

void BM_RouteFrame5000Visible(benchmark::State& state) {
  RunFrames(state, true);
}
void BM_RouteFrameAllCulled(benchmark::State& state) {
  RunFrames(state, false);
}

BENCHMARK(BM_RouteFrame5000Visible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteFrameAllCulled)->Unit(benchmark::kMillisecond);

}  // namespace
