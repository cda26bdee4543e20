#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/window/WindowSettings.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

/// The desktop window: an SDL2 window with an OpenGL 3.3 core context (functions through
/// libepoxy), and the pump of the window system's events. The window handles closing
/// (World::RequestQuit), resizing (Screen::SetResolution to the drawable size, so canvases
/// lay out again with their scalers' reference resolution) and focus changes
/// (World::NotifyApplicationFocus). Other back ends (pointer and touch translation, the
/// sound device) see every event through listeners. One window per process; main thread
/// only.
class Window {
 public:
  /// Input-stage order of the pump: before Input samples what listeners queued.
  static constexpr int kPumpHookOrder = -200;
  /// Render-stage order of the buffer swap: after every drawing hook.
  static constexpr int kSwapHookOrder = 1000;

  struct ListenerId {
    std::uint32_t value = 0;
  };
  using EventListener = std::function<void(const SDL_Event&)>;

  /// Opens the window and makes its context current. Null, with a log line saying why,
  /// when there is no display, SDL cannot start or the context is below OpenGL 3.3 core.
  [[nodiscard]] static std::unique_ptr<Window> Open(const WindowSettings& settings);
  /// True when a display server is named in the environment (DISPLAY or WAYLAND_DISPLAY).
  [[nodiscard]] static bool DisplayAvailable();

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  /// Detaches from the world, destroys the context and the window and shuts SDL video down.
  ~Window();

  /// Listeners see every event in pump order, before the window's own handling.
  [[nodiscard]] ListenerId AddEventListener(EventListener listener);
  void RemoveEventListener(ListenerId id);

  /// Drains the event queue: listeners, then the window's own handling.
  void PumpEvents();
  /// Shows the frame drawn since the last swap.
  void SwapBuffers();
  /// Pumps at the input stage and swaps after the render hooks of world, from now until
  /// the window is destroyed or Detach is called. Also sets the screen size to the window.
  void Attach(World& world);
  void Detach();

  /// Drawable size in pixels.
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  /// Whether the window holds the input focus (as last reported by the window system).
  [[nodiscard]] bool Focused() const { return focused_; }
  [[nodiscard]] SDL_Window* Native() const { return window_; }

  /// Applies a window event as if the window system sent it (tests drive resize and focus
  /// through the same path as real events).
  void HandleEvent(const SDL_Event& event);

 private:
  Window() = default;
  void ReadDrawableSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  World* world_ = nullptr;
  HookId pump_hook_;
  HookId swap_hook_;
  struct Listener {
    std::uint32_t id = 0;
    EventListener fn;
  };
  std::vector<Listener> listeners_;
  std::uint32_t next_listener_id_ = 1;
  int width_ = 0;
  int height_ = 0;
  bool focused_ = false;
};

}  // namespace engine
