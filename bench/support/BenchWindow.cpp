/*
 * Function-local statics open the window on the first call and, with the display declared first,
 * destroy it before the display.
 */
#include "bench/support/BenchWindow.h"

#include <memory>

#include "platform/window/TestDisplay.h"
#include "platform/window/Window.h"

namespace benchsupport {

engine::Window* SharedWindow() {
  static engine::TestDisplay display;
  static std::unique_ptr<engine::Window> window = [] {
    // Null is kept as well, so later calls do not try again.
    if (!display.Available()) return std::unique_ptr<engine::Window>();
    engine::WindowSettings settings;
    settings.hidden = true;
    settings.width = 64;
    settings.height = 64;
    return engine::Window::Open(settings);
  }();
  return window.get();
}

}  // namespace benchsupport
