// One frame of tweening: 1000 endless yoyo fades and moves on UI objects, as a busy menu
// has. Also counts heap allocations per advanced frame, which must stay at zero.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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
  const std::size_t before = g_allocations.load();
  for (auto _ : state) pool.Advance(frame++, 0.02, 0.02);
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AdvanceTweens)->Arg(1000);

}  // namespace
