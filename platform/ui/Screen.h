#pragma once

#include "platform/math/Vector2.h"

namespace engine {

/// Size of the screen the UI lays out on, in pixels, from the settings "ui.screen_width"
/// and "ui.screen_height" (1920 x 1080 by default, also for a value outside 1..kMaxSide). Screen
/// coordinates start at the lower-left corner with y up.
class Screen {
 public:
  static constexpr const char* kWidthSetting = "ui.screen_width";
  static constexpr const char* kHeightSetting = "ui.screen_height";
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;
  /// Largest width or height the settings may give.
  static constexpr int kMaxSide = 16384;

  [[nodiscard]] static int Width();
  [[nodiscard]] static int Height();
  [[nodiscard]] static Vector2 Size();
  /// Stores the size in the settings (a window back end or a test resizing the screen).
  static void SetResolution(int width, int height);
};

}  // namespace engine
