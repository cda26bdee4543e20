/*
 * Reads the screen size from the settings on each call, so a stored resolution shows at the next
 * read; SetResolution stores its numbers as given, and the range applies on reading.
 */
#include "platform/ui/Screen.h"

#include <string>

#include "platform/base/Settings.h"

namespace engine {

int Screen::Width() {
  return Settings::GetInt(kWidthSetting, kDefaultWidth, 1, kMaxSide);
}

int Screen::Height() {
  return Settings::GetInt(kHeightSetting, kDefaultHeight, 1, kMaxSide);
}

Vector2 Screen::Size() {
  return {static_cast<float>(Width()), static_cast<float>(Height())};
}

void Screen::SetResolution(int width, int height) {
  Settings::Set(kWidthSetting, std::to_string(width));
  Settings::Set(kHeightSetting, std::to_string(height));
}

}  // namespace engine
