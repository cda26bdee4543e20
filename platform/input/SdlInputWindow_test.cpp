// The translator on a real window: events come through SDL's queue and the window's pump at
// the input stage, as in the application. Skips without a display (and without Xvfb).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/SdlInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiTestScene.h"
#include "platform/window/TestDisplay.h"
#include "platform/window/Window.h"

// The window system's libraries keep a few allocations until the process ends (the desktop
// bus connection, the GL driver's one-time set-up): theirs, not ours. Their stacks resolve
// only with the slow unwinder. The driver's TLS is not intercepted (see TestLeakSuppressions.h).
extern "C" const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0:intercept_tls_get_addr=0";
}
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libGLX_mesa.so\n";
}

namespace engine {
namespace {

class SdlInputWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = std::make_unique<TestDisplay>(); }
  static void TearDownTestSuite() { display_.reset(); }

  static inline std::unique_ptr<TestDisplay> display_;
};

void Push(SDL_Event event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(SdlInputWindowTest, PumpedMouseEventsClickAButtonAndFocusLossReleases) {
  if (!display_->Available()) GTEST_SKIP() << "no display";
  testing::UiScene scene;
  WindowSettings settings;
  settings.width = 960;
  settings.height = 540;
  settings.hidden = true;
  settings.resizable = false;
  std::unique_ptr<Window> window = Window::Open(settings);
  if (window == nullptr) GTEST_SKIP() << "no OpenGL 3.3 window on this display";
  window->Attach(scene.GetWorld());
  std::unique_ptr<SdlInput> input = SdlInput::Attach(*window, scene.GetWorld());

  // A 1920 x 1080 layout on the window's pixels; the button at the layout's centre.
  auto& scaler = scene.CanvasRect().Owner().AddComponent<CanvasScaler>();
  scaler.SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1920, 1080});
  int clicks = 0;
  std::vector<std::string> log;
  Image& image = scene.AddImage("Button", {0, 0}, {300, 200});
  image.Owner().AddComponent<Button>().OnClick().AddListener([&] { ++clicks; });
  image.Owner().AddComponent<testing::EventRecorder>(&log);
  const Uint32 id = SDL_GetWindowID(window->Native());
  const int cx = window->Width() / 2;
  const int cy = window->Height() / 2;

  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.windowID = id;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.x = cx;
  event.button.y = cy;
  Push(event);
  scene.GetWorld().Step();
  event.type = SDL_MOUSEBUTTONUP;
  event.button.state = SDL_RELEASED;
  Push(event);
  scene.GetWorld().Step();
  EXPECT_EQ(clicks, 1);

  // Held when the window loses the focus: released by the translator, not left held.
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.state = SDL_PRESSED;
  Push(event);
  scene.GetWorld().Step();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = id;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  scene.GetWorld().Step();
  EXPECT_FALSE(Input::Current().GetMouseButton(0));
  EXPECT_EQ(std::count(log.begin(), log.end(), "Button:up"), 2);

  input.reset();  // before the window, as the application does
  window.reset();
}

}  // namespace
}  // namespace engine
