// bench-links: vehicle
// The car's physics step (bridge, four ground rays, vehicle model) and ten simulated
// minutes of scripted driving through the whole frame loop (inputs, bridge, model, Bullet).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/base/Log.h"
#include "vehicle/testing/CarTestRig.h"

namespace {

using vehicle_testing::CarTestRig;

void QuietLog() {
  static const bool quiet = [] {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)quiet;
}

// Drives the rig's car along a fixed script: pull away, run up through the gears, brake,
// stand, repeat with the steering weaving.
void ScriptFrame(CarTestRig& rig, int frame) {
  const int phase = (frame / 250) % 8;
  const int in_phase = frame % 250;
  rig.Set("SteerWheel", 0.4f * std::sin(static_cast<float>(frame) * 0.014f));
  switch (phase) {
    case 0:
      rig.Set("ManualGearx", 2.0f);
      rig.Set("Brake", 0.0f);
      rig.Set("Throttle", 0.35f);
      rig.Set("ClutchBar", std::max(0.0f, 1.0f - static_cast<float>(in_phase) / 75.0f));
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      rig.Set("Throttle", in_phase < 10 ? 0.0f : 1.0f);
      rig.Set("ClutchBar", in_phase < 10 ? 1.0f : 0.0f);
      if (in_phase == 5) rig.Set("ManualGearx", static_cast<float>(phase + 2));
      break;
    case 5:
      rig.Set("Throttle", 0.0f);
      rig.Set("ClutchBar", 1.0f);
      rig.Set("Brake", 1.0f);
      break;
    default:
      rig.Set("ManualGearx", 1.0f);
      rig.Set("Brake", 1.0f);
      if (!rig.facade->StateEngine()) rig.facade->SetStateEngine(true);
      break;
  }
}

void BM_CarStep(benchmark::State& state) {
  QuietLog();
  CarTestRig rig;
  rig.StartAndSettle();
  rig.Set("ClutchBar", 0.0f);
  rig.Seconds(1.0f);
  Drivetrain& bridge = *rig.drivetrain;
  for (auto _ : state) {
    bridge.RunFixedUpdate();
    benchmark::DoNotOptimize(bridge.engine_inout.rpm);
  }
  state.SetLabel("one car step: bridge, four rays, model");
}
BENCHMARK(BM_CarStep)->Unit(benchmark::kMicrosecond);

void BM_TenMinutesOfDriving(benchmark::State& state) {
  QuietLog();
  double wall_seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<CarTestRig>();
    rig->StartAndSettle();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 30000; ++frame) {
      ScriptFrame(*rig, frame);
      rig->Frames(1);
    }
    wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(rig->drivetrain->engine_inout.velo);
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
  state.counters["wall_s_per_10min"] = wall_seconds;
}
BENCHMARK(BM_TenMinutesOfDriving)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
