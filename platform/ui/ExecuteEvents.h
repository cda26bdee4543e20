#pragma once

#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

/// Delivery of UI events to the handler interfaces (EventInterfaces.h) of an object's
/// behaviours. Only active and enabled behaviours receive events. A handler may destroy
/// objects, its own included: the handlers of one delivery are gathered first, and each
/// is called only while it is still alive and enabled.
class ExecuteEvents {
 public:
  /// Calls call(handler) on every behaviour of object that implements Handler. Returns
  /// true when at least one was called. A null object does nothing.
  template <class Handler, class Call>
  static bool Execute(SceneObject* object, Call&& call) {
    if (object == nullptr || !object->IsAlive()) return false;
    std::vector<std::pair<Ref<Behaviour>, Handler*>> targets;
    for (const auto& component : object->Components()) {
      Behaviour* behaviour = component->AsBehaviour();
      if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
      if (auto* handler = dynamic_cast<Handler*>(component.get()))
        targets.emplace_back(Ref<Behaviour>(behaviour), handler);
    }
    bool called = false;
    for (auto& [behaviour, handler] : targets) {
      if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
      call(*handler);
      called = true;
    }
    return called;
  }

  /// True when some active and enabled behaviour of object implements Handler.
  template <class Handler>
  [[nodiscard]] static bool CanHandle(const SceneObject& object) {
    for (const auto& component : object.Components()) {
      Behaviour* behaviour = component->AsBehaviour();
      if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
      if (dynamic_cast<Handler*>(component.get()) != nullptr) return true;
    }
    return false;
  }

  /// The nearest object from object upward that can handle Handler; null when none.
  template <class Handler>
  [[nodiscard]] static SceneObject* GetEventHandler(SceneObject* object) {
    for (Transform* at = object != nullptr ? &object->GetTransform() : nullptr; at != nullptr;
         at = at->Parent()) {
      if (CanHandle<Handler>(at->Owner())) return &at->Owner();
    }
    return nullptr;
  }

  /// Execute on GetEventHandler(object); returns the object that handled it, or null.
  template <class Handler, class Call>
  static SceneObject* ExecuteHierarchy(SceneObject* object, Call&& call) {
    SceneObject* handler = GetEventHandler<Handler>(object);
    if (handler == nullptr) return nullptr;
    Execute<Handler>(handler, std::forward<Call>(call));
    return handler;
  }
};

}  // namespace engine
