/*
 * Tests the window on a real display server: resizing, focus, listeners, closing, and the refusal
 * to open without a display. One DisplayEnvironment serves the whole program, and the WindowTest
 * fixture attaches a new 320 x 200 window to a new World for each test. The tests cause events and
 * then call Step, because the hook set by Attach is what drains the queue. Without a display the
 * fixture's tests skip, while the last test still runs, since it clears the display variables
 * itself.
 */
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/window/TestDisplay.h"
#include "platform/window/TestLeakSuppressions.h"

namespace engine {
namespace {

class DisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    display_ = std::make_unique<TestDisplay>();
    if (display_->Available()) testing::KeepGlDriverLoaded();
  }
  // Stops a server started for the tests here, rather than during static destruction.
  void TearDown() override { display_.reset(); }
  static bool Available() { return display_ != nullptr && display_->Available(); }

 private:
  static inline std::unique_ptr<TestDisplay> display_;
};

// googletest owns the registered environment and deletes it. Registering from a static initialiser
// puts it in place before the tests run.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

/// Records the focus changes the application reports.
class FocusRecorder final : public Behaviour {
 public:
  void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
  std::vector<bool> seen;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves out the test body but not TearDown, which then resets a window_ that is
    // already null.
    if (!DisplayEnvironment::Available()) GTEST_SKIP() << "no display and no Xvfb";
    WindowSettings settings;
    settings.width = 320;
    settings.height = 200;
    window_ = Window::Open(settings);
    ASSERT_NE(window_, nullptr);
    window_->Attach(world_);
  }
  void TearDown() override {
    // The window goes while world_ is still alive, because its destructor removes hooks from that
    // world.
    window_.reset();
    Settings::Unset(Screen::kWidthSetting);
    Settings::Unset(Screen::kHeightSetting);
  }
  static void PushWindowEvent(Uint8 kind) {
    // The window id stays 0, which HandleEvent does not look at.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  World world_;
  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, ResizeKeepsTheReferenceResolution) {
  EXPECT_EQ(Screen::Width(), window_->Width()) << "attaching sets the screen to the window";
  SceneObject& object = SceneObject::Create("Canvas");
  Canvas& canvas = object.AddComponent<Canvas>();
  auto& scaler = object.AddComponent<CanvasScaler>();
  scaler.SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1920, 1080});

  SDL_SetWindowSize(window_->Native(), 480, 270);
  // The window system answers a resize in its own time, so this steps for up to 200 rounds of 5
  // ms, about a second, before the assertion below decides.
  for (int i = 0; i < 200 && window_->Width() != 480; ++i) {
    world_.Step();
    SDL_Delay(5);
  }
  ASSERT_EQ(window_->Width(), 480);
  EXPECT_EQ(window_->Height(), 270);
  EXPECT_EQ(Screen::Width(), 480);
  EXPECT_EQ(Screen::Height(), 270);
  canvas.RefreshLayout();
  // 480 / 1920 and 270 / 1080 are both 0.25, so the result does not depend on how width and height
  // are weighed; 480 / 0.25 gives back 1920 units.
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.25f);
  EXPECT_FLOAT_EQ(RectTransform::Ensure(object).GetRect().width, 1920.0f);
}

TEST_F(WindowTest, FocusChangesReachTheApplicationOncePerChange) {
  auto& recorder = SceneObject::Create("Focus").AddComponent<FocusRecorder>();
  // A new window may or may not have the focus, so the events are chosen relative to its present
  // state.
  const bool initially = window_->Focused();
  PushWindowEvent(initially ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED);
  // The repeat matches the state set by the first event and must add no entry. Starting unfocused,
  // the recorder ends with true, false.
  PushWindowEvent(initially ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED);
  world_.Step();
  PushWindowEvent(initially ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
  world_.Step();
  EXPECT_EQ(recorder.seen, (std::vector<bool>{!initially, initially}));
}

TEST_F(WindowTest, ListenersSeeEveryEventAndClosingQuits) {
  std::vector<Uint32> seen;
  const auto id = window_->AddEventListener([&](const SDL_Event& event) { seen.push_back(event.type); });
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  ASSERT_EQ(SDL_PushEvent(&user), 1);
  world_.Step();
  // Searches instead of comparing the whole list, because the window system's own events can be
  // mixed in.
  EXPECT_NE(std::find(seen.begin(), seen.end(), SDL_USEREVENT), seen.end());
  window_->RemoveEventListener(id);
  seen.clear();
  ASSERT_EQ(SDL_PushEvent(&user), 1);
  EXPECT_FALSE(world_.QuitRequested());
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  world_.Step();
  // The second user event was drained in the same step as the close, so an empty list shows that
  // the removal worked.
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(world_.QuitRequested());
}

TEST(WindowWithoutDisplayTest, OpenSaysWhyAndReturnsNone) {
  const char* display = std::getenv("DISPLAY");
  // Copied before unsetenv, because the pointer from getenv may not survive a change to the
  // environment.
  const std::optional<std::string> saved =
      display != nullptr ? std::optional<std::string>(display) : std::nullopt;
  unsetenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::optional<std::string> saved_wayland =
      wayland != nullptr ? std::optional<std::string>(wayland) : std::nullopt;
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(Window::DisplayAvailable());
  EXPECT_EQ(Window::Open({}), nullptr);
  // Restores only what was set before, so tests that run later find the same display.
  if (saved) setenv("DISPLAY", saved->c_str(), 1);
  if (saved_wayland) setenv("WAYLAND_DISPLAY", saved_wayland->c_str(), 1);
}

}  // namespace
}  // namespace engine
