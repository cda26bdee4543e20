#include "platform/ui/InputInjector.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

namespace engine {

InputInjector::InputInjector() : InputInjector(World::Current()) {}

// The event system is created with the injector so that injected pointers get routed even
// before the first canvas wakes.
InputInjector::InputInjector(World& world) : input_(world.Service<Input>()) {
  (void)world.Service<EventSystem>();
}

void InputInjector::PointerDown(int pointer_id, const Vector2& position) {
  input_.QueuePointer({PointerInput::Type::Down, pointer_id, position});
}

void InputInjector::PointerMove(int pointer_id, const Vector2& position) {
  input_.QueuePointer({PointerInput::Type::Move, pointer_id, position});
}

void InputInjector::PointerUp(int pointer_id, const Vector2& position) {
  input_.QueuePointer({PointerInput::Type::Up, pointer_id, position});
}

void InputInjector::KeyDown(KeyCode key) {
  input_.QueueKey(key, true);
}

void InputInjector::Type(std::string_view utf8) {
  input_.QueueText(utf8);
}

void InputInjector::KeyUp(KeyCode key) {
  input_.QueueKey(key, false);
}

}  // namespace engine
