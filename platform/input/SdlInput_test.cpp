#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::EventRecorder;
using testing::UiScene;

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

// x, y in window pixels; SDL reports them normalised to the window.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x / 960.0f;
  event.tfinger.y = y / 540.0f;
  return event;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.repeat = repeat;
  return event;
}

SDL_Event Wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseY = y;
  event.wheel.y = static_cast<Sint32>(y);
  event.wheel.direction = direction;
  return event;
}

SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

// A 960 x 540 window showing a canvas laid out for 1920 x 1080: one canvas unit is half a
// pixel. The button sits at canvas (500, 300) from the centre, 200 x 100 units: on screen
// (730, 420) with y up, which is window pixel (730, 119) with y down. The pedal is a held
// control at canvas (-600, -300): window pixel (180, 419).
class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() {
    Screen::SetResolution(960, 540);
    auto& scaler = scene_.CanvasRect().Owner().AddComponent<CanvasScaler>();
    scaler.SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1920, 1080});
    scene_.GetCanvas().RefreshLayout();
    Image& button_image = scene_.AddImage("Button", {500, 300}, {200, 100});
    button_image.Owner().AddComponent<Button>().OnClick().AddListener([this] { ++clicks_; });
    scene_.AddImage("Pedal", {-600, -300}, {150, 250}).Owner().AddComponent<EventRecorder>(&log_);
  }

  void Send(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& event : events) input_.Handle(event);
    scene_.GetWorld().Step();
  }

  UiScene scene_;
  SdlInput input_{scene_.GetWorld()};
  int clicks_ = 0;
  std::vector<std::string> log_;
};

TEST_F(SdlInputTest, MouseClickReachesAButtonThroughTheCanvasScale) {
  Send({Mouse(SDL_MOUSEMOTION, 730, 119), Mouse(SDL_MOUSEBUTTONDOWN, 730, 119)});
  EXPECT_EQ(Input::Current().MousePosition(), Vector2(730, 420));
  EXPECT_TRUE(Input::Current().GetMouseButtonDown(0));
  Send({Mouse(SDL_MOUSEBUTTONUP, 732, 121)});
  EXPECT_EQ(clicks_, 1);

  // Releasing away from the button is no click; other buttons and the mouse events that
  // touches generate are not the pointer.
  Send({Mouse(SDL_MOUSEBUTTONDOWN, 730, 119)});
  Send({Mouse(SDL_MOUSEBUTTONUP, 10, 10)});
  Send({Mouse(SDL_MOUSEBUTTONDOWN, 730, 119, 0, SDL_BUTTON_RIGHT),
        Mouse(SDL_MOUSEBUTTONUP, 730, 119, 0, SDL_BUTTON_RIGHT)});
  Send({Mouse(SDL_MOUSEBUTTONDOWN, 730, 119, SDL_TOUCH_MOUSEID),
        Mouse(SDL_MOUSEBUTTONUP, 730, 119, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(clicks_, 1);

  // Window coordinates at half the drawable's density still land on the button.
  input_.SetWindowSize(480, 270);
  Send({Mouse(SDL_MOUSEBUTTONDOWN, 365, 60)});
  Send({Mouse(SDL_MOUSEBUTTONUP, 365, 60)});
  EXPECT_EQ(clicks_, 2);
}

TEST_F(SdlInputTest, FingersAreSeparatePointersHoldingAndTapping) {
  // One finger holds the pedal while another taps the button.
  Send({Finger(SDL_FINGERDOWN, 77, 180, 419)});
  Send({Finger(SDL_FINGERDOWN, 5, 730, 119)});
  ASSERT_EQ(Input::Current().TouchCount(), 2);
  EXPECT_EQ(Input::Current().GetTouch(0).finger_id, 0);
  EXPECT_EQ(Input::Current().GetTouch(1).finger_id, 1);
  Send({Finger(SDL_FINGERUP, 5, 730, 119)});
  EXPECT_EQ(clicks_, 1);
  Send({Finger(SDL_FINGERMOTION, 77, 185, 419)});
  EXPECT_EQ(log_, (std::vector<std::string>{"Pedal:enter", "Pedal:down"}));
  // The freed id is reused; unknown fingers are ignored.
  Send({Finger(SDL_FINGERDOWN, 9, 730, 119), Finger(SDL_FINGERUP, 1234, 730, 119)});
  EXPECT_EQ(Input::Current().Touches().back().finger_id, 1);
  Send({Finger(SDL_FINGERUP, 77, 185, 419), Finger(SDL_FINGERUP, 9, 730, 119)});
  EXPECT_EQ(log_,
            (std::vector<std::string>{"Pedal:enter", "Pedal:down", "Pedal:up", "Pedal:click", "Pedal:exit"}));
  EXPECT_EQ(clicks_, 2);
}

TEST_F(SdlInputTest, LosingTheFocusReleasesWhatIsHeld) {
  Send({Mouse(SDL_MOUSEBUTTONDOWN, 180, 419), Finger(SDL_FINGERDOWN, 3, 730, 119), Key(SDL_KEYDOWN, SDLK_w)});
  EXPECT_TRUE(Input::Current().GetKey(KeyCode::W));
  Send({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(Input::Current().GetMouseButton(0));
  EXPECT_FALSE(Input::Current().GetKey(KeyCode::W));
  // Released in place, as letting go there would.
  EXPECT_EQ(log_, (std::vector<std::string>{"Pedal:enter", "Pedal:down", "Pedal:up", "Pedal:click"}));
  EXPECT_EQ(clicks_, 1);
  // The late releases from the window system change nothing.
  Send({Mouse(SDL_MOUSEBUTTONUP, 180, 419), Finger(SDL_FINGERUP, 3, 730, 119), Key(SDL_KEYUP, SDLK_w)});
  EXPECT_FALSE(Input::Current().GetKeyUp(KeyCode::W));
  EXPECT_EQ(log_.size(), 4u);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(SdlInputTest, WheelScrollsTheViewUnderTheMouse) {
  // A vertical list in a 400 x 300 view at canvas (0, 0), content 400 x 1000 showing its top;
  // the view's centre is window pixel (480, 269).
  Image& view = scene_.AddImage("View", {0, 0}, {400, 300});
  RectTransform& content =
      scene_.AddRect("Content", {0, 0}, {400, 1000}, &RectTransform::Ensure(view.Owner()));
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1.0f});
  content.SetSizeDelta({0, 1000});
  content.SetAnchoredPosition({0, 0});
  auto& scroll = view.Owner().AddComponent<ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  scroll.SetMovement(ScrollRect::MovementType::Clamped);

  Send({Mouse(SDL_MOUSEMOTION, 480, 269), Wheel(-2)});  // two notches down
  EXPECT_EQ(Input::Current().MouseScrollDelta(), Vector2(0, -2));
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 2 * ScrollRect::kDefaultScrollSensitivity);
  Send({Wheel(-1, SDL_MOUSEWHEEL_FLIPPED)});  // reported reversed: one notch up
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, ScrollRect::kDefaultScrollSensitivity);
  Send({Wheel(5)});  // past the top: stops at the edge
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 0.0f);
  EXPECT_EQ(Input::Current().MouseScrollDelta(), Vector2(0, 5));
  // Away from the view, the wheel scrolls nothing.
  Send({Mouse(SDL_MOUSEMOTION, 10, 10), Wheel(-2)});
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 0.0f);
  Send({});
  EXPECT_EQ(Input::Current().MouseScrollDelta(), Vector2::kZero);
}

TEST_F(SdlInputTest, KeysMapAndRepeatsAreIgnored) {
  struct Case {
    SDL_Keycode sdl;
    std::optional<KeyCode> key;
  };
  for (const Case& c : std::vector<Case>{{SDLK_a, KeyCode::A},
                                         {SDLK_z, KeyCode::Z},
                                         {SDLK_7, KeyCode::Alpha7},
                                         {SDLK_ESCAPE, KeyCode::Escape},
                                         {SDLK_KP_ENTER, KeyCode::Return},
                                         {SDLK_UP, KeyCode::UpArrow},
                                         {SDLK_LEFT, KeyCode::LeftArrow},
                                         {SDLK_F12, KeyCode::F12},
                                         {SDLK_LCTRL, KeyCode::LeftControl},
                                         {SDLK_CAPSLOCK, std::nullopt}})
    EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key) << c.sdl;

  Send({Key(SDL_KEYDOWN, SDLK_ESCAPE)});
  EXPECT_TRUE(Input::Current().GetKeyDown(KeyCode::Escape));
  Send({Key(SDL_KEYDOWN, SDLK_ESCAPE, 1)});
  EXPECT_FALSE(Input::Current().GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::Current().GetKey(KeyCode::Escape));
  Send({Key(SDL_KEYUP, SDLK_ESCAPE)});
  EXPECT_TRUE(Input::Current().GetKeyUp(KeyCode::Escape));
}

TEST_F(SdlInputTest, TypedTextReadsForOneFrame) {
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  const std::string text = "学员a";
  text.copy(typed.text.text, sizeof typed.text.text - 1);
  Send({typed, typed});
  EXPECT_EQ(Input::Current().InputString(), text + text);
  Send({});
  EXPECT_EQ(Input::Current().InputString(), "");
}

TEST_F(SdlInputTest, EventsThroughTheSdlQueue) {
  // The events the window pumps come from SDL's own queue; the event subsystem alone runs
  // without a display.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 730, 119);
  SDL_Event up = Mouse(SDL_MOUSEBUTTONUP, 730, 119);
  SDL_Event resized = WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 960, 540);
  ASSERT_EQ(SDL_PushEvent(&resized), 1);
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  ASSERT_EQ(SDL_PushEvent(&up), 1);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) input_.Handle(event);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  scene_.GetWorld().Step();
  EXPECT_EQ(clicks_, 1);
}

}  // namespace
}  // namespace engine
