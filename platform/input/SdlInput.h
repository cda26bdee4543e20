#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/PointerInput.h"
#include "platform/window/Window.h"

union SDL_Event;

namespace engine {

/// Turns the window system's mouse, touch and key events into a World's Input queue, from
/// which the event system routes pointers to the UI at the next input stage. The mouse's
/// left button is pointer -1 (it hovers while up, its wheel scrolls at the last position
/// the mouse moved to); each finger gets the lowest free
/// pointer id from 0 while it touches. Positions are screen pixels with the origin at the
/// lower left, so canvases scale them to their reference resolution as for any pointer.
/// When the window loses the focus, every held button, finger and key is released where it
/// is: the release would otherwise go to another window and a held control (a pedal)
/// would stay held.
class SdlInput {
 public:
  /// Fingers tracked at once; further fingers are ignored until one lifts.
  static constexpr int kMaxFingers = 10;

  /// Translates into `world`'s Input; feed it with Handle.
  explicit SdlInput(World& world);
  /// Stops listening to the window, if attached. Destroy it before the window.
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Listens to every event `window` pumps, from now until destroyed.
  [[nodiscard]] static std::unique_ptr<SdlInput> Attach(Window& window, World& world);

  /// Size in window coordinates of the area mouse positions refer to (their scale to the
  /// screen's pixels). Until set, or after a non-positive size, the screen's own size.
  void SetWindowSize(int width, int height);

  /// Translates one event; others than pointer, key, typed text and window events are ignored.
  void Handle(const SDL_Event& event);

  /// The key an SDL key code stands for; none for keys the system does not use.
  [[nodiscard]] static std::optional<KeyCode> MapKey(std::int32_t sdl_keycode);

 private:
  struct Finger {
    std::int64_t touch = 0;
    std::int64_t finger = 0;
    int pointer_id = 0;
    Vector2 position;
  };

  [[nodiscard]] Vector2 ToScreen(float x, float y) const;
  [[nodiscard]] Vector2 WindowSize() const;
  void Queue(PointerInput::Type type, int pointer_id, const Vector2& position);
  void HandleFinger(const SDL_Event& event);
  void ReleaseAll();

  World& world_;
  Window* window_ = nullptr;
  Window::ListenerId listener_;
  int window_width_ = 0;
  int window_height_ = 0;
  bool mouse_held_ = false;
  Vector2 mouse_position_;
  std::vector<Finger> fingers_;
  std::vector<KeyCode> keys_held_;
};

}  // namespace engine
