// bench-links: scene bench_heap
// One frame of the operating-mistake detector in Subject 2 practice with every check and
// step event on, the car driving a busy trace through the car-state facade; and the whole
// judged frame: the fixed step with the car inside 10 of 500 trigger regions, the regions
// sampled as the judges sample them, then the detector. Target for the whole frame: under
// 50 microseconds.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "persistence/teaching/TeachingStep.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scene/TriggerCheck.h"
#include "scene/testing/DetectorRig.h"

namespace {

detectortest::CarFrame Busy(int f) {
  const float t = static_cast<float>(f);
  return {.gear = f % 400 < 200 ? 2 : 3,
          .kmh = 6.0f + 4.0f * std::sin(t * 0.01f),
          .clutch_pos = std::fmod(t * 0.01f, 1.2f) > 1.0f ? 0.0f : std::min(1.0f, std::fmod(t * 0.01f, 1.2f)),
          .clutch_input = f % 300 < 150 ? 0.99f : 0.3f,
          .brake = f % 500 < 100 ? 0.3f : 0.0f,
          .throttle = f % 250 < 120 ? 0.3f : 0.0f,
          .steer = 110.0f * std::sin(t * 0.02f)};
}

void BM_DetectorFrame(benchmark::State& state) {
  // Prompts log a missing voice file; keep the log out of the timing.
  const engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  {
    detectortest::DetectorRig rig;
    TeachingStep step(ZeroInit{});
    step.detect_events.assign(11, true);
    step.input_events.assign(9, InputEvent{true, false, 700001});
    DriveEventLogic detector;
    detector.InitForSubject2(nullptr, step);
    rig.Busy();  // prompts go to the message line, the costlier output
    int frame = 0;
    long long allocations = 0;
    for (auto _ : state) {
      rig.Apply(Busy(++frame));
      const long long before = bench_heap::Allocations();
      benchmark::DoNotOptimize(detector.Run());
      allocations += bench_heap::Allocations() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  }
  engine::Log::SetSink(previous);
}
BENCHMARK(BM_DetectorFrame)->Unit(benchmark::kMicrosecond);

constexpr int kRegions = 500;
constexpr int kHolding = 10;

/// Box regions in the rig's world: the first ten overlap the car at the origin, the rest
/// lie on a grid away from it; the car is a kinematic box tagged as the player.
std::vector<TriggerCheck*> MakeRegions() {
  std::vector<TriggerCheck*> regions;
  regions.reserve(kRegions);
  for (int i = 0; i < kRegions; ++i) {
    engine::SceneObject& object = engine::SceneObject::Create("trigger" + std::to_string(i));
    const engine::Vector3 at = i < kHolding ? engine::Vector3{0.2f * static_cast<float>(i), 0, 0}
                                            : engine::Vector3{20.0f * static_cast<float>(i % 25), 0,
                                                              40.0f + 20.0f * static_cast<float>(i / 25)};
    object.GetTransform().SetPosition(at);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize({6, 3, 6});
    box.SetIsTrigger(true);
    regions.push_back(&object.AddComponent<TriggerCheck>());
  }
  engine::SceneObject& car = engine::SceneObject::Create("car");
  car.SetTag("Player");
  car.AddComponent<engine::BoxCollider>().SetSize({1.7f, 1.0f, 4.2f});
  auto& body = car.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  return regions;
}

void BM_JudgedFrame(benchmark::State& state) {
  const engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  {
    detectortest::DetectorRig rig;
    const std::vector<TriggerCheck*> regions = MakeRegions();
    rig.scene.GetWorld().Step(3);
    TeachingStep step(ZeroInit{});
    step.detect_events.assign(11, true);
    step.input_events.assign(9, InputEvent{true, false, 700001});
    DriveEventLogic detector;
    detector.InitForSubject2(nullptr, step);
    rig.Busy();
    const std::array<engine::Vector3, 4> points = {
        {{0, 0.5f, 2.1f}, {0, 0.5f, -2.1f}, {-0.85f, 0.5f, 0}, {0.85f, 0.5f, 0}}};
    int frame = 0;
    int holding = 0;
    for (auto _ : state) {
      rig.Apply(Busy(++frame));
      rig.scene.GetWorld().Step();
      holding = 0;
      for (TriggerCheck* region : regions) {
        region->Check();
        if (!region->IfGetValue()) continue;
        ++holding;
        for (const engine::Vector3& point : points) {
          benchmark::DoNotOptimize(region->DistaceTo(point, engine::Vector3::kForward, true));
          benchmark::DoNotOptimize(region->Contains(point));
        }
      }
      benchmark::DoNotOptimize(detector.Run());
    }
    state.counters["holding"] = holding;
    if (holding != kHolding) state.SkipWithError("the car is not inside the ten regions");
  }
  engine::Log::SetSink(previous);
}
BENCHMARK(BM_JudgedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
