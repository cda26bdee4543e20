// bench-links: platform_gl GTest::gtest bench_window
// CPU time of the UI pass over a canvas laid out like the driving panel at 1280 x 720: a
// score and school name, three buttons, the wheel with its thirteen angle marks, the lamp
// stalk, the gear gate's seven knobs, pedals, the handbrake and the key, two mirror views;
// each control a sliced frame, an icon and most of them a label, so the textures alternate
// as they do on the real panel. ui_ms is the UI pass alone (GlRenderer's count), frame_ms
// the whole frame with the picture read back. BM_UiPanelStill keeps the canvas unchanged
// between frames; BM_UiPanelScoreChanging rewrites one label every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/BenchWindow.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlTestSupport.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::shared_ptr<engine::Texture2D> Picture(std::uint32_t ink) {
  auto texture = std::make_shared<engine::Texture2D>(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool edge = x < 6 || y < 6 || x >= 26 || y >= 26;
      texture->SetPixelRgba(x, y, edge ? ink : 0xF0F0F0FF);
    }
  }
  return texture;
}

struct Panel {
  engine::World world;
  engine::RectTransform* root = nullptr;
  engine::Text* score = nullptr;
  std::shared_ptr<engine::Sprite> frame = engine::Sprite::Create(Picture(0x303030FF));
  std::shared_ptr<engine::Sprite> icons[4] = {
      engine::Sprite::Create(Picture(0xC03030FF)), engine::Sprite::Create(Picture(0x30C030FF)),
      engine::Sprite::Create(Picture(0x3030C0FF)), engine::Sprite::Create(Picture(0xC0C030FF))};
  int next_icon = 0;

  Panel() {
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::SceneObject& canvas = engine::SceneObject::Create("DrivingPanel");
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.SetMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1920, 1080});
    root = &engine::RectTransform::Ensure(canvas);
    frame->SetBorder({6, 6, 6, 6});
    score = &Label(Control("Score", {700, 500}, {260, 60}, false), "计分：100", 36);
    Label(Control("School", {-700, 500}, {260, 50}, false), "澜岳驾校", 28);
    const char* buttons[] = {"暂停", "视角", "视频"};
    for (int i = 0; i < 3; ++i)
      Label(Control(buttons[i], {880, 400 - 70.0f * i}, {100, 56}, true), buttons[i], 28);
    for (int i = 0; i < 13; ++i) {
      const std::string mark = std::to_string(-540 + 90 * i);
      Label(Control("Mark" + mark, {-900 + 60.0f * i, -50 - (i % 2) * 20.0f}, {56, 32}, true), mark, 20);
    }
    Control("Wheel", {-600, -280}, {360, 360}, true);
    Label(Control("Stalk", {-350, 80}, {60, 200}, true), "关", 24);
    const char* gears[] = {"1", "3", "5", "空", "2", "4", "R"};
    for (int i = 0; i < 7; ++i)
      Label(Control(gears[i], {300 + 90.0f * (i % 4), 300 - 150.0f * (i / 4)}, {70, 70}, true), gears[i], 30);
    Control("Throttle", {600, -300}, {140, 260}, true);
    Control("Brake", {400, -300}, {140, 260}, true);
    Control("Handbrake", {200, -100}, {100, 160}, true);
    Control("Key", {-100, -400}, {120, 120}, true);
    for (const float x : {-500.0f, 500.0f}) {
      engine::SceneObject& mirror = Child("Mirror", {x, 420}, {320, 140});
      mirror.AddComponent<engine::RawImage>().SetTexture(Picture(0x808080FF));
    }
  }

  engine::SceneObject& Child(const std::string& name, const engine::Vector2& at, const engine::Vector2& size,
                             engine::RectTransform* parent = nullptr) {
    engine::SceneObject& object = engine::SceneObject::Create(name, parent != nullptr ? *parent : *root);
    engine::RectTransform& rect = engine::RectTransform::Ensure(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return object;
  }

  /// A sliced frame with an icon on it (when icon), returning the frame's rectangle.
  engine::RectTransform& Control(const std::string& name, const engine::Vector2& at,
                                 const engine::Vector2& size, bool icon) {
    engine::SceneObject& object = Child(name, at, size);
    auto& back = object.AddComponent<engine::Image>();
    back.SetSprite(frame);
    back.SetType(engine::Image::Type::Sliced);
    engine::RectTransform& rect = engine::RectTransform::Ensure(object);
    if (icon) {
      Child(name + "Icon", {0, 0}, size * 0.6f, &rect)
          .AddComponent<engine::Image>()
          .SetSprite(icons[next_icon++ % 4]);
    }
    return rect;
  }

  engine::Text& Label(engine::RectTransform& parent, const std::string& text, int size) {
    engine::SceneObject& object = engine::SceneObject::Create(parent.Owner().Name() + "Label", parent);
    engine::RectTransform& rect = engine::RectTransform::Ensure(object);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
    return label;
  }
};

void RunFrames(benchmark::State& state, bool score_changing) {
  if (benchsupport::SharedWindow() == nullptr) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  Panel panel;
  panel.world.Step();
  engine::GlRenderer renderer(panel.world);
  for (int i = 0; i < 3; ++i) (void)renderer.RenderToPicture(kWidth, kHeight);
  double ui_ms = 0.0;
  int frame = 0;
  for (auto _ : state) {
    if (score_changing) panel.score->SetText("计分：" + std::to_string(100 - (++frame % 100)));
    benchmark::DoNotOptimize(renderer.RenderToPicture(kWidth, kHeight));
    ui_ms += renderer.LastFrame().ui_ms;
  }
  state.counters["ui_ms"] = benchmark::Counter(ui_ms, benchmark::Counter::kAvgIterations);
  state.counters["ui_draws"] = renderer.LastFrame().ui_batches;
}

void BM_UiPanelStill(benchmark::State& state) {
  RunFrames(state, false);
}
void BM_UiPanelScoreChanging(benchmark::State& state) {
  RunFrames(state, true);
}

BENCHMARK(BM_UiPanelStill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiPanelScoreChanging)->Unit(benchmark::kMillisecond);

}  // namespace
