#pragma once

#include <string>

namespace engine {

/// How a Window opens. Sizes are pixels of the drawable area.
struct WindowSettings {
  std::string title = "DriveField";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  /// Hidden windows still own a context: tests and benchmarks draw into off-screen targets.
  bool hidden = false;
  /// Wait for the display's refresh on swap; off lets the frame loop's own pacing rule.
  bool vsync = false;
};

}  // namespace engine
