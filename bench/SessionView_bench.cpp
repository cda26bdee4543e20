// bench-links: session_player platform_gl bench_window
// One frame of the Subject 2 field as the learner sees it at 1280 x 720: the session entered
// by its shipped start script, then each iteration steps one 20 ms frame of the whole
// application and draws it (the driver's view, the two mirror cameras into their textures,
// the shadow map and the panels) with the picture read back, so the time includes the
// driver's drawing. Needs our school built (the build tree's school/, or DF_SCHOOL_OUT)
// and a display (Xvfb). fps is the frames per second the drawing and the frame together
// allow.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app_main/testing/InputScript.h"
#include "app_main/testing/SessionPlayer.h"
#include "bench/support/BenchWindow.h"
#include "bench/support/FrameTimes.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/window/Window.h"
#include "tests/support/TestTree.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// The frames of the field; without_mirrors switches the cameras drawing into textures off,
/// which shows what the mirrors cost.
void RunField(benchmark::State& state, bool without_mirrors) {
  if (benchsupport::SharedWindow() == nullptr) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  if (!scripttest::SessionPlayer::SchoolBuilt(testtree::SchoolOut())) {
    state.SkipWithError("our school is not built");
    return;
  }
  scripttest::SessionPlayer player(testtree::SchoolOut());
  std::string error;
  const auto script = scripttest::InputScript::Load(
      (testtree::SourceDir() / "content/scripts/subject2_practice_start.txt").string(), error);
  if (!script || !player.Play(*script, error)) {
    state.SkipWithError(("the start script did not play: " + error).c_str());
    return;
  }
  if (without_mirrors) {
    for (engine::Camera* camera : player.GetWorld().FindObjectsOfType<engine::Camera>()) {
      if (camera->TargetTexture() != nullptr) camera->SetEnabled(false);
    }
  }
  engine::GlRenderer renderer(player.GetWorld());
  // Uploads, first-use costs and the field settling into its static batches.
  for (int i = 0; i < 10; ++i) (void)renderer.RenderToPicture(kWidth, kHeight);
  benchsupport::FrameTimes times;
  for (auto _ : state) {
    player.Advance(scripttest::SessionPlayer::kFrameS);
    benchmark::DoNotOptimize(renderer.RenderToPicture(kWidth, kHeight));
    times.Add(renderer.LastFrame());
  }
  times.Report(state);
  state.counters["cameras"] = renderer.LastFrame().cameras;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Subject2FieldFrame(benchmark::State& state) {
  RunField(state, false);
}
void BM_Subject2FieldFrameWithoutMirrors(benchmark::State& state) {
  RunField(state, true);
}

BENCHMARK(BM_Subject2FieldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Subject2FieldFrameWithoutMirrors)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
