#pragma once

#include <string>

#include "platform/math/Vector2.h"

namespace engine {
class RectTransform;
class Toggle;
class ToggleGroup;
}  // namespace engine

/// Builders for the account screens' templates beyond the HUD's: tabs and switches.
class ScreenWidgets {
 public:
  ScreenWidgets() = delete;

  /// A toggle with a background, a filled check image (its graphic, so a panel can animate
  /// the fill) and a label; joins group when given; starts on or off without notifying.
  static engine::Toggle& Switch(engine::RectTransform& parent, const std::string& name,
                                const engine::Vector2& at, const engine::Vector2& size,
                                const std::string& label, engine::ToggleGroup* group, bool on);
  /// An exclusive group on parent's object that keeps one toggle on.
  static engine::ToggleGroup& Group(engine::RectTransform& parent, const std::string& name);
};
