// One frame of tweening: 1000 endless yoyo fades and moves on UI objects, as a busy menu
// has. Also counts heap allocations per advanced frame, which must stay at zero.

// bench-links: bench_heap
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeapCounter.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace engine;

void StartTweens(int count) {
  for (int i = 0; i < count; ++i) {
    SceneObject& object = SceneObject::Create("Item" + std::to_string(i));
    auto& rect = RectTransform::Ensure(object);
    Image& image = object.AddComponent<Image>();
    static_cast<void>(Tweens::Fade(image, 0.0f, 0.5f).SetEase(Ease::InOutExpo).SetLoops(-1, LoopType::Yoyo));
    static_cast<void>(
        Tweens::AnchorPosX(rect, 100.0f, 0.7f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Restart));
  }
}

void BM_AdvanceTweens(benchmark::State& state) {
  World world;
  StartTweens(static_cast<int>(state.range(0)) / 2);
  world.Step();
  TweenPool& pool = world.Service<TweenManager>().Pool();
  std::int64_t frame = 2;
  const long long before = bench_heap::Allocations();
  for (auto _ : state) pool.Advance(frame++, 0.02, 0.02);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench_heap::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AdvanceTweens)->Arg(1000);

}  // namespace
