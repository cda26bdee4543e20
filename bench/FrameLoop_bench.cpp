// Per-frame cost of the engine core's frame loop in steady state, and its heap traffic
// (the "allocs/frame" counter must stay 0).
// bench-links: bench_heap
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "platform/core/World.h"

namespace {
using engine::Behaviour;
using engine::Routine;
using engine::SceneObject;
using engine::Wait;
using engine::World;

// Overrides Update alone, so the other passes find no override here. ClobberMemory is a compiler
// barrier that emits no instructions of its own, so the time measured is that of the loop reaching
// each Update.
class EmptyBehaviour final : public Behaviour {
 protected:
  void Update() override { benchmark::ClobberMemory(); }
};

// Does something in every frame pass, so that none of them can leave it out.
class BusyBehaviour final : public Behaviour {
 protected:
  void FixedUpdate() override { benchmark::ClobberMemory(); }
  void Update() override { benchmark::ClobberMemory(); }
  void LateUpdate() override { benchmark::ClobberMemory(); }
};

class RoutineHost final : public Behaviour {
 public:
  int ticks = 0;
};

// The coroutine keeps only a reference to the host, so the host must outlive it. The loop has no
// exit, so the number of running routines stays the same for the whole measurement.
Routine Tick(RoutineHost& host) {
  for (;;) {
    // Suspending before the increment means a routine adds nothing to ticks until it is first
    // resumed; without the await the loop would never give control back.
    co_await Wait::NextFrame();
    ++host.ticks;
  }
}

// Callers fill the world first; what they allocate while doing so falls before the baseline and is
// not counted.
void RunFrames(benchmark::State& state, World& world) {
  world.Step(2);  // past Start and the first compaction
  const long before = bench_heap::Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world.Step();
    ++frames;
  }
  // Kept as a fraction, so a rare allocation still shows: 1 in 1,000 frames reads 0.001. The test
  // avoids dividing by zero when no frame ran.
  state.counters["allocs/frame"] =
      frames > 0 ? static_cast<double>(bench_heap::Allocations() - before) / static_cast<double>(frames)
                 : 0.0;
}

void BM_FrameWithEmptyBehaviours(benchmark::State& state) {
  World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) SceneObject::Create("b").AddComponent<EmptyBehaviour>();
  RunFrames(state, world);
  state.counters["behaviours"] = static_cast<double>(world.BehaviourCount());
}
BENCHMARK(BM_FrameWithEmptyBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Behaviours scattered in memory among other allocations, as in a loaded scene.
void BM_FrameWithBusyBehaviours(benchmark::State& state) {
  World world;
  const auto count = static_cast<int>(state.range(0));
  // Keeps each spacer alive for the whole run; a freed one could be reused for the next behaviour
  // and close the gap.
  std::vector<std::unique_ptr<char[]>> spacers;
  for (int i = 0; i < count; ++i) {
    SceneObject::Create("b").AddComponent<BusyBehaviour>();
    // Sizes run from 64 to 575 bytes: i = 13 gives 64 + 481 = 545, i = 14 wraps to 64 + 6 = 70. As
    // 37 is odd, all 512 sizes occur before any repeats.
    spacers.push_back(std::make_unique<char[]>(static_cast<std::size_t>(64 + (i * 37) % 512)));
  }
  RunFrames(state, world);
  state.counters["behaviours"] = static_cast<double>(world.BehaviourCount());
}
BENCHMARK(BM_FrameWithBusyBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRunningRoutines(benchmark::State& state) {
  World world;
  auto& host = SceneObject::Create("host").AddComponent<RoutineHost>();
  const auto count = static_cast<int>(state.range(0));
  // All routines share one host, so a frame that resumes each of them once raises ticks by count.
  for (int i = 0; i < count; ++i) host.StartRoutine(Tick(host));
  RunFrames(state, world);
  state.counters["routines"] = static_cast<double>(world.Routines().Count());
  benchmark::DoNotOptimize(host.ticks);
}
BENCHMARK(BM_FrameWithRunningRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRepeatingDelayedCalls(benchmark::State& state) {
  World world;
  auto& host = SceneObject::Create("host").AddComponent<RoutineHost>();
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    host.InvokeRepeating("tick", 0.02f, 0.02f, [&host] { ++host.ticks; });
  }
  RunFrames(state, world);
  benchmark::DoNotOptimize(host.ticks);
}
BENCHMARK(BM_FrameWithRepeatingDelayedCalls)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
