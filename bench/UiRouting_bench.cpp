// One frame of pointer routing over a busy panel: a mouse moving across a 20 x 20 grid of
// images (each a raycast target), and the same frame with nothing under the pointer.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace engine;

void BuildGrid(int side) {
  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  auto& root = RectTransform::Ensure(canvas);
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      SceneObject& cell = SceneObject::Create("Cell" + std::to_string(row * side + column), root);
      auto& rect = RectTransform::Ensure(cell);
      rect.SetSizeDelta({40, 40});
      rect.SetAnchoredPosition({-400.0f + 45.0f * column, -400.0f + 45.0f * row});
      cell.AddComponent<Image>();
    }
  }
}

void BM_MouseOverGrid(benchmark::State& state) {
  World world;
  BuildGrid(20);
  InputInjector input(world);
  world.Step();
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 900.0f ? 0.0f : x + 7.0f;
    input.PointerMove(Input::kMousePointerId, {560.0f + x, 540.0f});
    world.Step();
  }
}
BENCHMARK(BM_MouseOverGrid);

void BM_MouseOffTheUi(benchmark::State& state) {
  World world;
  BuildGrid(20);
  InputInjector input(world);
  input.PointerMove(Input::kMousePointerId, {5.0f, 5.0f});
  world.Step();
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_MouseOffTheUi);

}  // namespace
