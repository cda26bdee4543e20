#include "platform/ui/Screen.h"

#include <algorithm>
#include <string>

#include "platform/base/Settings.h"

namespace engine {

int Screen::Width() {
  return std::max(1, Settings::GetInt(kWidthSetting, kDefaultWidth));
}

int Screen::Height() {
  return std::max(1, Settings::GetInt(kHeightSetting, kDefaultHeight));
}

Vector2 Screen::Size() {
  return {static_cast<float>(Width()), static_cast<float>(Height())};
}

void Screen::SetResolution(int width, int height) {
  Settings::Set(kWidthSetting, std::to_string(width));
  Settings::Set(kHeightSetting, std::to_string(height));
}

}  // namespace engine
