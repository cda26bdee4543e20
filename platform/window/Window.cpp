/*
 * Opens an SDL window with an OpenGL context, passes its events on to an attached World and
 * presents the drawn frames. Attach hooks PumpEvents into the world's input stage and SwapBuffers
 * into its render stage, so stepping the world drives both. Each polled event goes to the
 * listeners and then to HandleEvent, which keeps the cached size and focus current. The world must
 * stay alive until Detach or the window's destruction, because the hooks are removed through
 * world_.
 */
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "platform/base/Log.h"
#include "platform/ui/Screen.h"

namespace engine {

namespace {

// A variable set to an empty text counts as not set.
bool EnvironmentNames(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

bool Window::DisplayAvailable() {
  return EnvironmentNames("DISPLAY") || EnvironmentNames("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
  if (!DisplayAvailable()) {
    Log::Warning("no display (DISPLAY is not set); the window cannot open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL video did not start: ") + SDL_GetError());
    return nullptr;
  }
  // Created only after SDL has started: from here on every early return runs the destructor, which
  // frees whatever was made so far and balances SDL_InitSubSystem.
  std::unique_ptr<Window> window(new Window());
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Each side falls back by itself: 0 x 600 opens as 1280 x 600.
  const int width = settings.width > 0 ? settings.width : 1280;
  const int height = settings.height > 0 ? settings.height : 720;
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags);
  if (window->window_ == nullptr) {
    Log::Error(std::string("the window did not open: ") + SDL_GetError());
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (window->context_ == nullptr) {
    Log::Error(std::string("no OpenGL 3.3 core context: ") + SDL_GetError() +
               " (install the Mesa drivers, libgl1-mesa-dri)");
    return nullptr;
  }
  // epoxy reports ten times the major version plus the minor, so 3.3 is 33. It asks the current
  // context, which SDL_GL_CreateContext has just made current.
  if (epoxy_gl_version() < 33) {
    Log::Error("the OpenGL context is older than 3.3; the window needs 3.3 core");
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  window->ReadDrawableSize();
  // Starts from the present state, because HandleEvent reports a focus change only when it differs
  // from focused_.
  window->focused_ = (SDL_GetWindowFlags(window->window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  Log::Info(std::string("window open: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
            std::to_string(window->width_) + " x " + std::to_string(window->height_));
  return window;
}

Window::~Window() {
  // Comes first, since the hooks capture this and must not outlive the window.
  Detach();
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last SDL user frees SDL's own state (its message-bus connection among it).
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

Window::ListenerId Window::AddEventListener(EventListener listener) {
  // Ids start at 1, so a default ListenerId, whose value is 0, does not match the first listeners.
  const std::uint32_t id = next_listener_id_++;
  listeners_.push_back({id, std::move(listener)});
  return {id};
}

void Window::RemoveEventListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id.value; });
}

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // A listener may remove itself or add another while it runs: walk a snapshot.
    const std::vector<Listener> snapshot = listeners_;
    // A listener removed during this walk still gets the current event, and one added gets its
    // first event on the next round.
    for (const Listener& listener : snapshot) listener.fn(event);
    HandleEvent(event);
  }
}

void Window::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    if (world_ != nullptr) world_->RequestQuit();
    return;
  }
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    // One resize can send both events; reading the size twice does no harm.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      ReadDrawableSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      // A repeated report of the same state stops here, so the world hears of each change once.
      if (focused == focused_) break;
      focused_ = focused;
      if (world_ != nullptr) world_->NotifyApplicationFocus(focused);
      break;
    }
    case SDL_WINDOWEVENT_CLOSE:
      if (world_ != nullptr) world_->RequestQuit();
      break;
    default:
      break;
  }
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

void Window::Attach(World& world) {
  // Without this, a second Attach would leave the earlier hooks in place and pump and swap twice.
  Detach();
  world_ = &world;
  Screen::SetResolution(width_, height_);
  pump_hook_ = world.AddHook(
      Stage::Input, [this] { PumpEvents(); }, kPumpHookOrder);
  swap_hook_ = world.AddHook(
      Stage::Render, [this] { SwapBuffers(); }, kSwapHookOrder);
}

void Window::Detach() {
  // A null world_ means no hooks are installed, so calling this again does nothing.
  if (world_ == nullptr) return;
  world_->RemoveHook(pump_hook_);
  world_->RemoveHook(swap_hook_);
  world_ = nullptr;
}

void Window::ReadDrawableSize() {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // A minimised window reports 0 x 0; the UI keeps its last layout rather than collapse.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  // Before Attach the size is only cached; Attach hands it to Screen.
  if (world_ != nullptr) Screen::SetResolution(width_, height_);
}

}  // namespace engine
