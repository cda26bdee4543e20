// bench-links: driving
// Cost of the native vehicle model: one physics step (with the test rig's body and rays around
// it, as the bridge would add them) and ten simulated minutes of the scripted lesson.
#include <benchmark/benchmark.h>

#include <chrono>

#include "native/driving/driving.h"
#include "native/driving/testing/DrivingHarness.h"
#include "native/driving/testing/MixedDriving.h"

namespace {

using driving::rig::CompactCar;
using driving::rig::DrivingHarness;
using driving::rig::MixedDriving;

// Microseconds per step over a long scripted drive (engine, clutch, tyres, brakes all busy).
void BM_ModelStep(benchmark::State& state) {
  DrivingHarness car(CompactCar(), 0.05);
  car.Settle();
  MixedDriving script;
  for (auto _ : state) {
    script.Step(car);
    benchmark::DoNotOptimize(car.Record().rpm);
  }
  state.counters["steps"] = double(state.iterations());
}
BENCHMARK(BM_ModelStep)->Unit(benchmark::kMicrosecond);

// Wall-clock seconds for ten simulated minutes (30000 steps at 50 Hz).
void BM_TenSimulatedMinutes(benchmark::State& state) {
  for (auto _ : state) {
    DrivingHarness car(CompactCar(), 0.05);
    MixedDriving script;
    const int steps = int(600.0 / DrivingHarness::kStep);
    for (int i = 0; i < steps; ++i) script.Step(car);
    benchmark::DoNotOptimize(car.CenterOfMass());
  }
}
BENCHMARK(BM_TenSimulatedMinutes)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
