#pragma once

#include <string_view>

#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/ui/KeyCode.h"

namespace engine {

class Input;

/// Feeds pointer and key events into a World's input queue, as the window back end does
/// for the mouse, touches and keys. Events take effect at the next frame's input stage,
/// in the order given.
class InputInjector {
 public:
  /// The current World's input.
  InputInjector();
  explicit InputInjector(World& world);

  void PointerDown(int pointer_id, const Vector2& position);
  void PointerMove(int pointer_id, const Vector2& position);
  void PointerUp(int pointer_id, const Vector2& position);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  /// Text as the window system delivers what was typed (UTF-8).
  void Type(std::string_view utf8);

 private:
  Input& input_;
};

}  // namespace engine
