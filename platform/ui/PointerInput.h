#pragma once

#include "platform/math/Vector2.h"

namespace engine {

/// One raw pointer event as a back end or a test delivers it. Pointer id -1 is the
/// mouse's left button (it may move while up, hovering); ids from 0 are touches. Scroll
/// is the mouse wheel, at the mouse's position.
struct PointerInput {
  enum class Type { Down, Move, Up, Scroll };

  Type type = Type::Move;
  int pointer_id = 0;
  /// Screen pixels, lower-left origin.
  Vector2 position;
  /// Scroll only: wheel notches, x to the right, y away from the user (scrolling up).
  Vector2 scroll_delta;
};

}  // namespace engine
