/*
 * Translates SDL events into pointer, key and text input queued on one World. Events reach Handle
 * from the window listener that Attach registers, or directly from a caller. Positions are
 * converted to screen pixels, and the held button, fingers and keys are recorded. That record
 * decides what passes: a press counts only if it is not yet held, a release only if its press was
 * recorded. ReleaseAll relies on this, since real releases that arrive after it find nothing held
 * and are dropped.
 */
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Screen.h"

namespace engine {

SdlInput::SdlInput(World& world) : world_(world) {}

SdlInput::~SdlInput() {
  // The window is null when the object was built without Attach; there is then no listener to
  // remove.
  if (window_ != nullptr) window_->RemoveEventListener(listener_);
}

std::unique_ptr<SdlInput> SdlInput::Attach(Window& window, World& world) {
  auto input = std::make_unique<SdlInput>(world);
  // The starting size is asked for here because window events report only later changes. Without a
  // native window the size stays 0 and WindowSize falls back to the screen's.
  if (SDL_Window* native = window.Native()) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(native, &width, &height);
    input->SetWindowSize(width, height);
  }
  // The listener holds a raw pointer. It stays valid when the returned unique_ptr is moved, and
  // the destructor unregisters it.
  input->window_ = &window;
  input->listener_ =
      window.AddEventListener([raw = input.get()](const SDL_Event& event) { raw->Handle(event); });
  return input;
}

void SdlInput::SetWindowSize(int width, int height) {
  window_width_ = width;
  window_height_ = height;
}

Vector2 SdlInput::WindowSize() const {
  // ToScreen divides by this size, so a zero or negative one set by SetWindowSize must not get
  // through. With the fallback the scale is 1.
  if (window_width_ > 0 && window_height_ > 0)
    return {static_cast<float>(window_width_), static_cast<float>(window_height_)};
  return Screen::Size();
}

Vector2 SdlInput::ToScreen(float x, float y) const {
  // Window coordinates may differ from drawable pixels (high-density displays): scale to
  // the screen, then turn the top-left origin into the UI's bottom-left one.
  const Vector2 window = WindowSize();
  const Vector2 screen = Screen::Size();
  const float sx = x * screen.x / window.x;
  const float sy = y * screen.y / window.y;
  // Rows count from 0, hence the -1. With a window of 800x600 on a screen of 1600x1200, y = 0
  // becomes 1199, the top row, and y = 599 becomes 1199 - 1198 = 1.
  return {sx, screen.y - 1.0f - sy};
}

void SdlInput::Queue(PointerInput::Type type, int pointer_id, const Vector2& position) {
  world_.Service<Input>().QueuePointer({type, pointer_id, position});
}

void SdlInput::Handle(const SDL_Event& event) {
  using Type = PointerInput::Type;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      // Touches also arrive as mouse events; the finger events already carry them.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      // Remembered because wheel events and ReleaseAll reuse it as their position.
      mouse_position_ = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      Queue(Type::Move, Input::kMousePointerId, mouse_position_);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Also drops the real release that follows a focus loss, after ReleaseAll has already queued
      // one.
      if (down == mouse_held_) return;  // a press that began in another window
      mouse_held_ = down;
      mouse_position_ = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      Queue(down ? Type::Down : Type::Up, Input::kMousePointerId, mouse_position_);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      // Some systems report "natural" scrolling reversed; the UI wants the wheel's sense.
      const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      PointerInput scroll{PointerInput::Type::Scroll, Input::kMousePointerId, mouse_position_};
      // Both axes change sign together: a flipped preciseY of 1.5 is queued as -1.5.
      scroll.scroll_delta = Vector2(event.wheel.preciseX, event.wheel.preciseY) * sign;
      world_.Service<Input>().QueuePointer(scroll);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(event);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::optional<KeyCode> key = MapKey(event.key.keysym.sym);
      if (!key) return;
      const bool down = event.type == SDL_KEYDOWN;
      // The list holds mapped keys, not SDL codes, so two SDL keys that map to the same KeyCode
      // count as one held key.
      const bool held = std::find(keys_held_.begin(), keys_held_.end(), *key) != keys_held_.end();
      if (down == held) return;  // key repeat, or a release of a key pressed elsewhere
      if (down) {
        keys_held_.push_back(*key);
      } else {
        std::erase(keys_held_, *key);
      }
      world_.Service<Input>().QueueKey(*key, down);
      return;
    }
    case SDL_TEXTINPUT:
      world_.Service<Input>().QueueText(event.text.text);
      return;
    case SDL_WINDOWEVENT:
      // SDL sends this for resizes by the user and by the program alike, so the scale used by
      // ToScreen stays current.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        SetWindowSize(event.window.data1, event.window.data2);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      return;
    default:
      return;
  }
}

// Follows one finger from touch to lift, under a pointer id that does not change in between.
void SdlInput::HandleFinger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& touch = event.tfinger;
  if (touch.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse again, when SDL mirrors it as a finger
  const Vector2 window = WindowSize();
  // SDL gives finger positions as fractions of the window, so they are first turned into window
  // coordinates, which ToScreen expects: 0.5 in a window 800 wide is 400, or 800 on a screen 1600
  // wide.
  const Vector2 position = ToScreen(touch.x * window.x, touch.y * window.y);
  // Matched by device and finger together, as finger ids may repeat across touch devices.
  const auto found = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& finger) {
    return finger.touch == touch.touchId && finger.finger == touch.fingerId;
  });
  if (event.type == SDL_FINGERDOWN) {
    if (found != fingers_.end()) return;
    if (static_cast<int>(fingers_.size()) >= kMaxFingers) {
      Log::Warning("SdlInput: more than " + std::to_string(kMaxFingers) + " fingers; ignoring the new one");
      return;
    }
    // Finds the lowest id not in use: with 0, 1 and 2 down, lifting 0 gives the next finger 0
    // again, not 3. Fewer than kMaxFingers are recorded here, so the id stays below kMaxFingers.
    int id = 0;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.pointer_id == id; }))
      ++id;
    fingers_.push_back({touch.touchId, touch.fingerId, id, position});
    Queue(PointerInput::Type::Down, id, position);
    return;
  }
  if (found == fingers_.end()) return;  // not ours: ignored when it touched, or released on focus loss
  // Kept up to date so that ReleaseAll can lift the finger where it last was.
  found->position = position;
  if (event.type == SDL_FINGERMOTION) {
    Queue(PointerInput::Type::Move, found->pointer_id, position);
    return;
  }
  // Queued before the erase, which invalidates found.
  Queue(PointerInput::Type::Up, found->pointer_id, position);
  fingers_.erase(found);
}

void SdlInput::ReleaseAll() {
  // Released where they were: off the screen a release would drag scroll views and
  // sliders to the edge; in place it ends the press as letting go there would.
  constexpr auto kUp = PointerInput::Type::Up;
  if (mouse_held_) Queue(kUp, Input::kMousePointerId, mouse_position_);
  mouse_held_ = false;
  for (const Finger& finger : fingers_) Queue(kUp, finger.pointer_id, finger.position);
  // Forgetting the fingers makes their later motion and lift events fall out at the lookup in
  // HandleFinger.
  fingers_.clear();
  for (KeyCode key : keys_held_) world_.Service<Input>().QueueKey(key, false);
  keys_held_.clear();
}

std::optional<KeyCode> SdlInput::MapKey(std::int32_t sdl_keycode) {
  // Letters, digits and the control characters share their ASCII values with SDL's codes.
  if ((sdl_keycode >= SDLK_a && sdl_keycode <= SDLK_z) || (sdl_keycode >= SDLK_0 && sdl_keycode <= SDLK_9))
    return static_cast<KeyCode>(sdl_keycode);
  // Relies on F1 to F12 being consecutive in both enumerations: F5 lies 4 after SDLK_F1 and
  // becomes KeyCode::F1 + 4.
  if (sdl_keycode >= SDLK_F1 && sdl_keycode <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdl_keycode - SDLK_F1));
  switch (sdl_keycode) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    // Both Enter keys become Return. If both are down, the second press is ignored and the first
    // release ends the hold.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    // Handle drops keys without a mapping, such as the keypad digits; text they type still arrives
    // through SDL_TEXTINPUT.
    default:
      return std::nullopt;
  }
}

}  // namespace engine
